#!/usr/bin/env bash
# lintian on the .deb that packages.sh made: no error may be reported.
# Usage: packages_lintian.sh OUT_DIR
set -u
command -v lintian >/dev/null ||
    { echo "lintian not found (Debian package lintian): the .deb is not linted; skipped"; exit 77; }
debs=("$1"/*.deb)
[ -f "${debs[0]}" ] || { echo "no .deb in $1"; exit 1; }
failures=0
for deb in "${debs[@]}"; do
    log=$(lintian --display-info --show-overrides "$deb" 2>&1 | grep -v "^running with root privileges")
    echo "$(basename "$deb"):"
    echo "${log:-  (no tags)}"
    grep -q '^E:' <<<"$log" && { echo "lintian reports errors"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || exit 1
