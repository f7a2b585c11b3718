#!/usr/bin/env bash
# SPDX-License-Identifier: AGPL-3.0-or-later
# Takes the README's screenshot again: the main window with the chart of the default birth,
# drawn on a virtual X display, saved as docs/screenshot.png.
#   tools/screenshot.sh             build with the release preset, then shoot
#   tools/screenshot.sh PROGRAM     shoot the given zorvane program
# Needs xvfb-run, xdotool and ImageMagick's import (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "screenshot: $*" >&2; exit 1; }

if [[ "${1:-}" == "--under-x" ]]; then
  program=$2 shot=$3
  # On the X server even where the caller's session is Wayland.
  QT_QPA_PLATFORM=xcb "$program" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  wid=$(timeout 20 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Zorvane [0-9.]+$' | head -n 1) ||
    fail "the main window did not come up"
  # The start-up panel lies over the window for six seconds: wait until it has gone, so
  # that the main window is the program's only window on the screen.
  for _ in $(seq 60); do
    [[ $(xdotool search --all --onlyvisible --pid "$pid" --name '' | wc -l) -eq 1 ]] && break
    sleep 0.25
  done
  [[ $(xdotool search --all --onlyvisible --pid "$pid" --name '' | wc -l) -eq 1 ]] ||
    fail "the start-up panel was still up after 15 s"
  # Calculate, by its access key, as a user at the keyboard would.
  xdotool windowfocus --sync "$wid" key --clearmodifiers alt+c
  # Move the pointer off the window, so that no button is shown hovered.
  xdotool mousemove 1200 1000
  sleep 1.5
  import -window "$wid" "$shot"
  exit 0
fi

if (($# == 0)); then
  cmake --preset release
  cmake --build --preset release --target zorvane
  program=build/release/window/zorvane
else
  program=$1
fi
[[ -x $program ]] || fail "$program is not a program"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

mkdir -p docs
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --under-x "$program" "$tmp/shot.png" || fail "no shot taken"
# Strip the time stamps ImageMagick writes, so that a shot of an unchanged window is unchanged.
convert "$tmp/shot.png" -strip docs/screenshot.png
identify docs/screenshot.png
