#!/usr/bin/env bash
# Builds Zorvane with the release preset and starts it. Without a display it starts the
# window on Qt's VNC platform instead, for a VNC viewer to look at.
#   tools/run.sh            build and run
#   VNC_PORT=5901 tools/run.sh   another port for the headless case (default 5900)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release
cmake --build --preset release
program=build/release/window/zorvane

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program" "$@"
fi

port="${VNC_PORT:-5900}"
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): showing the window over VNC instead."
# Qt 6.4's VNC platform takes size, depth and port, but no address: it listens on every
# network interface, so keep the port behind a firewall or an SSH tunnel.
echo "Point a VNC viewer at 127.0.0.1::${port} (port ${port} on this machine); Ctrl+C ends."
exec "$program" -platform "vnc:size=800x600:port=${port}" "$@"
