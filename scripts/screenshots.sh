#!/usr/bin/env bash
# Takes the README's pictures of Tessivo under a virtual X display, from the
# bundled sample photos: home, strokes with their cut-out, crop, photomontage
# and the filmstrip.
# Usage: scripts/screenshots.sh [OUT_DIR]   (default docs/screenshots)
# SCALE=2 takes them on a screen of twice the density; LANGUAGE=de in German.
# Needs a build (scripts/run.sh or scripts/test.sh) and the packages xvfb,
# xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-docs/screenshots}
scale=${SCALE:-1}
app=${TESSIVO_BIN:-build/bin/tessivo}
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: sudo apt-get install xvfb xdotool imagemagick" >&2
    exit 1
  fi
done
test -x "$app" || { echo "No $app: build Tessivo first (scripts/run.sh)" >&2; exit 1; }
mkdir -p "$out"

# Layout pixels of the 1400 x 900 screen the positions below were read on.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s }'; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 "$(px 1400)x$(px 900)x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sandbox=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; kill $tessivo 2>/dev/null; rm -rf "$sandbox"' EXIT
export DISPLAY=$display HOME=$sandbox/home XDG_RUNTIME_DIR=$sandbox/run
export QT_SCALE_FACTOR=$scale
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sleep 1

# Waits until the window's picture stops changing: the cut-out has finished.
settle() {
  local before="" now
  for _ in $(seq 1 120); do
    sleep 1
    now=$(import -window root -depth 8 rgb:- | md5sum)
    [ "$now" = "$before" ] && return
    before=$now
  done
}
shot() { import -window root "$out/$1.png"; }
click() { xdotool mousemove "$(px "$1")" "$(px "$2")" click 1; sleep 0.5; }
# A stroke through the given layout points.
stroke() {
  xdotool mousemove "$(px "$1")" "$(px "$2")" mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    xdotool mousemove --sync "$(px "$1")" "$(px "$2")"
    shift 2
  done
  xdotool mouseup 1
  sleep 0.3
}

"$app" >"$sandbox/home.log" 2>&1 &
tessivo=$!
settle
shot home
kill $tessivo; wait $tessivo 2>/dev/null || true

# The samples in a folder of their own, as a user's photos would be.
mkdir -p "$sandbox/Photos"
cp resources/Examples/Photo_1.jpg resources/Examples/Photo_2.jpg "$sandbox/Photos"
"$app" "$sandbox/Photos/Photo_2.jpg" >"$sandbox/editor.log" 2>&1 &
tessivo=$!
settle
shot filmstrip
# Keep: the face and the suit; remove: the flag, the sky and the rocket.
click 105 119
stroke 870 190 875 300 870 420 860 560
stroke 720 470 820 430 960 470 1040 560
stroke 795 145 850 118 905 140
click 105 159
stroke 625 90 630 300 628 590
stroke 640 80 900 78 1130 82
stroke 1120 95 1125 250 1130 380
stroke 1000 90 1000 200
stroke 1035 120 1045 330
stroke 1010 362 1130 362
settle
shot cutout
click 60 36
settle
shot crop
click 75 261
settle
shot montage
