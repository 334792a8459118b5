#!/usr/bin/env bash
# The demo as a user sees it: runs a build tree's demo target and checks
# what it prints. The Linux column gives each sample's status; the column
# of each system named in BUILT gives the same statuses (or, where its
# emulator is missing, dashes and a line saying so); the column of a system
# not named holds only dashes, with a line saying its program was not
# built; and vpwhy's report on trailing-blank.con follows the table.
# Usage: demo_test.sh TREE [dos] [windows]
set -u
tree=$1
shift
built=" $* "
failures=0
fail() { echo "demo: $*"; failures=$((failures + 1)); }

# The status each sample in examples/ must give (a sample added there is
# added here too).
expected() {
    case $1 in
        version-crlf.con | version-lf.con) echo 1 ;;
        no-line-end.con | older-release.con | stop-line-first.con | trailing-blank.con | \
            version-1.3.con | version-behind-ctrl-z.con | "(no game.con at all)") echo 0 ;;
        *) echo unknown ;;
    esac
}

output=$(cmake --build "$tree" --target demo 2>&1)
status=$?
if [ "$status" != 0 ]; then
    echo "$output"
    echo "demo: the demo target failed (status $status)"
    exit 1
fi
table=$(sed -n '/^game.con  *Linux  *DOS  *Windows$/,/^$/p' <<<"$output" | sed '1,2d;/^$/d')
[ -n "$table" ] || { echo "$output"; echo "demo: no table"; exit 1; }

# note SYSTEM: the line under the table that says why SYSTEM's column is
# dashes, if there is one.
note() { sed -n "s/^$1: -, \(.*\)\.$/\1/p" <<<"$output"; }

samples=$(cd "$(dirname "$0")/../examples" && ls -- *.con | wc -l)
[ "$(wc -l <<<"$table")" = $((samples + 1)) ] ||
    fail "$(wc -l <<<"$table") rows, not one for each of the $samples samples and one for no game.con"

# column SYSTEM INDEX: checks one column (2: Linux, 3: DOS, 4: Windows).
column() {
    local system=$1 index=$2 name value want dashes=0 rows=0 reason
    while read -r line; do
        # The name may hold blanks ("(no game.con at all)"): the statuses
        # are the last three fields.
        name=$(awk '{ NF -= 3; print }' <<<"$line")
        value=$(awk -v i="$index" '{ print $(NF - 4 + i) }' <<<"$line")
        want=$(expected "$name")
        rows=$((rows + 1))
        if [ "$want" = unknown ]; then
            fail "a sample this test does not know: $name (add its status to demo_test.sh)"
        elif [ "$value" = - ]; then
            dashes=$((dashes + 1))
        elif [ "$value" != "$want" ]; then
            fail "$system gives $value for $name, not $want"
        fi
    done <<<"$table"
    reason=$(note "$system")
    case $system in
        Linux)
            [ "$dashes" = 0 ] || fail "the Linux column has $dashes dashes" ;;
        *)
            if [[ $built == *" ${system,,} "* ]]; then
                if [ "$dashes" = 0 ]; then
                    [ -z "$reason" ] || fail "$system: a note for a full column: $reason"
                elif [ "$dashes" = "$rows" ] && [[ $reason == *"not found"* ]]; then
                    echo "demo: the $system column not checked: $reason"
                else
                    fail "$system: $dashes of $rows rows are dashes (${reason:-no reason given})"
                fi
            else
                [ "$dashes" = "$rows" ] || fail "$system was not built, yet its column has statuses"
                [[ $reason == *"was not built" ]] ||
                    fail "$system: the note does not say its program was not built: '$reason'"
            fi ;;
    esac
}
column Linux 2
column DOS 3
column Windows 4

# vpwhy's report: its heading, then indented lines of the form FILE:LINE:
# (make's own lines, "[100%] Built target demo", left out).
report=$(sed -n '/^Why trailing-blank.con gives 0/,$p' <<<"$output" | sed '1d;/^\[ *[0-9]*%\] /d')
if [ -z "$report" ]; then
    fail "no vpwhy report after the table"
else
    grep -q '^    game.con:1: near miss (blank after): ' <<<"$report" ||
        fail "vpwhy's report names no near miss on line 1"
    grep -q '^    game.con:[0-9]*: .*(status 0)$' <<<"$report" ||
        fail "vpwhy's report gives no status 0"
    grep -qv '^    game.con:' <<<"$report" && fail "vpwhy's report has other lines"
fi

if [ "$failures" != 0 ]; then
    echo "--- the demo's output:"
    echo "$output"
    exit 1
fi
echo "demo in $tree: the table and vpwhy's report as expected (built: ${*:-the Linux programs alone})"
