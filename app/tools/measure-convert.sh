#!/bin/sh
# Times Convert in the real window on a 1 MiB C source made of the system's
# headers: from the click until the HTML source view holds the result and
# the preview has loaded and laid it out. Runs under Xvfb when there is no
# display.
#
#   app/tools/measure-convert.sh [BUILD_DIR] [RUNS] [FORMAT]
#
# FORMAT is one of the settings page's formats (font, inline, classes);
# without it, the default.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-app}
runs=${2:-5}
format=${3:-}
tool=$build/app/tools/kestrin-convert-timing
[ -x "$tool" ] || { echo "$tool is missing: build the project first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The headers in a fixed order, cut at the last line end within 1 MiB.
find /usr/include -maxdepth 1 -name '*.h' -type f | LC_ALL=C sort | xargs cat 2>/dev/null | head -c 1048576 >"$work/raw.c"
sed '$d' "$work/raw.c" >"$work/source.c"
printf 'corpus: %s bytes, %s lines, %s tabs\n' "$(wc -c <"$work/source.c")" "$(wc -l <"$work/source.c")" \
  "$(tr -cd '\t' <"$work/source.c" | wc -c)"

[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# Not exec: the trap removes the corpus afterwards.
sh "$here/../../tests/app/run-headless.sh" "$tool" "$work/source.c" "$runs" ${format:+"$format"}
