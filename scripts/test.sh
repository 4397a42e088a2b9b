#!/usr/bin/env bash
# Installs what is missing, builds everything in Release and runs every test:
# the engine, converter and window tests (the window's under a private Xvfb
# when there is no display) and flat memory on a 1 GB input, then the
# hardening stage: the unit tests again under AddressSanitizer and UBSan, each
# fuzz target for FUZZ_SECONDS (60 by default) and the converter's fault cases.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh" test

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_APP=ON -DKESTRIN_BUILD_TESTS=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# Flat memory on 1 GB, with the release converter: the sanitized one in
# fuzz/ci.sh runs about 6 MB/s and gets a smaller input.
printf '\n== flat memory: 1 GB through the release converter\n'
"$root/fuzz/flat-memory.sh" "$build/cli/kestrin-convert" 1024
"$root/fuzz/flat-memory.sh" "$build/cli/kestrin-convert" 1024 --format paste

"$root/fuzz/ci.sh"
