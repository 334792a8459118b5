# Sourced by the demo and test commands: installs, on Debian as root, the
# packages that are missing, then configures and builds everything.
# Elsewhere it only says which packages are missing.

# The Debian packages the build and the tests need: the host build and its
# tests; dosbox for the DOS program; the MinGW-w64 cross compiler and wine
# for the Windows one; clang with its sanitizer and libFuzzer runtimes, and
# llvm-14 for the fuzz coverage report; strace and valgrind for the real
# binary's fault and memory checks; hyperfine for the benchmarks.
VERPROBE_PACKAGES="cmake make g++ binutils libgtest-dev libgmock-dev
    dosbox g++-mingw-w64-x86-64 wine wine64
    clang libclang-rt-14-dev llvm-14 strace valgrind hyperfine"

verprobe_install_missing() {
    missing=""
    for package in $VERPROBE_PACKAGES; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
        echo "missing Debian packages:$missing (install them, or run this as root)" >&2
        return 1
    fi
    echo "installing missing Debian packages:$missing"
    apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# verprobe_build_tree DIR [cmake options...]
verprobe_build_tree() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DVERPROBE_WERROR=ON -DVERPROBE_TESTS=ON "$@" >/dev/null &&
        cmake --build "$dir" -j"$(nproc)"
}

# The default tree: g++, the static host binary.
verprobe_build() {
    verprobe_build_tree build
}

# The trees besides the default one build the host binary alone: the
# programs for other systems, where there are any, come from the default.
VERPROBE_HOST_ONLY="-DVERPROBE_DOS=OFF -DVERPROBE_WIN32=OFF"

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
