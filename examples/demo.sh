#!/bin/sh
# Runs the probe on every sample in this folder, each copied as game.con
# into an empty directory of its own, and prints the status it gives: the
# Linux program directly, VERPROBE.COM in one DOSBox run and verprobe.exe in
# one run of wine's cmd, both through scripts/batch-run. A program that was
# not built, or whose emulator is missing, shows a dash.
# The probe itself prints nothing: its exit status is its whole answer.
# Last, vpwhy's report on one sample, which says why the probe answers 0.
# Usage: demo.sh --probe=PATH [--vpwhy=PATH] [--com=PATH] [--exe=PATH]
#                [--wineprefix=DIR]
# Every argument is named, so one left out or left empty (a program that
# was not built) never moves another: --com is VERPROBE.COM, --exe
# verprobe.exe, --wineprefix the wine prefix it runs in.
set -u
usage="usage: demo.sh --probe=PATH [--vpwhy=PATH] [--com=PATH] [--exe=PATH] [--wineprefix=DIR]"
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
probe="" vpwhy="" com="" exe="" wineprefix=""
for argument in "$@"; do
    case $argument in
        --probe=*) probe=${argument#*=} ;;
        --vpwhy=*) vpwhy=${argument#*=} ;;
        --com=*) com=${argument#*=} ;;
        --exe=*) exe=${argument#*=} ;;
        --wineprefix=*) wineprefix=${argument#*=} ;;
        *) echo "demo.sh: unknown argument '$argument'; $usage" >&2; exit 2 ;;
    esac
done
if [ -z "$probe" ] || [ ! -x "$probe" ]; then
    echo "demo.sh: no probe to run ('$probe'); $usage" >&2
    exit 2
fi
probe=$(absolute "$probe")
samples=$(cd "$(dirname "$0")" && pwd)
batch_run="$samples/../scripts/batch-run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case is a directory with an 8.3 name (DOS needs it): S1, S2, ...,
# and NONE for no game.con at all.
mkdir "$work/C" "$work/C/NONE"
n=0
for sample in "$samples"/*.con; do
    n=$((n + 1))
    mkdir "$work/C/S$n"
    cp "$sample" "$work/C/S$n/game.con"
    echo "S$n $(basename "$sample")" >>"$work/cases"
done
echo "NONE (no game.con at all)" >>"$work/cases"

# Linux: the probe run directly.
while read -r dir name; do
    (cd "$work/C/$dir" && "$probe")
    echo "$dir $?" >>"$work/linux"
done <"$work/cases"

# emulated SYSTEM PROGRAM NAME: the program NAME, built as PROGRAM, run in
# each case's directory under SYSTEM's command interpreter; the statuses go
# to $work/SYSTEM, and the reason for a dash to $work/SYSTEM.note.
emulated() {
    if [ -z "$2" ] || [ ! -f "$2" ]; then
        echo "$3 was not built" >"$work/$1.note"
        return
    fi
    awk -v p="$3" '{ print $1, $1, "{top}" p }' "$work/cases" >"$work/CASES"
    bash "$batch_run" "$1" "$work" "$3=$2" >"$work/$1" 2>"$work/$1.err"
    # The runner's reason, less the log it names (gone with $work).
    [ $? = 0 ] || sed -n '1s/^batch-run: \([^;]*\).*/\1/p' "$work/$1.err" >"$work/$1.note"
}
emulated dos "$com" VERPROBE.COM
# The first run of wine makes its prefix, which takes a while.
[ -z "$wineprefix" ] || export WINEPREFIX="$wineprefix"
emulated windows "$exe" verprobe.exe

# status FILE DIR: the status recorded for DIR, or a dash.
status() {
    s=$(awk -v d="$2" '$1 == d { print $2 }' "$work/$1" 2>/dev/null)
    echo "${s:--}"
}
printf '%-28s %-6s %-4s %s\n' "game.con" "Linux" "DOS" "Windows"
printf '%-28s %-6s %-4s %s\n' "--------" "-----" "---" "-------"
while read -r dir name; do
    printf '%-28s %-6s %-4s %s\n' "$name" "$(status linux "$dir")" \
        "$(status dos "$dir")" "$(status windows "$dir")"
done <"$work/cases"
echo
echo "1: the file declares version 1.4; 0: anything else."
[ ! -f "$work/dos.note" ] || echo "DOS: -, $(cat "$work/dos.note")."
[ ! -f "$work/windows.note" ] || echo "Windows: -, $(cat "$work/windows.note")."

# vpwhy on one sample: the probe says only 0, vpwhy says why.
[ -n "$vpwhy" ] || exit 0
if [ ! -x "$vpwhy" ]; then
    echo "vpwhy: not found at $vpwhy" >&2
    exit 1
fi
vpwhy=$(absolute "$vpwhy")
while read -r dir name; do
    [ "$name" = trailing-blank.con ] || continue
    echo
    echo "Why trailing-blank.con gives 0 (vpwhy, in its directory):"
    (cd "$work/C/$dir" && "$vpwhy") | sed 's/^/    /'
done <"$work/cases"
exit 0
