#!/usr/bin/env bash
# A Windows program as Windows' loader sees it: its PE format (PE32 for
# 32-bit Windows, PE32+ for 64-bit), the console subsystem, a subsystem
# version no higher than the oldest Windows it is for accepts, and imports
# from KERNEL32.DLL alone, each a function that Windows XP's kernel32 has.
# Usage: windows_pe_header.sh OBJDUMP PROGRAM FORMAT [HIGHEST_SUBSYSTEM_VERSION]
set -u
objdump=$1 program=$2 format=$3 highest=${4:-}
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
[ -f "$program" ] || { echo "$program not built"; exit 1; }
command -v "$objdump" >/dev/null || { echo "$objdump not found (Debian package binutils-mingw-w64): skipped"; exit 77; }
if ! header=$("$objdump" -p "$program" 2>&1); then
    echo "$objdump cannot read PE files: skipped"
    exit 77
fi

# field NAME: the value objdump prints for a field of the optional header.
field() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$header"; }

[ "$(awk '$1 == "Magic" { print $3; exit }' <<<"$header")" = "($format)" ] ||
    fail "not $format: $(grep -m1 '^Magic' <<<"$header")"
[ "$(field Subsystem)" = 00000003 ] || fail "not a console program: subsystem $(field Subsystem)"
major=$(field MajorSubsystemVersion) minor=$(field MinorSubsystemVersion)
if [ -n "$highest" ]; then
    [ $((major * 100 + minor)) -le $((${highest%.*} * 100 + 10#${highest#*.})) ] ||
        fail "subsystem version $major.$(printf %02d "$minor") is above $highest: older Windows refuse to load it"
fi

# The functions the platform layer calls; each is in Windows XP's kernel32
# (all date from the first Win32 systems). A call added to the layer is
# added here only once XP's kernel32 is known to export it.
xp_kernel32="CloseHandle CreateFileA ExitProcess GetFileType GetLastError GetProcessHeap HeapAlloc
    HeapFree ReadFile"
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header")
[ "$(tr '[:lower:]' '[:upper:]' <<<"$dlls")" = KERNEL32.DLL ] ||
    fail "imports from $(echo $dlls), not from KERNEL32.DLL alone"
# Import lines: "<vma> <hint> <name>" below each "DLL Name:".
imports=$(awk '/DLL Name:/ { in_dll = 1; next }
               in_dll && NF == 0 { in_dll = 0 }
               in_dll && $1 ~ /^[0-9a-f]+$/ && NF == 3 { print $3 }' <<<"$header")
[ -n "$imports" ] || fail "no imports found"
for name in $imports; do
    grep -qw -- "$name" <<<"$xp_kernel32" || fail "imports $name, not known in Windows XP's kernel32"
done

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
printf '%s: %s, console, subsystem %d.%02d, imports %s\n' "$(basename "$program")" "$format" \
    "$major" "$minor" "$(echo $imports)"
