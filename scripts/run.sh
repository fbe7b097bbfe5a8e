#!/usr/bin/env bash
# Installs what is missing, builds Tessivo into build/ and cuts the cat out of
# the bundled sample photo. The editing window will replace the last step.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "${TESSIVO_JOBS:-$(nproc)}" --target tessivo-cutout

out="${TMPDIR:-/tmp}/Photo_1_Tessivo.png"
build/app/tessivo-cutout resources/Examples/Photo_1.jpg resources/Examples/Photo_1_marks.png -o "$out"
echo "Cut-out written to $out"
