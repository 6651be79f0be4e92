# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by the run and test scripts; apt-get runs only when one is missing.
ensure_packages() {
    missing=""
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installation des paquets manquants :$missing"
    if [ "$(id -u)" -eq 0 ]; then
        sudo_cmd=""
    elif command -v sudo >/dev/null 2>&1; then
        sudo_cmd="sudo"
    else
        echo "Paquets manquants :$missing (à installer en tant que root)" >&2
        return 1
    fi
    # Another apt-get of the machine may hold the lock for a while: wait for it.
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing
}

# The packages that build Brelvane and run its tests (bash-completion for the
# completion test; locales and libc-l10n for the test of French error texts).
BRELVANE_BUILD_PACKAGES="g++ cmake ninja-build libgtest-dev pkgconf bash-completion locales libc-l10n nlohmann-json3-dev"
# The window: Qt 6 Widgets, its platform plugins, Qt's French texts, a Tahoma
# font, and libxcb for the window manager's frame in device pixels.
BRELVANE_UI_PACKAGES="qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-wine libxcb1-dev"
# scripts/check-release: the Debian package build (the build dependencies of
# debian/control come from the lists above; dpkg-checkbuilddeps also asks for
# build-essential) and the tools that check it.
BRELVANE_RELEASE_PACKAGES="build-essential dpkg-dev debhelper lintian mandoc man-db desktop-file-utils appstream"
# The editors that test brelvane-lsp as real clients, and the man page check.
BRELVANE_EDITOR_PACKAGES="neovim emacs-nox elpa-eglot mandoc"
# The fuzz targets (scripts/fuzz), beside the build packages.
BRELVANE_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"
# The benchmarks (scripts/bench), beside the build and window packages.
BRELVANE_BENCH_PACKAGES="libbenchmark-dev time"
# A real display with a window manager: the screenshot of the window
# (scripts/screenshot) and the test of the toggle at scale factors.
BRELVANE_SCREENSHOT_PACKAGES="xvfb xauth openbox x11-utils xdotool imagemagick"
# The check on a fresh Debian 12 (scripts/check-fresh), on this machine.
BRELVANE_FRESH_PACKAGES="mmdebstrap git mount"

# Configures the build folder FOLDER once with the CMake settings that
# follow it, then builds what changed: build_in FOLDER [SETTING...].
build_in() {
    folder="$1"
    shift
    if [ ! -f "$folder/CMakeCache.txt" ]; then
        cmake -S . -B "$folder" -G Ninja "$@"
    fi
    cmake --build "$folder"
}

# The build of the run and test commands.
build_brelvane() {
    build_in build -DCMAKE_BUILD_TYPE=RelWithDebInfo
}
