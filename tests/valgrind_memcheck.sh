#!/usr/bin/env bash
# The probe under valgrind's memcheck, where it came out dynamically linked
# (memcheck follows the heap through the shared C library's malloc): on
# each sample, on a file that takes many refills, on a game.con that
# cannot be read and with no game.con at all. Fails on any memcheck error
# or leak, on a status other than the one the file must give (run natively
# and under memcheck), and on any use of the C library's heap at all: the
# reader's one block is the Linux platform's static one.
# Usage: valgrind_memcheck.sh PROBE EXAMPLES_DIR
set -u
probe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$2
command -v valgrind >/dev/null || { echo "valgrind not found (Debian package valgrind): skipped"; exit 77; }
command -v readelf >/dev/null ||
    { echo "readelf not found (Debian package binutils): cannot tell how the probe is linked; skipped"; exit 77; }
if ! readelf -l "$probe" | grep -q 'INTERP'; then
    echo "the probe is linked statically (no program interpreter): memcheck cannot follow its heap; skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # check NAME STATUS EXPECTED_HEAP_LINE: the probe run in $work/NAME
    local dir=$work/$1 expected=$2 heap=$3 native status
    (cd "$dir" && "$probe"); native=$?
    if [ "$native" != "$expected" ]; then
        echo "$1: status $native, not $expected"; failures=$((failures + 1))
    fi
    (cd "$dir" && valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=all --error-exitcode=99 --log-file="$work/$1.log" \
        "$probe"); status=$?
    if [ "$status" != "$native" ]; then
        echo "$1: status $status under memcheck, $native natively"; failures=$((failures + 1))
    fi
    if ! grep -q "ERROR SUMMARY: 0 errors from 0 contexts" "$work/$1.log"; then
        echo "$1: memcheck errors:"; grep -A5 '==[0-9]*== [A-Z]' "$work/$1.log" | head -40
        failures=$((failures + 1))
    fi
    if ! grep -q "total heap usage: $heap\$" "$work/$1.log"; then
        echo "$1: heap use other than '$heap':"; grep "total heap usage" "$work/$1.log"
        failures=$((failures + 1))
    fi
    echo "$1: status $status, $(grep -o 'total heap usage: .*' "$work/$1.log")"
}

# The samples' statuses: only the two that hold the version line, with
# either line end, give 1. A sample not named here fails the test.
declare -A sample_status=([version-crlf]=1 [version-lf]=1 [no-line-end]=0
    [older-release]=0 [stop-line-first]=0 [trailing-blank]=0 [version-1.3]=0
    [version-behind-ctrl-z]=0)
no_block="0 allocs, 0 frees, 0 bytes allocated"
for sample in "$examples"/*.con; do
    name=$(basename "$sample" .con)
    mkdir "$work/$name" && cp "$sample" "$work/$name/game.con"
    check "$name" "${sample_status[$name]:-no status for this sample}" "$no_block"
done
mkdir "$work/refills"
for i in $(seq 3000); do printf 'line %d of the settings\r\n' "$i"; done >"$work/refills/GAME.CON"
. "$(dirname "$0")/markers.sh"
printf '%s\r\n' "$verprobe_version_text" >>"$work/refills/GAME.CON"
check refills 1 "$no_block"
mkdir -p "$work/unreadable/game.con"  # refused at its open: no reader
check unreadable 0 "$no_block"
mkdir "$work/missing"
check missing 0 "$no_block"

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
