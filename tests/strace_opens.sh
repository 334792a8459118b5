#!/usr/bin/env bash
# The real probe under strace, on entries named game.con (or GAME.CON) that
# are not regular files: it must give 0 without ever opening them, since
# opening a device can act on it (a tape rewinds, a serial line hangs up).
# A dangling game.con beside a GAME.CON holding the version line also
# gives 0: the entry exists, so no other case of the name is looked for.
# Usage: strace_opens.sh PROBE
set -u
probe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
command -v strace >/dev/null || { echo "strace not found (Debian package strace): skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
    { echo "strace cannot trace here (no ptrace): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
version=$'Velkorand Version 1.4\r\n'

# check NAME STATUS OPENS: the probe in $work/NAME gives STATUS, and the
# names it opens, besides those of the C library's start-up (absolute
# paths outside /dev), are exactly OPENS.
check() {
    local dir=$work/$1 expected=$2 opens=$3 status seen
    (cd "$dir" && strace -qq -o "$work/$1.log" -e trace=open,openat,creat "$probe"); status=$?
    seen=$(sed -n 's/^\(open\|openat\|creat\)(\(AT_FDCWD, \)\{0,1\}"\([^"]*\)".*/\3/p' "$work/$1.log" |
        grep -v '^/' ; grep -o '"/dev/[^"]*"' "$work/$1.log")
    seen=$(echo $seen)
    [ "$status" = "$expected" ] || fail "$1: status $status, not $expected"
    [ "$seen" = "$opens" ] || fail "$1: opened '$seen', not '$opens'"
    echo "$1: status $status, opened: ${seen:-nothing}"
}

mkdir "$work/regular" && printf '%s' "$version" >"$work/regular/game.con"
check regular 1 "game.con"
mkdir "$work/link-to-dev-zero" && ln -s /dev/zero "$work/link-to-dev-zero/game.con"
check link-to-dev-zero 0 ""
mkdir "$work/upper-link-to-dev-null" && ln -s /dev/null "$work/upper-link-to-dev-null/GAME.CON"
check upper-link-to-dev-null 0 "."  # the directory is read to find GAME.CON
mkdir "$work/fifo" && mkfifo "$work/fifo/game.con"
check fifo 0 ""
mkdir -p "$work/directory/game.con"
check directory 0 ""
mkdir "$work/dangling-beside-upper" && ln -s nowhere "$work/dangling-beside-upper/game.con"
printf '%s' "$version" >"$work/dangling-beside-upper/GAME.CON"
check dangling-beside-upper 0 ""

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
