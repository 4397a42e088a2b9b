#!/usr/bin/env bash
# Measures how well the semantic lexer's kinds of names agree with clang's
# cursors on Kestrin's own sources (engine/ and cli/), parsed with the build's
# compile_commands.json: tests/judge/semantic_judge.py on every file. Prints
# the share of identifiers shown in their kind, per kind, what is counted
# apart and why, and every disagreement.
#
# Usage: scripts/semantic-agreement.sh [--jobs N] [PATH...]
#   --jobs N   files judged at once (default: the number of processors)
#   PATH...    what to judge instead of engine/ and cli/
# Builds what it needs in BUILD_DIR (default build/) first. Exit status 0 when
# at least 99.5% of the identifiers agree, 1 when fewer do, 2 when it could
# not measure.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)
paths=()
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) [ $# -ge 2 ] || { echo "semantic-agreement.sh: --jobs needs a number" >&2; exit 2; }; jobs=$2; shift 2 ;;
        -*) echo "semantic-agreement.sh: unknown option '$1' (see the comment at the top of the script)" >&2; exit 2 ;;
        *) paths+=("$1"); shift ;;
    esac
done
[ ${#paths[@]} -gt 0 ] || paths=("$root/engine" "$root/cli")

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_APP=OFF > /dev/null
cmake --build "$build" --target semantic_names > /dev/null
[ -f "$build/compile_commands.json" ] || { echo "semantic-agreement.sh: $build/compile_commands.json is missing" >&2; exit 2; }

exec python3 "$root/tests/judge/semantic_judge.py" --names-tool "$build/tests/semantic/semantic_names" \
    --compile-commands "$build" --min-agreement 99.5 --jobs "$jobs" "${paths[@]}"
