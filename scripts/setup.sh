# Sourced by the demo and test commands: installs, on Debian as root, the
# packages that are missing, then configures and builds everything.
# Elsewhere it only says which packages are missing.

# The Debian packages the build and the tests need.
VERPROBE_PACKAGES="cmake make g++ binutils libgtest-dev libgmock-dev dosbox g++-mingw-w64-x86-64 wine wine64"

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

verprobe_build() {
    cmake -S . -B build -DVERPROBE_WERROR=ON >/dev/null &&
        cmake --build build -j"$(nproc)"
}
