#!/usr/bin/env bash
# Builds the program and starts its window. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLOGPELLMARK_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/logpellmark "$@"
