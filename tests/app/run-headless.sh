#!/bin/sh
# Runs a GUI test on the display there is, or on a private Xvfb server when
# there is none (CI, a terminal over ssh).
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "no display, and xvfb-run is missing (Debian: apt-get install xvfb xauth)" >&2
  exit 1
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
