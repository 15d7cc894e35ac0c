# Shared by scripts/test and scripts/run: the Debian packages the build and the tests need,
# installed only when one is missing.
SB_PACKAGES=(
    g++ cmake make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libpcg-cpp-dev
    libfftw3-dev libtbb-dev libboost-math-dev libqpdf-dev
    qt6-base-dev qt6-base-dev-tools libqt6test6 libqt6svg6 qt6-svg-dev libqt6concurrent6
    qt6-translations-l10n
    qt6-qpa-plugins
    libgl-dev fonts-liberation fontconfig locales-all
    xvfb xauth x11-utils xdotool openbox imagemagick desktop-file-utils shared-mime-info
    poppler-utils
    clang libclang-rt-14-dev valgrind
)

sb_missing_packages() {
    local p missing=()
    for p in "${SB_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    echo "${missing[@]}"
}

sb_install_missing() {
    local missing
    missing=$(sb_missing_packages)
    [ -z "$missing" ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "Missing packages; install them as root with:"
            echo "  apt-get install -y $missing"
            exit 1
        fi
    fi
    echo "Installing: $missing"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
