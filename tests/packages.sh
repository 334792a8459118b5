#!/usr/bin/env bash
# The package target's output, taken apart as users would: the .debs (this
# build's, and the arm64 build's where there is one: their files, their
# control data, which follow how the program is linked, their programs
# run), and the DOS and the two Windows zips (their names, their text
# files' line ends, their programs byte-identical to the build's). The
# packages are left in OUT_DIR for packages_lintian.sh.
# Usage: packages.sh BUILD_DIR EXAMPLES_DIR OUT_DIR HOST_LIBC
# (HOST_LIBC as configure said: "musl, static", "glibc, static", "glibc, dynamic...")
set -u
build=$(cd "$1" && pwd)
examples=$2
out=$3
host_libc=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
for tool in dpkg-deb unzip; do
    command -v $tool >/dev/null || { echo "$tool not found: skipped"; exit 77; }
done

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
cpack_setting() {  # cpack_setting NAME: its value in CPackConfig.cmake
    sed -n 's/^set('"$1"' "\(.*\)")$/\1/p' "$build/CPackConfig.cmake"
}
version=$(cpack_setting CPACK_PACKAGE_VERSION)
# The build's architecture: CPack's where it was set, else dpkg's.
arch=$(cpack_setting CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
[ -n "$arch" ] || arch=$(dpkg --print-architecture)

# run_probe SAMPLE COMMAND...: the status the program, run as COMMAND (its
# path, or an emulator and the path), gives on examples/SAMPLE.con.
run_probe() {
    rm -rf "$work/run" && mkdir "$work/run" && cp "$examples/$1.con" "$work/run/game.con"
    (cd "$work/run" && "${@:2}")
}

# check_linking DEB DIR LIBC: what the .deb says of its programs follows how
# they came out linked: a static one has the lintian override and says it
# is static; a dynamic one neither, and depends on its C library; one with
# musl linked in names musl's licence and Static-Built-Using. LIBC is what
# configure said ("musl, static", "glibc, dynamic...").
check_linking() {
    local deb=$1 dir=$2 libc=$3
    local override=$dir/usr/share/lintian/overrides/verprobe
    local copyright=$dir/usr/share/doc/verprobe/copyright
    local description
    description=$(dpkg-deb -f "$deb" Description)
    if readelf -l "$dir/usr/bin/verprobe" 2>/dev/null | grep -q INTERP; then
        case $libc in *static*) fail "$deb: a dynamic program, though configure said $libc" ;; esac
        [ -e "$override" ] && fail "$deb: the static-binary override ships with a dynamic program"
        grep -qw static <<<"$description" && fail "$deb: the description says static"
        [ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "$deb: a dynamic program with no Depends"
    else
        case $libc in *dynamic*) fail "$deb: a static program, though configure said $libc" ;; esac
        [ -f "$override" ] && grep -q statically-linked-binary "$override" ||
            fail "$deb: a static program without its lintian override"
        grep -qw static <<<"$description" || fail "$deb: the description does not say static"
    fi
    local built_using
    built_using=$(dpkg-deb -f "$deb" Static-Built-Using)
    if [ "${libc%%,*}" = musl ]; then
        grep -q '^License: MIT$' "$copyright" && grep -q 'Rich Felker' "$copyright" ||
            fail "$deb: copyright does not name musl's licence"
        if dpkg-query -W musl-dev >/dev/null 2>&1; then
            grep -Eq '^musl \(= [^)]+\)$' <<<"$built_using" ||
                fail "$deb: Static-Built-Using is '$built_using', not musl (= <version>)"
        fi
    else
        grep -q 'musl' "$copyright" && fail "$deb: copyright names musl, which is not linked in"
        [ -z "$built_using" ] || fail "$deb: Static-Built-Using without musl: $built_using"
    fi
    echo "$(basename "$deb"): $libc; Static-Built-Using: ${built_using:-none};" \
        "Depends: $(dpkg-deb -f "$deb" Depends)"
}

# check_deb ARCH LIBC [EMULATOR PACKAGE]: verprobe_<version>_ARCH.deb, its
# programs run (under EMULATOR for another machine's, where that is
# installed).
check_deb() {
    local arch=$1 libc=$2 emulator=${3:-} package=${4:-}
    local deb=$out/verprobe_${version}_$arch.deb dir=$work/deb-$arch
    if [ ! -f "$deb" ]; then
        fail "no verprobe_${version}_$arch.deb: $(ls "$out")"
        return
    fi
    dpkg-deb -x "$deb" "$dir"
    for file in usr/bin/verprobe usr/share/man/man1/verprobe.1.gz \
        usr/bin/vpwhy usr/share/man/man1/vpwhy.1.gz \
        usr/share/doc/verprobe/copyright usr/share/doc/verprobe/changelog.gz; do
        [ -f "$dir/$file" ] || fail "$arch .deb lacks $file"
    done
    for gz in usr/share/man/man1/verprobe.1.gz usr/share/man/man1/vpwhy.1.gz \
        usr/share/doc/verprobe/changelog.gz; do
        gzip -t "$dir/$gz" 2>/dev/null || fail "$arch .deb: $gz is not gzip"
    done
    local machine=""
    case $arch in
        amd64) machine='Advanced Micro Devices X86-64' ;;
        arm64) machine=AArch64 ;;
    esac
    for program in verprobe vpwhy; do
        [ -z "$machine" ] || readelf -h "$dir/usr/bin/$program" 2>/dev/null | grep -q "Machine: *$machine\$" ||
            fail "$arch .deb: usr/bin/$program is not a program for $arch"
        readelf -S "$dir/usr/bin/$program" 2>/dev/null | grep -q '\.symtab' &&
            fail "$arch .deb: usr/bin/$program is not stripped"
    done
    local run=()
    if [ -n "$emulator" ] && ! command -v "$emulator" >/dev/null; then
        echo "$emulator not found (Debian package $package): the $arch programs are not run"
    else
        [ -n "$emulator" ] && run=("$emulator")
        run_probe version-crlf "${run[@]}" "$dir/usr/bin/verprobe"; [ $? = 1 ] || fail "$arch .deb's program on version-crlf"
        run_probe older-release "${run[@]}" "$dir/usr/bin/verprobe"; [ $? = 0 ] || fail "$arch .deb's program on older-release"
        run_probe version-crlf "${run[@]}" "$dir/usr/bin/vpwhy" >/dev/null; [ $? = 1 ] || fail "$arch .deb's vpwhy on version-crlf"
    fi
    [ "$(dpkg-deb -f "$deb" Package)" = verprobe ] || fail "$arch .deb: wrong Package"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$arch .deb: wrong Version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$arch .deb: Architecture is not $arch"
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 4 ] || fail "$arch .deb: no extended description"
    [ -z "$libc" ] || check_linking "$deb" "$dir" "$libc"
}
check_deb "$arch" "$host_libc"
# The arm64 programs' .deb, where the build made one (build/arm64). Its own
# configure decided how they are linked: that is left to lintian here.
[ -f "$build/arm64/CPackConfig.cmake" ] && check_deb arm64 "" qemu-aarch64 qemu-user

# check_zip NAME "PROGRAM..." NAME_PATTERN TEXT...: the zip holds exactly
# the PROGRAMs and the TEXT files, under names matching NAME_PATTERN; each
# PROGRAM (BUILT:NAME where the zip names the build's BUILT otherwise) is
# the build's, byte for byte; each text file is CR LF text.
check_zip() {
    local what=$1 zip=$out/$1 program=$2 pattern=$3 dir=$work/${1%.zip} name
    shift 3
    [ -f "$zip" ] || { fail "no $what"; return; }
    local names expected
    names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    expected=$(printf '%s\n' $(sed 's/[^ ]*://g' <<<"$program") "$@" | sort | tr '\n' ' ')
    [ "$names" = "$expected" ] || fail "$what holds $names, not $expected"
    for name in $names; do
        grep -Eq "$pattern" <<<"$name" || fail "$what: $name is not a name it may have"
    done
    unzip -q "$zip" -d "$dir"
    for name in $program; do
        cmp -s "$dir/${name#*:}" "$build/${name%%:*}" || fail "$what: ${name#*:} differs from the build's ${name%%:*}"
    done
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
    check_zip "verprobe-$version-dos.zip" "VERPROBE.COM VPWHY.COM" "$dos_name" VERPROBE.TXT CHECK14.BAT
    txt=$work/verprobe-$version-dos/VERPROBE.TXT
    [ -f "$txt" ] && LC_ALL=C grep -n '[^ -~'$'\r'']' "$txt" && fail "VERPROBE.TXT is not plain ASCII"
    [ -f "$txt" ] && awk '{ sub(/\r$/, "") } length($0) > 80 { print; bad = 1 } END { exit bad }' "$txt" ||
        fail "VERPROBE.TXT has lines over 80 columns"
fi
# Both Windows zips hold verprobe.exe and vpwhy.exe, each its own build's.
for windows in "win64:" "win32:32"; do
    suffix=${windows#*:} zip=verprobe-$version-${windows%:*}
    [ -f "$build/verprobe$suffix.exe" ] || continue
    check_zip "$zip.zip" "verprobe$suffix.exe:verprobe.exe vpwhy$suffix.exe:vpwhy.exe" \
        '^[A-Za-z0-9_.]+$' README.TXT check14.cmd
    exe=$work/$zip/verprobe.exe
    [ -f "$exe" ] && ! strings -el "$exe" | grep -qx "$version" &&
        fail "$zip.zip: verprobe.exe carries no version resource of $version"
done

[ "$failures" = 0 ] || { echo "$failures failed checks"; exit 1; }
