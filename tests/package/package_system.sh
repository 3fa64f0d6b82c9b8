#!/usr/bin/env bash
# Installs the package of the build given on this machine with dpkg -i, starts the installed
# game in a window on a virtual display from another folder (on scratch folders: never the
# machine's own save), closes it, and removes the package with dpkg -r, checking that nothing of
# it is left. Skipped (exit 77) when it cannot run as root, or when a leafhop package is
# installed already: that one is not this test's to replace. Usage: package_system.sh BUILD_DIR
. "$(dirname "$0")/package_build.sh"
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root; run the tests as root to install the package"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup.sh's test packages have it)"

# One install at a time on this machine, whichever build or test run asks.
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/leafhop-package-install.lock"
flock -w 600 9 || fail "another package test held the install lock for ten minutes"

installed_state() {
    dpkg-query -W -f='${db:Status-Status}' leafhop 2>/dev/null || echo not-installed
}
state=$(installed_state)
[ "$state" = not-installed ] ||
    skip "a leafhop package is on this machine already ($state); remove it to run this test"
build_package

# Whatever happens from here on, the package does not stay.
cleanups+=('[ "$(installed_state)" = not-installed ] || dpkg --purge leafhop >/dev/null 2>&1')
dpkg-deb --contents "$deb" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|/$||' >"$scratch/files"
if ! dpkg -i "$deb" >"$scratch/dpkg-i.log" 2>&1; then
    cat "$scratch/dpkg-i.log" >&2
    fail "dpkg -i failed"
fi
[ "$(installed_state)" = installed ] || fail "dpkg -i left the package $(installed_state)"
[ -x /usr/games/leafhop ] || fail "/usr/games/leafhop is not installed"

# A virtual display of our own, and a start from a folder with nothing of the game in it.
Xvfb -displayfd 8 -screen 0 540x960x24 -nolisten tcp 8>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
cleanups+=("kill $xvfb 2>/dev/null")
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
mkdir -p "$scratch/elsewhere" "$scratch/home"
# A sanitizer build checks leaks at exit, after SDL has unloaded the libraries it opened: what
# they still held shows up unnamed (with dlclose a no-op nothing is left), so no suppression
# can name it. Leaks are the window tests' to find; this one installs and starts.
(
    cd "$scratch/elsewhere"
    exec env -i PATH=/usr/bin:/bin DISPLAY=":$(cat "$scratch/display")" HOME="$scratch/home" \
        XDG_DATA_HOME="$scratch/home/data" XDG_STATE_HOME="$scratch/home/state" \
        XDG_CACHE_HOME="$scratch/home/cache" XDG_CONFIG_HOME="$scratch/home/config" \
        ASAN_OPTIONS=detect_leaks=0 \
        /usr/games/leafhop --data-dir "$scratch/data" --mute --ads off --analytics off
) >"$scratch/game.log" 2>&1 &
game=$!
cleanups+=("kill $game 2>/dev/null")
# The picture of the first frame is kept once the window has drawn it.
for _ in $(seq 600); do
    compgen -G "$scratch/data/pictures/launch-*.frame" >/dev/null && break
    kill -0 $game 2>/dev/null || break
    sleep 0.1
done
compgen -G "$scratch/data/pictures/launch-*.frame" >/dev/null ||
    fail "the installed game drew no frame in its window: $(cat "$scratch/game.log")"
# Closed as a desktop closes it; SDL turns the signal into a quit.
kill -TERM $game
code=0
wait $game || code=$?
[ "$code" -eq 0 ] || fail "the installed game exited with $code when closed: $(cat "$scratch/game.log")"
grep -q "content from /usr/share/games/leafhop\$" "$scratch/data/leafhop.log" ||
    fail "the installed game did not read its installed content: $(head -3 "$scratch/data/leafhop.log")"

if ! dpkg -r leafhop >"$scratch/dpkg-r.log" 2>&1; then
    cat "$scratch/dpkg-r.log" >&2
    fail "dpkg -r failed"
fi
[ "$(installed_state)" = not-installed ] || fail "dpkg -r left the package $(installed_state)"
# Every file of the package, and its own folders, are gone (the shared folders stay).
left=()
while IFS= read -r f; do
    case "$f" in
    /usr/share/games/leafhop* | /usr/share/doc/leafhop* | /usr/games/leafhop*) ;;
    *) [ -d "$f" ] && continue ;;
    esac
    if [ -e "$f" ] || [ -L "$f" ]; then left+=("$f"); fi
done <"$scratch/files"
[ ${#left[@]} -eq 0 ] || fail "dpkg -r left ${left[*]}"
echo "package: $(basename "$deb") installs with dpkg -i, plays in a window and goes with dpkg -r"
