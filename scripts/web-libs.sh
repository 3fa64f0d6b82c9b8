#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf, FreeType, SDL2_mixer) from
# Debian's own source packages with Debian's emscripten, as static libraries in one prefix
# outside the clone, and prints that prefix on its last line. A prefix already built for the
# same library versions and toolchain is reused as it is: only the first run builds. A cache
# made before the mixer joined is copied and gets only the mixer.
# Emscripten's own ports would download sources from elsewhere, which is what this avoids.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/setup.sh
. scripts/web-env.sh

# The headers-only libraries come from Debian's installed packages; dpkg-dev unpacks sources.
leafhop_need_packages "${LEAFHOP_WEB_PACKAGES[@]}"

# Source package, and the binary package whose version names it (the same version).
sources=(libsdl2:libsdl2-dev libsdl2-image:libsdl2-image-dev libsdl2-ttf:libsdl2-ttf-dev
    freetype:libfreetype-dev)
# Joined later, with a recipe of its own: a cache holding the libraries above gets only these.
later=(libsdl2-mixer:libsdl2-mixer-dev)
key=""
declare -A version
for pair in "${sources[@]}" "${later[@]}"; do
    src=${pair%%:*}
    bin=${pair#*:}
    v=$(apt-cache show --no-all-versions "$bin" 2>/dev/null | sed -n 's/^Version: //p' | head -1)
    if [ -z "$v" ]; then
        echo "web-libs: apt knows no version of $bin" >&2
        exit 1
    fi
    version[$src]=$v
done
for pair in "${sources[@]}"; do
    src=${pair%%:*}
    key+="$src-${version[$src]//[:~]/_}_"
done
emv=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')
# How the libraries are configured is part of the key: changing it rebuilds them.
recipe_hash() {  # the recipe's first line, without "# The "
    sed -n "/^# The $1\$/,/^# End of the $1\$/p" "$0" | sha256sum | cut -c1-8
}
key+="emcc-$emv-$(recipe_hash 'recipe\.')"
base="$LEAFHOP_WEB_CACHE/$key"
for pair in "${later[@]}"; do
    src=${pair%%:*}
    key+="_$src-${version[$src]//[:~]/_}"
done
key+="-$(recipe_hash "mixer's recipe\\.")"
prefix="$LEAFHOP_WEB_CACHE/$key"

if [ -f "$prefix/.complete" ]; then
    echo "web-libs: cached in $prefix" >&2
    echo "$prefix"
    exit 0
fi

SECONDS=0
# Which sources to fetch: all of them, or only the later ones over a copy of an older cache.
fetch=("${!version[@]}")
if [ -f "$base/.complete" ]; then
    fetch=()
    for pair in "${later[@]}"; do fetch+=("${pair%%:*}"); done
    echo "web-libs: adding ${fetch[*]} to a copy of $base" >&2
fi
work="$LEAFHOP_WEB_CACHE/work"
rm -rf "$work" "$prefix.partial"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources"
# A deb-src twin of the system's sources, used through apt's options with its own lists and
# cache: the system's configuration and lists stay as they are, and no root is needed.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb deb-src/' "$f" >"$work/apt/sources/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$work/apt/sources/list.list"
fi
apt_opts=(-o Dir::Etc::SourceParts="$work/apt/sources" -o Dir::Etc::SourceList=/dev/null
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
    -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1)
# As root apt would hand the download to its own user, who cannot write in our folder.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
echo "web-libs: fetching Debian's sources" >&2
apt-get "${apt_opts[@]}" update -qq
(
    cd "$work"
    for src in "${fetch[@]}"; do
        apt-get "${apt_opts[@]}" source -qq "$src=${version[$src]}" >>"$work/sources.log" 2>&1 || {
            tail -n 20 "$work/sources.log" >&2
            echo "web-libs: cannot get the sources of $src ${version[$src]}" >&2
            exit 1
        }
    done
)

stage="$prefix.partial"
jobs=${LEAFHOP_JOBS:-$(nproc)}
find_stage=(-DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage")
build() {  # source folder glob, build name, cmake options...
    local dir
    dir=$(find "$work" -maxdepth 1 -type d -name "$1" | head -1)
    local name=$2
    shift 2
    echo "web-libs: building $(basename "$dir")" >&2
    emcmake cmake -S "$dir" -B "$work/b-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$stage" "$@" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/b-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/b-$name" >>"$work/$name.log" 2>&1 || {
        tail -n 30 "$work/$name.log" >&2
        echo "web-libs: $name failed; the whole output is in $work/$name.log" >&2
        exit 1
    }
}
base_recipe() {
# The recipe.
build 'libsdl2-2*' sdl -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build 'freetype-2*' ft -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_ZLIB=ON
# SVG through the loader's own nanosvg, PNG through its own stb_image: no further libraries.
build 'libsdl2-image-2*' img "${find_stage[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
build 'libsdl2-ttf-2*' ttf "${find_stage[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# Headers-only libraries the game uses, as Debian ships them.
for h in nlohmann spdlog fmt; do cp -r "/usr/include/$h" "$stage/include/"; done
# End of the recipe.
}
# The game makes its sounds from recipes (content/sounds) and hands the mixer plain samples: it
# needs no decoder, so none that wants another library is built. No music command either: a
# page cannot start programs.
mixer_recipe() {
# The mixer's recipe.
build 'libsdl2-mixer-2*' mix "${find_stage[@]}" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
# End of the mixer's recipe.
}
if [ -f "$base/.complete" ]; then
    cp -a "$base" "$stage"
    rm -f "$stage/.complete"
else
    base_recipe
fi
mixer_recipe
printf '%s\n' "${!version[@]}" | while read -r s; do echo "$s ${version[$s]}"; done \
    >"$stage/versions.txt"
echo "emscripten $emv" >>"$stage/versions.txt"
touch "$stage/.complete"
mv "$stage" "$prefix"
rm -rf "$work"
echo "web-libs: built in ${SECONDS} s into $prefix" >&2
echo "$prefix"
