#!/bin/sh
# copy-sources.sh SOURCE DEST: the files git tracks in SOURCE, as its
# working tree has them, copied into DEST; files deleted in the working
# tree stay out, as in a commit of it.
set -eu
unset CDPATH
mkdir -p -- "$2"
(cd -- "$1" && git ls-files | while IFS= read -r f; do [ -e "$f" ] && printf '%s\n' "$f"; done |
	tar --no-recursion -T - -cf -) | tar -C "$2" -xf -
