#!/bin/sh
# Fills BIN with links to every program on PATH but those whose names match
# the extended regular expression HIDDEN, the first of each name, so that
# PATH=BIN is this machine without them; ASIDE, where given, gets links to
# the hidden ones.
#   path_without.sh HIDDEN BIN [ASIDE]
set -eu
hidden=$1
bin=$2
aside=${3:-}
mkdir -p -- "$bin" ${aside:+"$aside"}
IFS=:
for dir in $PATH; do
	[ -d "$dir" ] || continue
	for program in "$dir"/*; do
		name=${program##*/}
		[ -x "$program" ] && [ ! -d "$program" ] || continue
		to=$bin
		if printf '%s\n' "$name" | grep -Eq -- "$hidden"; then
			[ -n "$aside" ] || continue
			to=$aside
		fi
		[ -e "$to/$name" ] || ln -s -- "$program" "$to/$name"
	done
done
