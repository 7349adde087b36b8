#!/bin/sh
# copy-sources.sh SOURCE DEST: the files git tracks in SOURCE, as its
# working tree has them (or, in a source tarball unpacked, the files its
# MANIFEST lists), copied into DEST and committed there, so that DEST is a
# git work tree whose commit is the working tree; files deleted in the
# working tree stay out, as in a commit of it.
set -eu
unset CDPATH
mkdir -p -- "$2"
(cd -- "$1" && if [ -e .git ]; then git ls-files; else cut -d ' ' -f 3- MANIFEST; fi |
	while IFS= read -r f; do [ -e "$f" ] && printf '%s\n' "$f"; done |
	tar --no-recursion -T - -cf -) | tar -C "$2" -xf -
# Each of them, one the sources' .gitignore names among them.
GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -C "$2" -c init.defaultBranch=main init -q
GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git -C "$2" add -A -f .
"$(dirname -- "$0")/commit.sh" "$2" "the working tree of the sources under test"
