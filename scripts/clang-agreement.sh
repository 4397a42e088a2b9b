#!/usr/bin/env bash
# Measures how well kestrin-convert's colours agree with clang 16's reading of
# real headers: every file of libstdc++ (/usr/include/c++) and of the Qt 6
# headers, judged in parallel by tests/judge/clang_judge.py. Prints the share
# of clang's tokens coloured as their kind per tree and overall, what is counted
# apart and why, and the most frequent disagreements.
#
# Usage: scripts/clang-agreement.sh [--jobs N] [--top N] [-- CONVERTER-OPTION...]
#   --jobs N   files judged at once (default: the number of processors)
#   --top N    how many groups of disagreements to list (default 25)
#   -- ...     options handed to kestrin-convert, e.g. -- --lexer modern
# Builds kestrin-convert in BUILD_DIR (default build/) first. Exit status 0 when
# the figures were printed, whatever they are; otherwise the judge's.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)
top=25
converter_options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) [ $# -ge 2 ] || { echo "clang-agreement.sh: --jobs needs a number" >&2; exit 2; }; jobs=$2; shift 2 ;;
        --top) [ $# -ge 2 ] || { echo "clang-agreement.sh: --top needs a number" >&2; exit 2; }; top=$2; shift 2 ;;
        --) shift; converter_options=("$@"); break ;;
        *) echo "clang-agreement.sh: unknown argument '$1' (see the comment at the top of the script)" >&2; exit 2 ;;
    esac
done

trees=(/usr/include/c++ /usr/include/x86_64-linux-gnu/qt6)
for tree in "${trees[@]}"; do
    [ -d "$tree" ] || { echo "clang-agreement.sh: $tree is missing (scripts/install-deps.sh test installs it)" >&2; exit 2; }
done

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_APP=OFF > /dev/null
cmake --build "$build" --target kestrin-convert > /dev/null

status=0
python3 "$root/tests/judge/clang_judge.py" --converter "$build/cli/kestrin-convert" --jobs "$jobs" --top "$top" \
    "${trees[@]}" -- "${converter_options[@]}" || status=$?
# 1 only says that some tokens disagree, which is what this script measures.
[ "$status" -eq 1 ] && status=0
exit "$status"
