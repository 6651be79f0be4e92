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

# The packages that build Brelvane and run its tests (yaml-cpp for the style
# files; bash-completion, zsh and fish for the completion tests; locales and
# libc-l10n for the test of French error texts).
BRELVANE_BUILD_PACKAGES="g++ cmake ninja-build libgtest-dev libyaml-cpp-dev pkgconf bash-completion zsh fish locales libc-l10n nlohmann-json3-dev"
# The window: Qt 6 Widgets, its platform plugins, Qt's French texts, a Tahoma
# font, and libxcb for the window manager's frame in device pixels.
BRELVANE_UI_PACKAGES="qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-wine libxcb1-dev"
# scripts/check-release: the Debian package build (the build dependencies of
# debian/control come from the lists above; dpkg-checkbuilddeps also asks for
# build-essential) and the tools that check it.
BRELVANE_RELEASE_PACKAGES="build-essential dpkg-dev debhelper lintian mandoc man-db desktop-file-utils appstream"
# The editors that test brelvane-lsp as real clients (Neovim, Emacs with Eglot
# and with lsp-mode, Vim with ALE, Kate under Xvfb; git for the Eglot test of a
# versioned folder), and the man page check.
BRELVANE_EDITOR_PACKAGES="neovim emacs-nox elpa-eglot elpa-lsp-mode vim vim-ale kate xvfb xauth git mandoc"
# The fuzz targets (scripts/fuzz), beside the build packages.
BRELVANE_FUZZ_PACKAGES="clang-14 libclang-rt-14-dev"
# The benchmarks (scripts/bench), beside the build and window packages.
BRELVANE_BENCH_PACKAGES="libbenchmark-dev time"
# A real display with a window manager: the screenshot of the window
# (scripts/screenshot) and the test of the toggle at scale factors, which
# maximises the window with wmctrl.
BRELVANE_SCREENSHOT_PACKAGES="xvfb xauth openbox x11-utils xdotool imagemagick wmctrl"
# The check on a fresh Debian 12 (scripts/check-fresh), on this machine.
BRELVANE_FRESH_PACKAGES="mmdebstrap git mount"

# The web page (scripts/web) and its tests: Debian's emscripten compiles the
# generator to WebAssembly, Node.js assembles the site and drives Chromium,
# headless, through puppeteer-core from npm.
BRELVANE_WEB_PACKAGES="emscripten chromium nodejs dpkg-dev"

# The format and static checks of .ci/run.
BRELVANE_CHECK_PACKAGES="clang-format-14 clang-tidy-14"

# Configures the build folder of the CMake preset PRESET with the settings that
# follow it: configure_in PRESET [SETTING...]. It configures again whenever the
# presets or the settings differ from those of the folder's last configure, so
# a changed setting always reaches an existing folder. BRELVANE_WERROR=ON in the
# environment makes every compiler warning an error.
configure_in() {
    # sh has no local variables: these names are kept apart from the scripts' own.
    configure_preset="$1"
    shift
    case "$configure_preset" in
        dev) configure_folder=build ;;
        release) configure_folder=build-optimised ;;
        web) configure_folder=build-wasm ;;
        *) configure_folder="build-$configure_preset" ;;
    esac
    set -- "-DBRELVANE_WERROR=${BRELVANE_WERROR:-OFF}" "$@"
    configure_wanted=$({ cat CMakePresets.json CMakeUserPresets.json 2>/dev/null; echo "$configure_preset $*"; } | cksum)
    if [ ! -f "$configure_folder/CMakeCache.txt" ] ||
        [ "$(cat "$configure_folder/configured-with" 2>/dev/null)" != "$configure_wanted" ]; then
        cmake --preset "$configure_preset" "$@"
        echo "$configure_wanted" > "$configure_folder/configured-with"
    fi
}

# Configures as configure_in does, then builds what changed: build_in PRESET [SETTING...].
build_in() {
    configure_in "$@"
    cmake --build --preset "$1"
}

# The web packages. Node.js from outside Debian brings its own npm, which
# Debian's npm package would replace together with that Node.js: npm is
# installed only where no npm runs.
ensure_web_packages() {
    ensure_packages $BRELVANE_WEB_PACKAGES
    command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# The source of the yaml-cpp that the native build links (libyaml-cpp-dev), of
# the same Debian version, for the web build to compile to WebAssembly: apt-get
# source fetches Debian's source package through an apt configuration of the
# folder's own, so that the machine's sources stay as they are, and dpkg-source
# unpacks it with Debian's patches into build-yaml-cpp/source.
ensure_web_yaml_cpp_source() {
    yaml_version=$(dpkg-query -W -f='${source:Version}' libyaml-cpp-dev)
    yaml_folder="$(pwd)/build-yaml-cpp"
    if [ -f "$yaml_folder/source/CMakeLists.txt" ] &&
        [ "$(cat "$yaml_folder/source-version" 2>/dev/null)" = "$yaml_version" ]; then
        return 0
    fi
    echo "Source de yaml-cpp $yaml_version (Debian) pour la page web"
    rm -rf "$yaml_folder"
    mkdir -p "$yaml_folder/apt/lists/partial" "$yaml_folder/apt/cache/archives/partial" "$yaml_folder/download"
    yaml_codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $yaml_codename main" \
        > "$yaml_folder/apt/sources.list"
    set -- -o "Dir::Etc::SourceList=$yaml_folder/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o "Dir::State::Lists=$yaml_folder/apt/lists" -o "Dir::Cache=$yaml_folder/apt/cache" \
        -o APT::Sandbox::User=root
    apt-get "$@" -qq update
    (cd "$yaml_folder/download" && apt-get "$@" -qq source --download-only "yaml-cpp=$yaml_version")
    dpkg-source -x "$yaml_folder"/download/yaml-cpp_*.dsc "$yaml_folder/source" > "$yaml_folder/unpack.log" 2>&1 ||
        { cat "$yaml_folder/unpack.log" >&2; return 1; }
    echo "$yaml_version" > "$yaml_folder/source-version"
}

# Builds the static site build-web/ (index.html and brelvane.mjs) through the
# web preset; its CMake folder is build-wasm.
build_web() {
    ensure_web_yaml_cpp_source
    build_in web
}

# Installs the npm modules of the browser tests from their lockfile, without
# a browser download, when the lockfile is newer than what is installed.
install_web_test_modules() {
    if [ ! -f tests/web/node_modules/.package-lock.json ] ||
        [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
        (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
    fi
}

# The build of the run and test commands.
build_brelvane() {
    build_in dev
}
