#!/usr/bin/env bash
# The paste harness in one command: installs the editors from npm into
# tests/paste/harness/node_modules (never committed) and LibreOffice Writer
# from Debian when missing, builds kestrin-convert, and prints the table of
# every flavour pasted into every editor.
#   tests/paste/run-harness.sh [BUILD_DIR] [-- HARNESS-OPTION...]
# e.g. tests/paste/run-harness.sh build -- --themes classic --screenshots /tmp/shots
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${1:-build}"
[ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
case "$build" in /*) ;; *) build="$repo/$build" ;; esac

"$repo/scripts/install-deps.sh" test paste

if [ ! -d "$here/harness/node_modules" ] || [ "$here/harness/package.json" -nt "$here/harness/node_modules" ]; then
  echo "Installing the editors into $here/harness/node_modules"
  (cd "$here/harness" && npm install --no-audit --no-fund --ignore-scripts --no-package-lock)
  touch "$here/harness/node_modules"
fi
bundle="$here/harness/node_modules/.kestrin/tiptap.js"
if [ ! -f "$bundle" ] || [ "$here/harness/tiptap-entry.js" -nt "$bundle" ]; then
  (cd "$here/harness" && node_modules/.bin/esbuild tiptap-entry.js --bundle --format=iife --log-level=warning \
     --outfile="$bundle")
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build "$build" -j2 --target kestrin-convert

KESTRIN_CONVERT="$build/cli/kestrin-convert" exec /usr/bin/python3 "$here/harness.py" "$@"
