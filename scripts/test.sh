#!/usr/bin/env bash
# Installs what is missing, builds Tessivo with its tests and runs them.
# Usage: scripts/test.sh [BUILD_DIR [CMAKE_OPTION...]]   (BUILD_DIR defaults to build)
# TESSIVO_JOBS caps the parallel compile jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
if [ $# -gt 0 ]; then
  build_dir=$1
  shift
fi

scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" --parallel "${TESSIVO_JOBS:-$(nproc)}"
ctest --test-dir "$build_dir" --output-on-failure
