#!/bin/sh
# Keeps what the window writes (the source and result temporary files and the
# HTML view's text) for every lexer and format the settings page offers, on a
# few samples, so that two builds can be compared byte for byte:
#
#   app/tools/window-outputs.sh BUILD_DIR OUTPUT_DIR [SAMPLE...]
#   app/tools/window-outputs.sh build-before /tmp/before && app/tools/window-outputs.sh build /tmp/after \
#     && diff -r /tmp/before /tmp/after && echo identical
#
# Runs under Xvfb when there is no display.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR OUTPUT_DIR [SAMPLE...]" >&2; exit 2; }
build=$1
output=$2
shift 2
# Tabs and CR LF, CP949, every kind clang names, a long file with many colours.
[ $# -gt 0 ] || set -- "$here/sample.c" "$here/many-colours.c" "$root/tests/golden/crlf-tabs.c" \
  "$root/tests/golden/korean-cp949.c" "$root/tests/golden/modern/today.cpp" \
  "$root/tests/semantic/samples/every-kind.cpp"
tool=$build/app/tools/kestrin-window-outputs
[ -x "$tool" ] || { echo "$tool is missing: build the project first" >&2; exit 1; }
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
sh "$root/tests/app/run-headless.sh" "$tool" "$output" "$@"
