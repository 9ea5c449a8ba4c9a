#!/usr/bin/env bash
# Makes the files a user downloads, in Release, into dist/: the Windows zip and installer, the
# Debian package, and SHA256SUMS for them. Installs what is missing first. Builds in build/
# and build-windows/, so that packages made after the test command reuse its builds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

jobs=$(nproc)
dist="$root/dist"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The options are the test command's, so that its builds are taken up as they are; only what
# the packages hold is built.
echo "== Linux build in build/"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_SANITIZE=OFF >/dev/null
cmake --build build -j"$jobs" --target package_contents
echo "== Windows build in build-windows/"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_WINDOW=OFF >/dev/null
cmake --build build-windows -j"$jobs" --target package_contents

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
echo "== Packing Log Pellmark $version"
(cd build && cpack -G DEB -B "$work/linux" >/dev/null)
(cd build-windows && cpack -G "ZIP;NSIS" -B "$work/windows" >/dev/null)

mkdir -p "$dist"
files=("logpellmark-$version-win64.zip" "logpellmark-$version-win64-setup.exe"
       "logpellmark_${version}_amd64.deb")
rm -f "$dist"/logpellmark[-_]* "$dist/SHA256SUMS"
mv "$work/windows/${files[0]}" "$work/windows/${files[1]}" "$work/linux/${files[2]}" "$dist/"
(cd "$dist" && sha256sum "${files[@]}" >SHA256SUMS)
(cd "$dist" && ls -l "${files[@]}" SHA256SUMS)
