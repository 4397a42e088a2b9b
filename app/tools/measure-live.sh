#!/bin/sh
# Measures convert while typing on sources of growing size made of the
# system's headers: after one key typed at the end, when the HTML source view
# and the preview show the result, and the longest time the window could not
# take a key meanwhile. Runs under Xvfb when there is no display.
#
#   app/tools/measure-live.sh [BUILD_DIR] [SIZES_KIB] [FORMAT]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-app}
sizes=${2:-256,512,1024,2048,4096,8192}
format=${3:-}
tool=$build/app/tools/kestrin-live-timing
[ -x "$tool" ] || { echo "$tool is missing: build the project first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The headers in a fixed order, enough for the largest size.
largest=$(echo "$sizes" | tr ',' '\n' | sort -n | tail -1)
find /usr/include -name '*.h' -type f | LC_ALL=C sort | xargs cat 2>/dev/null | head -c $((largest * 1024 + 65536)) \
  | iconv -f utf-8 -t utf-8 -c >"$work/source.c"

[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
sh "$here/../../tests/app/run-headless.sh" "$tool" "$work/source.c" "$sizes" ${format:+"$format"}
