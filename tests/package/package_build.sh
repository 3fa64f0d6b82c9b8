# Sourced by the package tests: a scratch folder removed at exit, `fail`, `skip` (ctest's
# SKIP_RETURN_CODE), and `build_package`, which makes the Debian package of the build given
# there. Sets $build and $scratch ($deb once built). A script that needs more done at exit
# appends it to `cleanups`.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/leafhop-package-XXXXXX")
cleanups=()
on_exit() {
    local c
    for c in "${cleanups[@]}"; do eval "$c" || true; done
    rm -rf "$scratch"
}
trap on_exit EXIT
fail() {
    echo "package: $*" >&2
    exit 1
}
skip() {
    echo "package: skipped: $*"
    exit 77
}

# The package goes into the scratch folder.
build_package() {
    if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
        cat "$scratch/cpack.log" >&2
        fail "cpack failed"
    fi
    debs=("$scratch"/out/leafhop_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no leafhop_*.deb: $(ls "$scratch/out")"
    deb=${debs[0]}
}
