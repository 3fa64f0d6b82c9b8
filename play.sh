#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game alone (no tests, no benchmarks) and starts
# it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
leafhop_need_packages "${LEAFHOP_BUILD_PACKAGES[@]}"
leafhop_build_quietly game leafhop
exec build/game/app/leafhop "$@"
