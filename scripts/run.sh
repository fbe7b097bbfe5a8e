#!/usr/bin/env bash
# Installs what is missing, builds Tessivo into build/ and starts it.
# Arguments are passed on: `scripts/run.sh photo.jpg` opens that photo.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "${TESSIVO_JOBS:-$(nproc)}" --target tessivo tessivo-cutout
exec build/bin/tessivo "$@"
