#!/usr/bin/env bash
# Installs what is missing, builds the desktop window in Release and starts it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh" app

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_APP=ON -DKESTRIN_BUILD_TESTS=ON
cmake --build "$build" -j "$(nproc)" --target kestrin

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
Kestrin is built, but there is no display to show its window on.
Start it from a desktop session, connect with `ssh -X`, or give it a virtual
display: `apt-get install xvfb` and run `xvfb-run -a scripts/run-app.sh`.
MSG
  exit 1
fi

# The preview's browser engine refuses to start as root with its sandbox on.
if [ "$(id -u)" -eq 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$build/app/kestrin" "$@"
