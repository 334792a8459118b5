#!/usr/bin/env bash
# The real probe, where it came out statically linked (a dynamic one's
# loader makes reads of its own), with each of its read(2) calls failing
# in turn (strace's fault injection, EIO). A failed 512-byte read comes
# before the deciding piece, so it must give status 0 and be the last read;
# a failed one-byte look-ahead read must leave the status it gives without
# faults (1 for the version line, 0 for the stop line or none). Every
# run closes game.con exactly once and makes no write(2) at all.
# With VPWHY, vpwhy runs under the same faults and must give the same
# status as the probe, and its report must end in it.
# Usage: strace_faults.sh PROBE [VPWHY]
set -u
probe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v strace >/dev/null || { echo "strace not found (Debian package strace): skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
    { echo "strace cannot trace here (no ptrace): skipped"; exit 77; }
command -v readelf >/dev/null ||
    { echo "readelf not found (Debian package binutils): cannot tell how the probe is linked; skipped"; exit 77; }
if readelf -l "$probe" | grep -q 'INTERP'; then
    echo "the probe is linked dynamically (it names a program interpreter): skipped"
    exit 77
fi
why=${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# run DIR LOG [strace options]: the probe's status; its calls go to LOG.
# C libraries differ in whether they open with open(2) or openat(2).
run() {
    local dir=$1 log=$2
    shift 2
    (cd "$dir" && strace -qq -o "$log" -e trace=open,openat,read,close,write "$@" "$probe")
}

. "$(dirname "$0")/markers.sh"
version=$verprobe_version_text$'\r\n' stop=$verprobe_stop_text$'\r\n'
# 513-byte blocks whose CR ends a 512-byte read: its LF is the look-ahead.
block=$(printf '=%.0s' {1..255})$'\n'$(printf -- '-%.0s' {1..255})$'\r\n'
mkdir "$work/version" "$work/stop" "$work/none"
printf '%s' "$block$block$block$version" >"$work/version/game.con"
printf '%s' "$block$block$stop$version" >"$work/stop/game.con"
printf '%s' "$block$block$block" >"$work/none/game.con"

# Each directory with the status it must give when no read fails.
for name_status in version:1 stop:0 none:0; do
    name=${name_status%:*}
    dir=$work/$name
    run "$dir" "$work/clean.log"; clean=$?
    [ "$clean" = "${name_status#*:}" ] || fail "$name: status $clean, not ${name_status#*:}"
    sizes=($(sed -n 's/^read([0-9]*, .*, \([0-9]*\)) *= .*/\1/p' "$work/clean.log"))
    [ "${#sizes[@]}" -gt 0 ] || fail "$name: no read seen"
    grep -q '^write(' "$work/clean.log" && fail "$name: wrote something"
    for k in $(seq "${#sizes[@]}"); do
        what="$name, read $k of ${#sizes[@]} (${sizes[k - 1]} bytes) failing"
        log=$work/$name.$k.log
        run "$dir" "$log" -e inject=read:error=EIO:when="$k"; status=$?
        reads=$(grep -c '^read(' "$log")
        grep -q '^write(' "$log" && fail "$what: wrote something"
        fd=$(sed -n 's/^open\(at\)\{0,1\}(.*"game.con".*= \([0-9]*\)$/\2/p' "$log")
        [ "$(grep -c "^close($fd)" "$log")" = 1 ] || fail "$what: game.con not closed once"
        if [ "${sizes[k - 1]}" = 512 ]; then
            [ "$status" = 0 ] || fail "$what: status $status, not 0"
            [ "$reads" = "$k" ] || fail "$what: $reads reads, none may follow the failed one"
        else
            [ "$status" = "$clean" ] || fail "$what: status $status, not $clean as without it"
        fi
        if [ -n "$why" ]; then
            report=$(cd "$dir" && strace -qq -o /dev/null -e inject=read:error=EIO:when="$k" "$why")
            why_status=$?
            [ "$why_status" = "$status" ] || fail "$what: vpwhy gave $why_status, the probe $status"
            grep -q "(status $status)\$" <<<"$report" || fail "$what: vpwhy's report: $report"
        fi
    done
    echo "$name: status $clean, ${#sizes[@]} reads (${sizes[*]}), each failed in turn"
done

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
