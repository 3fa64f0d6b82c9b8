#!/usr/bin/env bash
# The game in a browser: installs what the browser build needs on a Debian 12 machine (with sudo
# when not root), builds its libraries once (kept in the cache folder), builds the site and
# serves it on 127.0.0.1, printing the address to open.
#   ./web.sh               build and serve (port 8080, or LEAFHOP_WEB_PORT; 0 takes a free one)
#   ./web.sh --build-only  build the site in build/web/site and stop
#   ./web.sh --test        build, then play it in headless Chromium as the browser test does
#   ./web.sh --figures     build, then print what the site costs (download, first frame beside
#                          a bare SDL page's, time a frame) as measured in headless Chromium
set -euo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
. scripts/web-env.sh
mode=${1:-serve}
case "$mode" in
    serve | --build-only | --test | --figures) ;;
    *)
        echo "usage: ./web.sh [--build-only | --test | --figures]" >&2
        exit 2
        ;;
esac
leafhop_need_packages "${LEAFHOP_WEB_PACKAGES[@]}"
prefix=$(scripts/web-libs.sh | tail -n 1)
export LEAFHOP_WEB_PREFIX="$prefix"
# A cache from other library versions (a Debian update) configures the build again.
if [ ! -f build/web/build.ninja ] ||
    ! grep -qxF "LEAFHOP_WEB_PREFIX:PATH=$prefix" build/web/CMakeCache.txt; then
    cmake --preset web -DLEAFHOP_WEB_PREFIX="$prefix" >/dev/null
fi
leafhop_build_quietly web leafhop-web leafhop-web-bare
if [ "$mode" = --build-only ]; then
    echo "web: the site is in build/web/site"
    exit 0
fi
if [ "$mode" = --test ]; then
    scripts/web-driver.sh
    exec node tests/web/browser-test.mjs build/web/site build/web/screenshots
fi
if [ "$mode" = --figures ]; then
    scripts/web-driver.sh
    exec node tests/web/figures.mjs build/web
fi
echo "web: serving build/web/site; open the address below (Ctrl+C stops)"
exec node scripts/web-serve.mjs build/web/site "${LEAFHOP_WEB_PORT:-8080}"
