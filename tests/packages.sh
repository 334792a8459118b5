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

# run_probe SAMPLE COMMAND...: the status the probe, run as COMMAND (its
# path, or an emulator and the path), gives on examples/SAMPLE.con.
run_probe() {
    rm -rf "$work/run" && mkdir "$work/run" && cp "$examples/$1.con" "$work/run/game.con"
    (cd "$work/run" && "${@:2}")
}

# check_deb ARCH [EMULATOR PACKAGE]: verprobe_<version>_ARCH.deb, its program
# run (under EMULATOR for another machine's, where that is installed).
check_deb() {
    local arch=$1 emulator=${2:-} package=${3:-}
    local deb=$work/out/verprobe_${version}_$arch.deb dir=$work/deb-$arch
    if [ ! -f "$deb" ]; then
        fail "no verprobe_${version}_$arch.deb: $(ls "$work/out")"
        return
    fi
    dpkg-deb -x "$deb" "$dir"
    for file in usr/bin/verprobe usr/share/man/man1/verprobe.1.gz \
        usr/share/doc/verprobe/copyright usr/share/doc/verprobe/changelog.gz \
        usr/share/lintian/overrides/verprobe; do
        [ -f "$dir/$file" ] || fail "$arch .deb lacks $file"
    done
    for gz in usr/share/man/man1/verprobe.1.gz usr/share/doc/verprobe/changelog.gz; do
        gzip -t "$dir/$gz" 2>/dev/null || fail "$arch .deb: $gz is not gzip"
    done
    local machine
    case $arch in
        amd64) machine='Advanced Micro Devices X86-64' ;;
        arm64) machine=AArch64 ;;
    esac
    [ -z "$machine" ] || readelf -h "$dir/usr/bin/verprobe" 2>/dev/null | grep -q "Machine: *$machine\$" ||
        fail "$arch .deb: usr/bin/verprobe is not a program for $arch"
    readelf -S "$dir/usr/bin/verprobe" 2>/dev/null | grep -q '\.symtab' &&
        fail "$arch .deb: usr/bin/verprobe is not stripped"
    local program=("$dir/usr/bin/verprobe")
    if [ -n "$emulator" ] && ! command -v "$emulator" >/dev/null; then
        echo "$emulator not found (Debian package $package): the $arch program is not run"
    else
        [ -n "$emulator" ] && program=("$emulator" "${program[@]}")
        run_probe version-crlf "${program[@]}"; [ $? = 1 ] || fail "$arch .deb's program on version-crlf"
        run_probe older-release "${program[@]}"; [ $? = 0 ] || fail "$arch .deb's program on older-release"
    fi
    [ "$(dpkg-deb -f "$deb" Package)" = verprobe ] || fail "$arch .deb: wrong Package"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$arch .deb: wrong Version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$arch .deb: wrong Architecture"
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 4 ] || fail "$arch .deb: no extended description"
    if command -v lintian >/dev/null; then
        lintian "$deb" >"$work/lintian-$arch.log" 2>&1
        grep '^E:' "$work/lintian-$arch.log" && fail "lintian reports errors on the $arch .deb"
        echo "lintian, $arch .deb: $(grep -c '^[EWIP]:' "$work/lintian-$arch.log") tags, none an error"
    else
        echo "lintian not found (Debian package lintian): the $arch .deb is not linted"
    fi
}
check_deb amd64
# The arm64 program's .deb, where the build made one (build/arm64).
[ -f "$build/arm64/CPackConfig.cmake" ] && check_deb arm64 qemu-aarch64 qemu-user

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
