#!/usr/bin/env bash
# The package target's output, taken apart as users and lintian would: the
# .deb (its files, its control data, its program run, lintian), and the
# DOS and the two Windows zips (their names, their text files' line ends, their
# programs byte-identical to the build's).
# Usage: packages.sh BUILD_DIR EXAMPLES_DIR
set -u
build=$(cd "$1" && pwd)
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
for tool in dpkg-deb unzip; do
    command -v $tool >/dev/null || { echo "$tool not found: skipped"; exit 77; }
done

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")

# run_probe PROGRAM SAMPLE: the status PROGRAM gives on examples/SAMPLE.con.
run_probe() {
    rm -rf "$work/run" && mkdir "$work/run" && cp "$examples/$2.con" "$work/run/game.con"
    (cd "$work/run" && "$1")
}

# The .deb.
deb=$work/out/verprobe_${version}_amd64.deb
if [ ! -f "$deb" ]; then
    fail "no verprobe_${version}_amd64.deb: $(ls "$work/out")"
else
    dpkg-deb -x "$deb" "$work/deb"
    for file in usr/bin/verprobe usr/share/man/man1/verprobe.1.gz \
        usr/share/doc/verprobe/copyright usr/share/doc/verprobe/changelog.gz \
        usr/share/lintian/overrides/verprobe; do
        [ -f "$work/deb/$file" ] || fail ".deb lacks $file"
    done
    for gz in usr/share/man/man1/verprobe.1.gz usr/share/doc/verprobe/changelog.gz; do
        gzip -t "$work/deb/$gz" 2>/dev/null || fail ".deb: $gz is not gzip"
    done
    readelf -S "$work/deb/usr/bin/verprobe" 2>/dev/null | grep -q '\.symtab' &&
        fail ".deb: usr/bin/verprobe is not stripped"
    run_probe "$work/deb/usr/bin/verprobe" version-crlf; [ $? = 1 ] || fail ".deb's program on version-crlf"
    run_probe "$work/deb/usr/bin/verprobe" older-release; [ $? = 0 ] || fail ".deb's program on older-release"
    [ "$(dpkg-deb -f "$deb" Package)" = verprobe ] || fail ".deb: wrong Package"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail ".deb: wrong Version"
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 4 ] || fail ".deb: no extended description"
    if command -v lintian >/dev/null; then
        lintian "$deb" >"$work/lintian.log" 2>&1
        grep '^E:' "$work/lintian.log" && fail "lintian reports errors"
        echo "lintian: $(grep -c '^[EWIP]:' "$work/lintian.log") tags, none an error"
    else
        echo "lintian not found (Debian package lintian): the .deb is not linted"
    fi
fi

# check_zip NAME BUILT PROGRAM NAME_PATTERN TEXT...: the zip holds exactly
# PROGRAM and the TEXT files, under names matching NAME_PATTERN; PROGRAM is
# the build's file BUILT, byte for byte; each text file is CR LF text.
check_zip() {
    local what=$1 zip=$work/out/$1 built=$2 program=$3 pattern=$4 dir=$work/${1%.zip} name
    shift 4
    [ -f "$zip" ] || { fail "no $what"; return; }
    local names expected
    names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    expected=$(printf '%s\n' "$program" "$@" | sort | tr '\n' ' ')
    [ "$names" = "$expected" ] || fail "$what holds $names, not $expected"
    for name in $names; do
        grep -Eq "$pattern" <<<"$name" || fail "$what: $name is not a name it may have"
    done
    unzip -q "$zip" -d "$dir"
    cmp -s "$dir/$program" "$build/$built" || fail "$what: $program differs from the build's $built"
    for name in "$@"; do
        # Every line ends in CR LF, and there is no stray CR.
        [ "$(grep -c $'\r$' "$dir/$name")" = "$(wc -l <"$dir/$name")" ] &&
            [ "$(tr -cd '\r' <"$dir/$name" | wc -c)" = "$(wc -l <"$dir/$name")" ] ||
            fail "$what: $name is not CR LF text"
    done
    echo "$what: $names"
}
dos_name='^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$'
if [ -f "$build/VERPROBE.COM" ]; then
    check_zip "verprobe-$version-dos.zip" VERPROBE.COM VERPROBE.COM "$dos_name" VERPROBE.TXT CHECK14.BAT
    txt=$work/verprobe-$version-dos/VERPROBE.TXT
    [ -f "$txt" ] && LC_ALL=C grep -n '[^ -~'$'\r'']' "$txt" && fail "VERPROBE.TXT is not plain ASCII"
    [ -f "$txt" ] && awk '{ sub(/\r$/, "") } length($0) > 80 { print; bad = 1 } END { exit bad }' "$txt" ||
        fail "VERPROBE.TXT has lines over 80 columns"
fi
# Both Windows zips hold verprobe.exe, each its own build's program.
for windows in win64:verprobe.exe win32:verprobe32.exe; do
    built=${windows#*:} zip=verprobe-$version-${windows%:*}
    [ -f "$build/$built" ] || continue
    check_zip "$zip.zip" "$built" verprobe.exe '^[A-Za-z0-9_.]+$' README.TXT check14.cmd
    exe=$work/$zip/verprobe.exe
    [ -f "$exe" ] && ! strings -el "$exe" | grep -qx "$version" &&
        fail "$zip.zip: verprobe.exe carries no version resource of $version"
done

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
