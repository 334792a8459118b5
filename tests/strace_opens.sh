#!/usr/bin/env bash
# The real probe and vpwhy under strace: what they open, and how. A regular
# game.con, or a GAME.CON found with case ignored, is opened read-only:
# never to write, create, truncate or append (the tests run as root, so a
# file's mode would not show it). An entry of each odd kind (FIFO, links to
# devices, directories, dangling links: make_odd_entry's table) gives 0
# without ever being opened, since opening a device can act on it (a tape
# rewinds, a serial line hangs up): named game.con, named GAME.CON, and
# named game.con beside a GAME.CON holding the version line (the entry
# exists, so no other case of the name is looked for). A name that changes
# hands between the look and the open gives 0.
# Usage: strace_opens.sh PROBE VPWHY MAKE_ODD_ENTRY
set -u
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
probe=$(absolute "$1") why=$(absolute "$2") make_odd_entry=$3
command -v strace >/dev/null || { echo "strace not found (Debian package strace): skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
    { echo "strace cannot trace here (no ptrace): skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
. "$(dirname "$0")/markers.sh"
version=$verprobe_version_text$'\r\n'
game=$verprobe_game_file
upper=${game^^}

# opened LOG: the names opened, in order, besides those of the C library's
# start-up (absolute paths outside /dev).
opened() {
    sed -n 's/^\(open\|openat\|creat\)(\(AT_FDCWD, \)\{0,1\}"\([^"]*\)".*/\3/p' "$1" | grep -v '^/'
    grep -o '"/dev/[^"]*"' "$1"
}

# read_only LOG WHAT: every open of a name of the run's own is read-only.
read_only() {
    local line flags
    while IFS= read -r line; do
        case $line in
        creat\(*) fail "$2: creat: $line" ;;
        *\"/*) ;;  # the C library's start-up
        *)
            flags=$(sed 's/^[a-z]*(\(AT_FDCWD, \)\{0,1\}"[^"]*", \([^,)]*\).*/\2/' <<<"$line")
            case "|$flags|" in
            *\|O_RDONLY\|*) ;;
            *) fail "$2: not opened read-only: $line" ;;
            esac
            case "|$flags|" in
            *\|O_WRONLY\|* | *\|O_RDWR\|* | *\|O_CREAT\|* | *\|O_TRUNC\|* | *\|O_APPEND\|* | *\|O_TMPFILE\|*)
                fail "$2: opened to change it: $line" ;;
            esac ;;
        esac
    done < <(grep -E '^(open|openat|creat)\(' "$1")
}

# check DIR STATUS OPENS WHY_OPENS: in $work/DIR the probe gives STATUS and
# opens exactly OPENS, in this order; vpwhy gives STATUS and opens the
# names WHY_OPENS (each as often as it likes: its report reads the file a
# second time). Every open is read-only.
check() {
    local dir=$work/$1 expected=$2 opens=$3 why_opens=$4 status seen
    (cd "$dir" && strace -qq -o "$work/$1.log" -e trace=open,openat,creat "$probe"); status=$?
    seen=$(echo $(opened "$work/$1.log"))
    [ "$status" = "$expected" ] || fail "$1: status $status, not $expected"
    [ "$seen" = "$opens" ] || fail "$1: opened '$seen', not '$opens'"
    read_only "$work/$1.log" "$1"
    echo "$1: status $status, opened: ${seen:-nothing}"

    (cd "$dir" && strace -qq -o "$work/$1.why.log" -e trace=open,openat,creat "$why" >/dev/null)
    status=$?
    seen=$(echo $(opened "$work/$1.why.log" | sort -u))
    [ "$status" = "$expected" ] || fail "$1: vpwhy's status $status, not $expected"
    [ "$seen" = "$why_opens" ] || fail "$1: vpwhy opened '$seen', not '$why_opens'"
    read_only "$work/$1.why.log" "$1, vpwhy"
}

mkdir "$work/regular" && printf '%s' "$version" >"$work/regular/$game"
check regular 1 "$game" "$game"
# vpwhy with the probe's open of the file refused: it says why from what
# the open recorded, with no second look at the file.
(cd "$work/regular" && strace -qq -o "$work/refused.log" -P "$game" -e trace=open,openat,creat \
    -e inject=open,openat:error=EACCES:when=1 "$why" >/dev/null 2>&1); status=$?
[ "$status" = 0 ] || fail "refused: vpwhy's status $status, not 0"
[ "$(opened "$work/refused.log" | wc -l)" = 1 ] || fail "refused: vpwhy opened $game again"
read_only "$work/refused.log" "refused, vpwhy"
mkdir "$work/upper" && printf '%s' "$version" >"$work/upper/$upper"
check upper 1 ". $upper" ". $upper"  # the directory is read to find GAME.CON
kinds=$("$make_odd_entry") && [ -n "$kinds" ] || fail "make_odd_entry lists no kinds"
for kind in $kinds; do
    mkdir "$work/$kind" "$work/$kind-upper" "$work/$kind-beside-upper"
    "$make_odd_entry" "$kind" "$work/$kind/$game" &&
        "$make_odd_entry" "$kind" "$work/$kind-upper/$upper" &&
        "$make_odd_entry" "$kind" "$work/$kind-beside-upper/$game" || fail "$kind not made"
    printf '%s' "$version" >"$work/$kind-beside-upper/$upper"
    check "$kind" 0 "" ""
    check "$kind-upper" 0 "." "."
    check "$kind-beside-upper" 0 "" ""
done

# The name changing hands between the probe's look at game.con and its
# open: strace holds the open back (3 s) while another file is renamed onto
# the name. The probe finds that the file it opened is not the one it
# looked at and gives 0, though both hold the version line.
mkdir "$work/swapped" && printf '%s' "$version" >"$work/swapped/$game" &&
    printf '%s' "$version" >"$work/swapped/next"
(cd "$work/swapped" && exec strace -qq -o "$work/swapped.log" -P "$game" -e trace=open,openat \
    -e inject=open,openat:delay_enter=3000000 "$probe" 2>/dev/null) &
traced=$!
for _ in $(seq 50); do
    grep -q "open.*\"$game\"" "$work/swapped.log" 2>/dev/null && break
    sleep 0.05
done
grep -q "open.*\"$game\"" "$work/swapped.log" || fail "swapped: the held open was not seen in time"
mv "$work/swapped/next" "$work/swapped/$game"
wait "$traced"; status=$?
[ "$status" = 0 ] || fail "swapped: status $status, not 0: the file opened is not the one looked at"
echo "swapped: status $status"

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
