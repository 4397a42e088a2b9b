#!/usr/bin/env bash
# Our C++ sources in the style of .clang-format, with the clang-format that
# scripts/install-deps.sh installs (its version fixed: another one lays some
# lines out differently).
#
#   scripts/format.sh            reformat every source in place
#   scripts/format.sh --check    list the files that differ and fail if any
#   scripts/format.sh FILE...    reformat just these
#
# Sources are the C++ files git tracks; folders of test inputs opt out with a
# .clang-format of their own (DisableFormat). To format only the lines you
# changed: git clang-format-14 (or your editor's format-on-save).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format-14}
command -v "$clang_format" > /dev/null ||
    { echo "format.sh: $clang_format is not installed (scripts/install-deps.sh test)" >&2; exit 2; }

cd "$root"
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
files=("$@")
[ ${#files[@]} -gt 0 ] || mapfile -t files < <(git ls-files -- '*.h' '*.cpp')

if [ "$check" = 1 ]; then
    # --dry-run warns of each line that would change and fails only when
    # clang-format itself cannot run (a bad .clang-format, a missing file).
    report=$(mktemp)
    trap 'rm -f "$report"' EXIT
    if ! printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" "$clang_format" --dry-run > "$report" 2>&1; then
        cat "$report" >&2
        echo "format.sh: $clang_format failed" >&2
        exit 2
    fi
    unformatted=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' "$report" | sort -u)
    if [ -n "$unformatted" ]; then
        echo "These files differ from .clang-format's style (scripts/format.sh FILE... fixes them):" >&2
        echo "$unformatted" >&2
        exit 1
    fi
    echo "format: ${#files[@]} sources in .clang-format's style"
else
    printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" "$clang_format" -i
fi
