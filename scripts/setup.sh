# Sourced by the demo, test, bench and fuzz scripts: finds the tools they
# need, installs the missing ones where it can (apt-get, as root), and
# configures and builds the trees.
#
# Tools are looked for by what they do (a command on the PATH, a header the
# compiler finds, a runtime clang links), never by package name, so any
# machine that has them works. Each need names the Debian package that
# provides it, for apt-get and for the message when it is missing.

# Groups of needs, "check:package[,package]". A check is a command on the
# PATH, or @name for the function verprobe_has_<name>.
VERPROBE_NEEDS_build="cmake:cmake make:make gcc:gcc g++:g++ musl-gcc:musl-tools"
# What the demo shows: the DOS program (the host's g++ builds it), the
# Windows programs (built all or none: both MinGW-w64 compilers) and the
# emulators that run them; wine's 32-bit half too, which the 32-bit Windows
# program needs. A package named with its architecture (wine32:i386) comes
# from another architecture of Debian's, which is added to dpkg first.
VERPROBE_NEEDS_programs="x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 i686-w64-mingw32-g++:g++-mingw-w64-i686"
VERPROBE_NEEDS_emulators="dosbox:dosbox wine:wine,wine64 @wine32:wine32:i386"
# The program that the tests build and run but the demo does not show: the
# arm64 Linux one (the cross compiler, musl for arm64, qemu).
VERPROBE_NEEDS_more_programs="aarch64-linux-gnu-g++:g++-aarch64-linux-gnu aarch64-linux-musl-gcc:musl-dev:arm64
    qemu-aarch64:qemu-user"
VERPROBE_NEEDS_tests="@gtest:libgtest-dev,libgmock-dev strace:strace valgrind:valgrind
    ndisasm:nasm mandoc:mandoc lintian:lintian dpkg-deb:dpkg unzip:unzip gzip:gzip
    @japanese_locale_sources:locales"
VERPROBE_NEEDS_sanitizers="clang++:clang @clang_fuzzer:libclang-rt-dev"
VERPROBE_NEEDS_coverage="@llvm_tools:llvm"
VERPROBE_NEEDS_bench="valgrind:valgrind"  # callgrind; the timings are bench/spawn_timer.c's
# Without these nothing can be built; the rest only turn parts off.
VERPROBE_REQUIRED="cmake make gcc g++ @gtest"

verprobe_has_gtest() {
    printf '#include <gtest/gtest.h>\n' | c++ -E -x c++ - >/dev/null 2>&1
}

# Wine's 32-bit half, without which it runs no 32-bit program: Debian's
# 32-bit loader. (The wine test itself asks wine whether it runs 32-bit
# programs, and skips where it does not.)
verprobe_has_wine32() {
    [ -x /usr/lib/wine/wine ]
}

# What localedef needs to make a Japanese locale (code page 932 under
# wine), which the Windows test makes into its build tree: no root needed.
verprobe_has_japanese_locale_sources() {
    command -v localedef >/dev/null && [ -f /usr/share/i18n/locales/ja_JP ]
}

verprobe_has_clang_fuzzer() {
    command -v clang++ >/dev/null &&
        printf 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }\n' |
        clang++ -fsanitize=fuzzer -x c++ - -o /dev/null >/dev/null 2>&1
}

# verprobe_llvm_tool NAME: the path of an llvm tool (llvm-profdata,
# llvm-cov) that fits the installed clang: NAME itself, or NAME-<clang's
# major version>.
verprobe_llvm_tool() {
    local major
    major=$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
    command -v "$1-$major" 2>/dev/null || command -v "$1"
}

verprobe_has_llvm_tools() {
    verprobe_llvm_tool llvm-profdata >/dev/null && verprobe_llvm_tool llvm-cov >/dev/null
}

verprobe_has() {  # verprobe_has CHECK
    case $1 in
        @*) "verprobe_has_${1#@}" ;;
        *) command -v "$1" >/dev/null ;;
    esac
}

# verprobe_add_architectures PACKAGE...: adds to dpkg each architecture
# that a package is named with (wine32:i386) and dpkg does not have yet.
verprobe_add_architectures() {
    local package arch
    for package in "$@"; do
        case $package in *:*) ;; *) continue ;; esac
        arch=${package#*:}
        [ "$arch" = "$(dpkg --print-architecture)" ] && continue
        dpkg --print-foreign-architectures | grep -qx "$arch" && continue
        echo "adding the $arch architecture to dpkg, for $package"
        dpkg --add-architecture "$arch" || return 1
    done
}

# verprobe_apt_install PACKAGE...: apt-get install, quietly, waiting for
# another apt or dpkg that holds the lock.
verprobe_apt_install() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "$@" >/dev/null
}

# verprobe_install_missing [GROUP...]: makes sure the needs of the groups
# (all of them when none is named) are met. Installs what is missing with
# apt-get where that exists and this runs as root; otherwise names what is
# missing, and fails only when something required is among it.
verprobe_install_missing() {
    local groups=${*:-build programs emulators more_programs tests sanitizers coverage bench}
    local group need missing="" packages=""
    for group in $groups; do
        eval "set -- \$VERPROBE_NEEDS_$group"
        for need in "$@"; do
            verprobe_has "${need%%:*}" && continue
            missing="$missing ${need%%:*}"
            packages="$packages $(echo "${need#*:}" | tr , ' ')"
        done
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing what is missing ($missing ) from Debian packages:$packages"
        verprobe_add_architectures $packages || echo "could not add an architecture to dpkg" >&2
        apt-get -o DPkg::Lock::Timeout=600 update -qq || echo "apt-get update failed" >&2
        verprobe_apt_install $packages && return 0
        # One package that cannot be had must not cost the others: each
        # alone, and only a required tool still missing is a failure.
        local package
        for package in $packages; do
            verprobe_apt_install "$package" || echo "could not install $package: the parts that need it are skipped" >&2
        done
        missing=""
        for need in $VERPROBE_REQUIRED; do
            verprobe_has "$need" || missing="$missing $need"
        done
        [ -z "$missing" ] && return 0
    fi
    echo "not found:$missing (Debian packages:$packages); the parts that need them are skipped" >&2
    for need in $VERPROBE_REQUIRED; do
        case " $missing " in
            *" $need "*) echo "$need is required: install it, or run this as root" >&2; return 1 ;;
        esac
    done
    return 0
}

# verprobe_configure DIR [cmake options...]: warnings as errors, tests on.
# Shows configure's summary of what is built (its whole output, kept in
# DIR/configure.log, when it fails).
verprobe_configure() {
    local dir=$1
    shift
    mkdir -p "$dir"
    if ! cmake -S . -B "$dir" -DVERPROBE_WERROR=ON -DBUILD_TESTING=ON "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log" >&2
        return 1
    fi
    sed -n '/what will be built/,/^-- Configuring done/{/^-- Configuring done/d;s/^-- //;p}' "$dir/configure.log"
}

# verprobe_build_tree DIR [cmake options...]: configures as above and
# builds everything.
verprobe_build_tree() {
    verprobe_configure "$@" && cmake --build "$1" -j"$(nproc)"
}

# The default tree: g++, the static host binary, the DOS and Windows
# programs where they can be built (VERPROBE_DOS, VERPROBE_WIN32 and
# VERPROBE_MUSL left at AUTO: the summary says what was left out, and why).
verprobe_build() {
    verprobe_build_tree build
}

# The trees besides the default one build the host binary alone: the
# programs for other systems, where there are any, come from the default.
# (A dynamic tree leaves VERPROBE_MUSL at AUTO: musl is static only.)
VERPROBE_HOST_ONLY="-DVERPROBE_DOS=OFF -DVERPROBE_WIN32=OFF -DVERPROBE_ARM64=OFF"

# The dynamically linked host binary, as a packager would build it.
verprobe_build_dynamic() {
    verprobe_build_tree build-dyn -DVERPROBE_STATIC=OFF $VERPROBE_HOST_ONLY
}

# clang with AddressSanitizer and UndefinedBehaviorSanitizer on everything,
# and the fuzzer.
VERPROBE_SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
verprobe_build_sanitized() {
    CC=clang CXX=clang++ verprobe_build_tree build-asan -DVERPROBE_STATIC=OFF \
        $VERPROBE_HOST_ONLY -DVERPROBE_FUZZ=ON -DCMAKE_C_FLAGS="$VERPROBE_SANITIZE" \
        -DCMAKE_CXX_FLAGS="$VERPROBE_SANITIZE"
}

# The same with the 16-byte blocks off (VERPROBE_BLOCKS=OFF): the
# word-at-a-time loops that 64-bit builds off x86-64 use, tested here,
# where they run fastest, under the sanitizers. No fuzzer: the unit tests
# and the host binary's.
verprobe_build_sanitized_words() {
    CC=clang CXX=clang++ verprobe_build_tree build-asan-words -DVERPROBE_STATIC=OFF \
        $VERPROBE_HOST_ONLY -DVERPROBE_BLOCKS=OFF -DCMAKE_C_FLAGS="$VERPROBE_SANITIZE" \
        -DCMAKE_CXX_FLAGS="$VERPROBE_SANITIZE"
}
