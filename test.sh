#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game for the browser too, and runs every test in
# the sanitizer build. Ends with one line "N passed, N failed, N skipped" for the whole run.
set -uo pipefail
cd "$(dirname "$0")"
. scripts/setup.sh
leafhop_need_packages "${LEAFHOP_BUILD_PACKAGES[@]}" "${LEAFHOP_TEST_PACKAGES[@]}"

passed=0
failed=0
skipped=0
# The browser build: its site is what the browser test (label web) plays in headless Chromium. Its libraries are built once and kept in the cache folder.
echo "== web: build"
SECONDS=0
if ./web.sh --build-only && scripts/web-driver.sh; then
    echo "== web: built in ${SECONDS} s"
else
    echo "== web: build failed"
    failed=$((failed + 1))
    # No stale site for the test to play: it says it skipped instead.
    rm -rf build/web/site
fi
# One build runs everything: the sanitizers check every test, and a second, unsanitized run of
# the same tests found nothing they did not while costing a third of the time on two cores.
for preset in asan; do
    echo "== $preset: build"
    SECONDS=0
    if ! leafhop_build "$preset"; then
        echo "== $preset: build failed"
        failed=$((failed + 1))
        continue
    fi
    echo "== $preset: built in ${SECONDS} s; tests"
    SECONDS=0
    log="build/$preset/ctest.log"
    ctest --test-dir "build/$preset" -j "$(nproc)" --output-on-failure 2>&1 | tee "$log"
    echo "== $preset: tests ran in ${SECONDS} s"
    total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$log" | tail -1)
    bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
    if [ -z "$total" ]; then
        echo "== $preset: ctest ran no test"
        failed=$((failed + 1))
        continue
    fi
    # ctest counts a skipped test among the passed ones: not here. Each says why in its output.
    skips=$(grep -c '\*\*\*Skipped' "$log" || true)
    if [ "$skips" -gt 0 ]; then
        echo "== $preset: $skips skipped:"
        grep '(Skipped)' "$log" | sed 's/^[[:space:]]*/   /'
        grep -h 'skipped: ' "build/$preset/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u |
            sed 's/^/   /'
    fi
    passed=$((passed + total - bad - skips))
    failed=$((failed + bad))
    skipped=$((skipped + skips))
done
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
