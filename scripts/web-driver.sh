#!/usr/bin/env bash
# Installs the browser test's driver (npm's playwright-core, which steers Debian's Chromium) into
# the browser build's cache folder, once; the clone keeps none of it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
. scripts/web-env.sh
driver="$LEAFHOP_WEB_CACHE/driver"
version=1.66.1
if [ "$(node -p "require('$driver/node_modules/playwright-core/package.json').version" 2>/dev/null)" = "$version" ]; then
    exit 0
fi
leafhop_need_packages chromium
leafhop_need_npm
mkdir -p "$driver"
[ -f "$driver/package.json" ] || echo '{"private": true}' >"$driver/package.json"
echo "web-driver: installing playwright-core $version into $driver" >&2
npm install --prefix "$driver" --no-audit --no-fund --silent "playwright-core@$version"
