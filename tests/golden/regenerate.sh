#!/usr/bin/env bash
# Rewrites every expected file under tests/golden/ (tests/golden/*.html for the
# default lexer, tests/golden/LEXER/*.html for the others) from its source with
# the current engine.
# Review the result with `git diff tests/golden` before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target engine_tests -j"$(nproc)" >/dev/null
KESTRIN_REGENERATE_GOLDEN=1 "$build/tests/engine/engine_tests" --gtest_filter='Golden.*' >/dev/null
git -C "$root" status --short -- tests/golden
