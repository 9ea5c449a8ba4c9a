# Sourced by the build scripts: installs the Debian packages a build needs when any is missing.
# Usage: ensure_packages NAME...

ensure_packages() {
    local missing=()
    local name
    for name in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$name")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What every build of the program needs.
BUILD_PACKAGES=(g++ cmake make libcli11-dev qt6-base-dev libgl-dev fonts-liberation)
# What the tests need on top: GoogleTest, readers of the extract's other formats (xmllint for
# GPX and KML, gpsbabel to read their tracks back, python3's csv module for CSV, fastkml for
# KML), and the zone data the time zones are read from.
TEST_PACKAGES=(libgtest-dev libxml2-utils gpsbabel python3 python3-fastkml tzdata)
# What making the packages needs on top (scripts/package.sh): the manual pages, the Windows
# build, the installer, and the Debian package's dependencies.
PACKAGE_PACKAGES=(help2man mingw-w64 nsis dpkg-dev file)
# What checking the packages needs on top (scripts/test-packages.sh).
PACKAGE_TEST_PACKAGES=(lintian desktop-file-utils appstream p7zip-full unzip man-db bash-completion
                       wine wine64 fonts-wine xvfb xauth x11-utils imagemagick xdotool
                       python3-xlib)
