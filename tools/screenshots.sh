#!/usr/bin/env bash
# Starts the program under a virtual display and saves a screenshot of each
# tab: out/screens/tab0.png .. tab3.png. Needs xvfb, xdotool and imagemagick
# (tools/setup-deps.sh xvfb xauth xdotool imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/ui/quendle}
out=out/screens
mkdir -p "$out"
export DISPLAY=:93
Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
"$binary" &
app=$!
sleep 2
window=$(xdotool search --sync --name "Логический калькулятор" | head -1)
# Without a window manager the window only takes keys after a click into it.
xdotool mousemove --window "$window" 300 20 click 1
sleep 0.5
for tab in 0 1 2 3; do
  /usr/bin/import -window root "$out/tab$tab.png"
  xdotool key --window "$window" ctrl+Tab
  sleep 0.7
done
echo "saved to $out"
