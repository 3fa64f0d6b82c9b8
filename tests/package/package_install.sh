#!/usr/bin/env bash
# Builds the Debian package of the build given, unpacks it into a scratch root with dpkg -x and
# checks what it installs; then starts the installed program from another folder, headless, on
# a scratch data folder, for a short autoplay. Usage: package_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/leafhop-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "package: $*" >&2
    exit 1
}

# Into the scratch folder: the build tree gets nothing from this test.
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack failed"
fi
debs=("$scratch"/out/leafhop_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no leafhop_*.deb: $(ls "$scratch/out")"
deb=${debs[0]}
dpkg-deb --field "$deb" Package | grep -qx leafhop || fail "the package is not named leafhop"
dpkg-deb --field "$deb" Section | grep -qx games || fail "the package is not in section games"

root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/games/leafhop \
    usr/share/games/leafhop/panels/Shapes.json \
    usr/share/games/leafhop/locales/en.json \
    usr/share/games/leafhop/art/character.svg \
    usr/share/games/leafhop/leafhop.svg \
    usr/share/applications/org.leafhop.leafhop.desktop \
    usr/share/metainfo/org.leafhop.leafhop.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/leafhop.svg \
    usr/share/icons/hicolor/256x256/apps/leafhop.png \
    usr/share/man/man6/leafhop.6.gz; do
    [ -f "$root/$f" ] || fail "/$f is not installed"
done
[ -x "$root/usr/games/leafhop" ] || fail "/usr/games/leafhop cannot be run"
# Content only: the sources that build it stay out.
if find "$root/usr/share/games/leafhop" -name '*.cpp' -o -name '*.h' | grep -q .; then
    fail "sources are installed with the content"
fi
head -c 24 "$root/usr/share/icons/hicolor/256x256/apps/leafhop.png" | od -An -tx1 | tr -d ' \n' |
    grep -q '^89504e470d0a1a0a0000000d4948445200000100' || fail "the PNG icon is not 256 px wide"
zcat "$root/usr/share/man/man6/leafhop.6.gz" | grep -q '^\.TH LEAFHOP 6' || fail "the man page is malformed"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/org.leafhop.leafhop.desktop" ||
        fail "the desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.leafhop.leafhop.metainfo.xml" \
        >"$scratch/appstream.log" 2>&1 || {
        cat "$scratch/appstream.log" >&2
        fail "the metainfo does not validate"
    }
fi

# From a folder that has nothing of the game in it.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
out=$("$root/usr/games/leafhop" --headless --autoplay --phases 20 --seed 3 --data-dir "$scratch/data" 2>&1) ||
    fail "the installed game failed: $out"
grep -q '^total: ' <<<"$out" || fail "the installed game played no run: $out"
grep -q "content from $root/usr/share/games/leafhop\$" "$scratch/data/leafhop.log" ||
    fail "the installed game did not read its installed content: $(head -3 "$scratch/data/leafhop.log")"
"$root/usr/games/leafhop" --version | grep -q '^leafhop ' || fail "--version printed nothing"
echo "package: $(basename "$deb") installs and plays"
