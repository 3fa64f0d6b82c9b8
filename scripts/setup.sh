# Shared by play.sh and test.sh: install missing Debian packages, then configure and build a preset.
# Sourced, not run.

leafhop_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the named packages that are not installed yet, after one apt-get update.
leafhop_need_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "setup: installing ${missing[*]}"
        leafhop_sudo apt-get update -qq
        leafhop_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

LEAFHOP_BUILD_PACKAGES=(cmake ninja-build g++ lld pkg-config nlohmann-json3-dev libspdlog-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core)
# dpkg-dev and file: the package test builds the Debian package (cpack reads the libraries the
# program needs with dpkg-shlibdeps; dpkg-buildflags gives the hardening flags);
# desktop-file-utils, appstream and lintian check what it installs.
# libicu-dev: the reference the plural rules are tested against (the game does not link it).
# x11-utils and libx11-dev: the first window's test reads its class and icon with xprop and the
# virtual screen through Xlib.
LEAFHOP_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev mono-mcs mono-runtime xvfb xauth
    clang libclang-rt-14-dev dpkg-dev file desktop-file-utils appstream lintian libicu-dev x11-utils
    libx11-dev)

# Configures (once) and builds a preset incrementally: all of it, or the targets named after it.
# With LEAFHOP_CCACHE=1 (or CCACHE_DIR set) and ccache installed, compiles go through ccache,
# keyed to this clone's folder so that a clone in another folder hits the same cache.
leafhop_build() {
    local preset=$1
    shift
    local dir="build/$preset"
    local configure=()
    if [ "${LEAFHOP_CCACHE:-${CCACHE_DIR:+1}}" = 1 ] && command -v ccache >/dev/null; then
        configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
    fi
    if [ ! -f "$dir/build.ninja" ]; then
        cmake --preset "$preset" "${configure[@]}" >/dev/null || return 1
    fi
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$dir" -j "${LEAFHOP_JOBS:-$(nproc)}" "${targets[@]}" || return 1
}

# The same, with what the build prints kept in build/<preset>/build.log: on a terminal one line
# shows the progress and is wiped at the end; the log is shown only when the build fails.
leafhop_build_quietly() {
    local log="build/$1/build.log"
    mkdir -p "build/$1"
    local status=0
    if [ -t 2 ]; then
        # Ninja numbers its steps "[n/m]"; the line is drawn only while there is work.
        { leafhop_build "$@" 2>&1 && status=0 || status=$?; echo "$status" >"$log.status"; } |
            tee "$log" | while IFS= read -r line; do
                if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
                    printf '\r\033[Kbuilding Leafhop: %s of %s' "${BASH_REMATCH[1]}" \
                        "${BASH_REMATCH[2]}" >&2
                fi
            done
        printf '\r\033[K' >&2
        status=$(cat "$log.status")
        rm -f "$log.status"
    else
        leafhop_build "$@" >"$log" 2>&1 || status=$?
    fi
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "build failed; the whole output is in $log" >&2
        return "$status"
    fi
}
