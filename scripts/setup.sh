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

LEAFHOP_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config nlohmann-json3-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core)
LEAFHOP_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev mono-mcs mono-runtime xvfb xauth
    clang libclang-rt-14-dev)

# Configures (once) and builds a preset incrementally.
leafhop_build() {
    local preset=$1
    local dir="build/$preset"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake --preset "$preset" >/dev/null || return 1
    fi
    cmake --build "$dir" -j "$(nproc)" || return 1
}
