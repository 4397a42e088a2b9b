#!/usr/bin/env bash
# Renders the classic and the modern lexer side by side in headless Chromium,
# for docs/: the region of libstdc++'s experimental/bits/simd_math.h around
# its digit separator (line 1123) and docs/samples/raw-strings.cpp.
#   scripts/lexer-screenshots.sh   # writes docs/lexers-simd-math.png and docs/lexers-raw-strings.png
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
simd=$(ls /usr/include/c++/*/experimental/bits/simd_math.h | sort -V | tail -n 1)
[ -f "$simd" ] || { echo "lexer-screenshots.sh: simd_math.h is missing (apt-get install libstdc++-12-dev)" >&2; exit 2; }
[ -x /usr/bin/chromium ] || { echo "lexer-screenshots.sh: /usr/bin/chromium is missing (apt-get install chromium)" >&2; exit 2; }
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_APP=OFF > /dev/null
cmake --build "$build" --target kestrin-convert > /dev/null
convert=$build/cli/kestrin-convert

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sed -n 1110,1150p "$simd" > "$scratch/simd_math.h"

# side_by_side SOURCE TITLE HEIGHT PNG
side_by_side() {
    local source=$1 title=$2 height=$3 png=$4
    {
        echo "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
        echo "body{margin:12px;font-family:sans-serif;background:#fff} td{vertical-align:top;padding:0 10px}"
        echo "h2{font-size:15px;margin:4px 0} pre{font-size:12px;margin:0}</style></head><body>"
        echo "<h1 style=\"font-size:16px\">$title</h1><table><tr>"
        echo "<td><h2>--lexer classic</h2>"
        "$convert" --format inline --fragment "$source"
        echo "</td><td><h2>--lexer modern --tab-width 8</h2>"
        "$convert" --lexer modern --tab-width 8 --format inline --fragment "$source"
        echo "</td></tr></table></body></html>"
    } > "$scratch/page.html"
    /usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$scratch/profile" --hide-scrollbars --window-size=1500,"$height" \
        --screenshot="$png" "file://$scratch/page.html" 2> /dev/null
    echo "wrote $png"
}

side_by_side "$scratch/simd_math.h" "libstdc++ experimental/bits/simd_math.h, lines 1110-1150" 820 "$root/docs/lexers-simd-math.png"
side_by_side "$root/docs/samples/raw-strings.cpp" "docs/samples/raw-strings.cpp" 380 "$root/docs/lexers-raw-strings.png"
