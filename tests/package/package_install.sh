#!/usr/bin/env bash
# Builds the Debian package of the build given, unpacks it into a scratch root with dpkg -x and
# checks what it installs; then starts the installed program from another folder, headless, on
# a scratch data folder, for a short autoplay.
# Usage: package_install.sh BUILD_DIR SOURCE_DIR fortified|unfortified sanitized|unsanitized
. "$(dirname "$0")/package_build.sh"
source_dir=$(cd "$2" && pwd)
fortify=$3
sanitized=$4
build_package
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
    usr/share/man/man6/leafhop.6.gz \
    usr/share/doc/leafhop/copyright \
    usr/share/doc/leafhop/changelog.gz; do
    [ -f "$root/$f" ] || fail "/$f is not installed"
done
[ -x "$root/usr/games/leafhop" ] || fail "/usr/games/leafhop cannot be run"
# Content only: the sources that build it stay out.
if find "$root/usr/share/games/leafhop" -name '*.cpp' -o -name '*.h' | grep -q .; then
    fail "sources are installed with the content"
fi
head -c 24 "$root/usr/share/icons/hicolor/256x256/apps/leafhop.png" | od -An -tx1 | tr -d ' \n' |
    grep -q '^89504e470d0a1a0a0000000d4948445200000100' || fail "the PNG icon is not 256 px wide"
version=$(dpkg-deb --field "$deb" Version)
zcat "$root/usr/share/doc/leafhop/changelog.gz" | head -1 | grep -qx "leafhop ($version) unstable; urgency=medium" ||
    fail "the changelog does not open on version $version"
copyright="$root/usr/share/doc/leafhop/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable form"
for l in Expat CC-BY-4.0 CC0-1.0; do
    grep -qx "License: $l" "$copyright" || fail "the copyright file has no $l paragraph"
done
# Both licences' whole texts, not just their names.
grep -q 'Permission is hereby granted, free of charge' "$copyright" || fail "the MIT text is missing"
grep -q 'Section 8 -- Interpretation' "$copyright" || fail "the CC BY 4.0 text is missing"

# No installed file names the folders it was built from (the binaries least of all). GCC 12
# keeps the sanitizers' source locations as the compiler was given them, whatever the prefix
# map: a sanitizer build's programs are let be.
exclude=()
[ "$sanitized" = sanitized ] && exclude=(--exclude=leafhop --exclude=leafhop-headless)
if grep -rlF "${exclude[@]}" -e "$source_dir" -e "$build" "$root" >"$scratch/paths"; then
    fail "installed files name the build's folders: $(tr '\n' ' ' <"$scratch/paths")"
fi
# The distribution's hardening: full RELRO with immediate binding, the stack protector, and
# fortified libc calls where the build optimises without a sanitizer.
# (Read whole first: grep -q stopping early would break readelf's pipe.)
for p in leafhop leafhop-headless; do
    elf="$root/usr/games/$p"
    segments=$(readelf -lW "$elf")
    dynamic=$(readelf -dW "$elf")
    symbols=$(readelf --dyn-syms -W "$elf")
    grep -q GNU_RELRO <<<"$segments" || fail "$p has no RELRO segment"
    grep -Eq 'FLAGS.*(BIND_NOW| NOW)' <<<"$dynamic" || fail "$p is not bound at start (BIND_NOW)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$p has no stack protector"
    if [ "$fortify" = fortified ]; then
        grep -Eq '__[a-z]+_chk' <<<"$symbols" || fail "$p calls no fortified function"
    fi
done

# The man page: every option and command that --help names, the environment and the files.
man_text=$(zcat "$root/usr/share/man/man6/leafhop.6.gz" | sed 's/\\-/-/g')
grep -q '^\.TH LEAFHOP 6' <<<"$man_text" || fail "the man page is malformed"
[ -L "$root/usr/share/man/man6/leafhop-headless.6.gz" ] || fail "leafhop-headless has no man page"
help=$("$root/usr/games/leafhop" --help)
grep -q 'man 6 leafhop' <<<"$help" || fail "--help does not name the man page"
for word in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u) \
    $(grep -oE 'leafhop save [a-z]+' <<<"$help" | awk '{print $3}' | sort -u) \
    ENVIRONMENT FILES 'SEE ALSO' XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME LEAFHOP_FONT \
    data.fr playerData leafhop.log analytics.jsonl pictures settings.json; do
    grep -qF -- "$word" <<<"$man_text" || fail "the man page does not mention $word"
done

# Each screenshot the metainfo names is kept in packaging/screenshots at the size it states.
metainfo="$root/usr/share/metainfo/org.leafhop.leafhop.metainfo.xml"
shots=$(grep -o '<image [^>]*>[^<]*</image>' "$metainfo") || fail "the metainfo names no screenshot"
while IFS= read -r shot; do
    name=$(sed -E 's|.*/([^/<]+)</image>|\1|' <<<"$shot")
    w=$(sed -E 's|.*width="([0-9]+)".*|\1|' <<<"$shot")
    h=$(sed -E 's|.*height="([0-9]+)".*|\1|' <<<"$shot")
    png="$source_dir/packaging/screenshots/$name"
    [ -f "$png" ] || fail "the screenshot $name is not in packaging/screenshots"
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = "${w}x$h" ] || fail "the screenshot $name is $size, the metainfo says ${w}x$h"
done <<<"$shots"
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
