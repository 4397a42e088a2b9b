#!/usr/bin/env bash
# Builds the web page and opens it in the desktop's browser; without a
# display, says where the page is.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" web
"$root/scripts/build-web.sh"
page=${BUILD_WEB_DIR:-$root/build-web}/site/index.html
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open > /dev/null; then
    xdg-open "$page"
else
    echo "No display: open $page in a browser, or serve $(dirname "$page") from any static host."
fi
