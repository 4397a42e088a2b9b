#!/bin/sh
# Starts the window under Xvfb (or on the display there is), drops the sample
# source on it, converts it and saves a screenshot once the preview shows the
# result.
#
#   app/tools/take-screenshot.sh [BUILD_DIR] [OUTPUT.png]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-app}
output=${2:-$here/../../docs/screenshot.png}
tool=$build/app/tools/kestrin-screenshot
[ -x "$tool" ] || { echo "$tool is missing: build the project first" >&2; exit 1; }

[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$(dirname "$output")"
sh "$here/../../tests/app/run-headless.sh" "$tool" "$here/sample.c" "$output"
echo "saved $output"
