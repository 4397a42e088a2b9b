#!/usr/bin/env bash
# Builds the web page into build-web/site/ (BUILD_WEB_DIR to move it): the
# engine compiled to WebAssembly with Debian's emscripten, through the same
# compiler cache as the native builds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_WEB_DIR:-$root/build-web}
# shellcheck source=compiler-cache.sh
source "$root/scripts/compiler-cache.sh"
# Debian's emscripten runs its JavaScript tools with node and finds their
# packages (acorn) where Debian puts them, which a node from elsewhere does not look.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S "$root" -B "$build" -G Ninja "${compiler_launcher[@]}" -DCMAKE_BUILD_TYPE=Release > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" --target site -j "${JOBS:-2}"
echo "The page: $build/site/index.html"
