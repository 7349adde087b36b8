#!/bin/sh
# commit.sh TREE MESSAGE: every file in TREE committed in its git
# repository (made where there is none), with no setting but the test's.
set -eu
cd -- "$1"
export GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
[ -e .git ] || git -c init.defaultBranch=main init -q
git add -A
git -c user.name=quimbel -c user.email=quimbel@invalid -c commit.gpgsign=false commit -q --no-verify -m "$2"
