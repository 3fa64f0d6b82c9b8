#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
leafhop_need_packages "${LEAFHOP_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev
leafhop_build release leafhop
exec build/release/app/leafhop "$@"
