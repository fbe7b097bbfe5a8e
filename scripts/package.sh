#!/usr/bin/env bash
# Builds the Debian package tessivo_<version>_amd64.deb into BUILD_DIR/package.
# Usage: scripts/package.sh [BUILD_DIR]   (BUILD_DIR defaults to build-package)
# A BUILD_DIR that is already configured (such as the test build) is reused as
# it is; a new one is configured as a Release build without tests. The package
# is stripped either way. TESSIVO_JOBS caps the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-package}

scripts/install-deps.sh
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSIVO_BUILD_TESTS=OFF -DTESSIVO_BUILD_BENCH=OFF
fi
cmake --build "$build_dir" --parallel "${TESSIVO_JOBS:-$(nproc)}"
(cd "$build_dir" && cpack --config CPackConfig.cmake -B package)
ls "$build_dir"/package/tessivo_*_amd64.deb
