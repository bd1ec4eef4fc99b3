#!/bin/sh
# The front door on a machine that may have neither make nor git yet (a minimal Debian): installs what
# the build needs, make included, then runs make with the same arguments (`./make.sh play`,
# `./make.sh test`, `./make.sh play ARGS="--seed 3"`).
set -e
cd "$(dirname "$0")"
scripts/install-deps
exec make "$@"
