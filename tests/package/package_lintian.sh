#!/usr/bin/env bash
# Debian's own check of the package of the build given: no error and no warning (what it only
# mentions, its informational tags, is shown and let be). Usage: package_lintian.sh BUILD_DIR
. "$(dirname "$0")/package_build.sh"
command -v lintian >/dev/null || skip "lintian is not installed (scripts/setup.sh's test packages have it)"
build_package
# Its own complaint about running as root is no tag: only the tags are kept.
status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
    status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings in $(basename "$deb")"
if grep -q '^[EW]: ' "$scratch/lintian.log"; then
    fail "lintian passed but listed errors or warnings"
fi
echo "package: lintian accepts $(basename "$deb")"
