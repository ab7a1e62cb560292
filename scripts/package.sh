#!/usr/bin/env bash
# Builds the Debian package and prints its full path:
#   scripts/package.sh [BUILD_DIR]
# BUILD_DIR (default build/package) is configured as a Release build without the tests
# when it is new; an existing build folder is packaged as it is configured.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package

build=${1:-build/package}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null
log=$(cpack --config "$build/CPackConfig.cmake" -B "$build/deb" 2>&1) || { echo "$log" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/deb/corrige-detalhes_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "package: $deb was not made" >&2; exit 1; }
realpath "$deb"
