# Shared by the browser build's scripts: the packages it needs and where its caches live.
# Sourced, not run.

# emscripten and node-acorn (its JavaScript optimizer) build, dpkg-dev unpacks Debian's sources,
# chromium runs the browser test.
LEAFHOP_WEB_PACKAGES=(emscripten node-acorn dpkg-dev cmake ninja-build nlohmann-json3-dev
    libspdlog-dev libfmt-dev fonts-dejavu-core chromium)
# Everything the browser build keeps between runs, outside the clone.
LEAFHOP_WEB_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/leafhop-web"
# The optimizer's acorn is Debian's, found where Debian installs node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# npm fetches the driver the browser test steers Chromium with; a Node from elsewhere brings
# its own npm, which Debian's would clash with.
leafhop_need_npm() {
    command -v npm >/dev/null || leafhop_need_packages npm
}
