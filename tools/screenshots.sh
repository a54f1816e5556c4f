#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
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
# Back on the diagram: type, make an error, drag a circle.
shot() { sleep 0.7; /usr/bin/import -window root "$out/$1.png"; }
menu=21  # the menu bar above the client area
xdotool mousemove --window "$window" 400 $((40 + menu)) click 1
xdotool key --window "$window" End
xdotool type --window "$window" " | d"
shot typed
xdotool type --window "$window" " = e = f"
shot error
xdotool key --window "$window" BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
# Circle a of four sits left of the centre; drag it further left and down.
x=$((8 + 279 - 60)); y=$((103 + menu + 189))
xdotool mousemove --window "$window" $x $y
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- -8 5; sleep 0.05; done
shot dragging
xdotool mouseup 1
shot dragged
echo "saved to $out"
