#!/bin/sh
# Times Convert in the real window on a 1 MiB C source made of the system's
# headers: from the click until the HTML source view holds the result and
# the preview has loaded and laid it out. Runs under Xvfb when there is no
# display.
#
#   app/tools/measure-convert.sh [BUILD_DIR] [RUNS] [FORMAT] [OTHER_BUILD_DIR]
#
# FORMAT is one of the settings page's formats (font, inline, classes);
# without it, the default (give "" for the default and another build).
# With OTHER_BUILD_DIR, the two builds take turns, three windows each of RUNS
# runs, on the same corpus: a before and after measured in one run on a
# loaded machine.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-app}
runs=${2:-5}
format=${3:-}
other=${4:-}
for dir in "$build" $other; do
  [ -x "$dir/app/tools/kestrin-convert-timing" ] || { echo "$dir/app/tools/kestrin-convert-timing is missing: build the project first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The headers in a fixed order, cut at the last line end within 1 MiB.
find /usr/include -maxdepth 1 -name '*.h' -type f | LC_ALL=C sort | xargs cat 2>/dev/null | head -c 1048576 >"$work/raw.c"
sed '$d' "$work/raw.c" >"$work/source.c"
printf 'corpus: %s bytes, %s lines, %s tabs\n' "$(wc -c <"$work/source.c")" "$(wc -l <"$work/source.c")" \
  "$(tr -cd '\t' <"$work/source.c" | wc -c)"

[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
# Not exec: the trap removes the corpus afterwards.
if [ -z "$other" ]; then
  sh "$here/../../tests/app/run-headless.sh" "$build/app/tools/kestrin-convert-timing" "$work/source.c" "$runs" ${format:+"$format"}
  exit
fi
for round in 1 2 3; do
  for dir in "$build" "$other"; do
    echo "round $round, $dir:"
    sh "$here/../../tests/app/run-headless.sh" "$dir/app/tools/kestrin-convert-timing" "$work/source.c" "$runs" ${format:+"$format"} |
      grep '^median'
  done
done
