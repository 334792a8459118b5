#!/bin/sh
# Runs the probe on every sample in this folder, each copied as game.con
# into an empty directory of its own, and prints the status it gives: the
# Linux program directly, VERPROBE.COM in one DOSBox run through a batch
# file, and verprobe.exe in one run of wine's cmd through a .cmd file. A
# program that was not built, or whose emulator is missing, shows a dash.
# The probe itself prints nothing: its exit status is its whole answer.
# Last, vpwhy's report on one sample, which says why the probe answers 0.
# Usage: demo.sh PROBE [VERPROBE.COM|""] [verprobe.exe|"" [WINEPREFIX [VPWHY]]]
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
probe=$(absolute "$1")
com=${2:-}
exe=${3:-}
wineprefix=${4:-}
vpwhy=${5:-}
samples=$(cd "$(dirname "$0")" && pwd)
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

# batch PROGRAM: a batch file (CR LF) that runs PROGRAM in each case's
# directory and appends "<case> <errorlevel>" to RESULTS.TXT.
batch() {
    printf '@ECHO OFF\r\n'
    while read -r dir name; do
        printf 'CD %sC\\%s\r\n%s\r\n' "$root" "$dir" "$1"
        printf 'IF ERRORLEVEL 1 ECHO %s 1 >> %sRESULTS.TXT\r\n' "$dir" "$root"
        printf 'IF NOT ERRORLEVEL 1 ECHO %s 0 >> %sRESULTS.TXT\r\n' "$dir" "$root"
    done <"$work/cases"
}

# Linux: the probe run directly.
while read -r dir name; do
    (cd "$work/C/$dir" && "$probe")
    echo "$dir $?" >>"$work/linux"
done <"$work/cases"

# DOS: VERPROBE.COM in a headless DOSBox, the directory mounted as C:.
dos_note=""
if [ -z "$com" ] || [ ! -f "$com" ]; then
    dos_note="VERPROBE.COM was not built"
elif ! command -v dosbox >/dev/null; then
    dos_note="dosbox not found (Debian package dosbox)"
else
    cp "$com" "$work/VERPROBE.COM"
    root='\' batch '\VERPROBE.COM' >"$work/RUN.BAT"
    printf '[sdl]\noutput=surface\n[cpu]\ncore=dynamic\ncycles=fixed 200000\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n' \
        >"$work/dosbox.conf"
    (cd "$work" && HOME=$work SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
        dosbox -noconsole -conf dosbox.conf -c 'mount c .' -c 'c:' -c 'call RUN.BAT' \
        -c 'exit' >dosbox.log 2>&1) || dos_note="DOSBox failed or timed out"
    mv "$work/RESULTS.TXT" "$work/dos" 2>/dev/null
fi

# Windows: verprobe.exe under wine's cmd (the first run makes wine's
# prefix, which takes a while). No mono or gecko: the probe needs neither.
win_note=""
if [ -z "$exe" ] || [ ! -f "$exe" ]; then
    win_note="verprobe.exe was not built"
elif ! command -v wine >/dev/null; then
    win_note="wine not found (Debian packages wine, wine64)"
else
    cp "$exe" "$work/verprobe.exe"
    root='%~dp0' batch '%~dp0verprobe.exe' >"$work/RUN.CMD"
    (cd "$work" && WINEPREFIX=${wineprefix:-$work/wineprefix} WINEDEBUG=-all \
        WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 wine cmd /c RUN.CMD \
        >wine.log 2>&1) || win_note="wine failed or timed out"
    mv "$work/RESULTS.TXT" "$work/windows" 2>/dev/null
fi

# status FILE DIR: the status recorded for DIR, or a dash.
status() {
    s=$(tr -d '\r' <"$work/$1" 2>/dev/null | awk -v d="$2" '$1 == d { print $2 }')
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
[ -z "$dos_note" ] || echo "DOS: -, $dos_note."
[ -z "$win_note" ] || echo "Windows: -, $win_note."

# vpwhy on one sample: the probe says only 0, vpwhy says why.
if [ -n "$vpwhy" ] && [ -x "$vpwhy" ]; then
    vpwhy=$(absolute "$vpwhy")
    while read -r dir name; do
        [ "$name" = trailing-blank.con ] || continue
        echo
        echo "Why trailing-blank.con gives 0 (vpwhy, in its directory):"
        (cd "$work/C/$dir" && "$vpwhy") | sed 's/^/    /'
    done <"$work/cases"
fi
exit 0
