#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts every file where users and
# packagers look for it, the DOS and Windows programs where they were
# built, and the installed program answers as the built one does.
# Usage: installed_files.sh BUILD_DIR EXAMPLES_DIR
set -u
build=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
expected="bin/verprobe share/man/man1/verprobe.1 bin/vpwhy share/man/man1/vpwhy.1
    share/doc/verprobe/README.md
    share/doc/verprobe/LICENSE share/doc/verprobe/CHECK14.BAT share/doc/verprobe/check14.cmd"
for program in VERPROBE.COM verprobe.exe VPWHY.COM vpwhy.exe verprobe32.exe vpwhy32.exe; do
    [ -f "$build/$program" ] && expected="$expected share/verprobe/$program"
done
for file in $expected; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# Nothing but those, and none of the package-only files.
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
for file in $installed; do
    grep -qw -- "$file" <<<"$expected" || fail "installed but not expected: $file"
done
[ -x "$prefix/bin/verprobe" ] || fail "bin/verprobe is not executable"
[ -x "$prefix/bin/vpwhy" ] || fail "bin/vpwhy is not executable"
# The programs for other systems are data here: no execute bit.
for program in VERPROBE.COM verprobe.exe VPWHY.COM vpwhy.exe verprobe32.exe vpwhy32.exe; do
    [ -f "$build/$program" ] || continue
    cmp -s "$build/$program" "$prefix/share/verprobe/$program" ||
        fail "share/verprobe/$program differs from the build's"
    [ -n "$(find "$prefix/share/verprobe/$program" -perm /111)" ] &&
        fail "share/verprobe/$program has an execute bit"
done

# The installed program, on two samples.
for sample in version-crlf:1 stop-line-first:0; do
    mkdir "$work/${sample%:*}"
    cp "$examples/${sample%:*}.con" "$work/${sample%:*}/game.con"
    (cd "$work/${sample%:*}" && "$prefix/bin/verprobe") && status=0 || status=$?
    [ "$status" = "${sample#*:}" ] || fail "installed verprobe on ${sample%:*}.con: $status"
done

# The installed vpwhy, on the sample whose stop line comes first.
report=$(cd "$work/stop-line-first" && "$prefix/bin/vpwhy") && status=0 || status=$?
[ "$status" = 0 ] && grep -q ': the stop line (byte [0-9]*): not version 1.4 (status 0)$' <<<"$report" ||
    fail "installed vpwhy on stop-line-first.con: $status, $report"

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
echo "installed: $(wc -w <<<"$installed") files, the programs answer"
