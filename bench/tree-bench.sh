#!/usr/bin/env bash
# Files per second and MB/s of `kestrin-convert --out-dir` over a whole tree
# (default /usr/include) on 1 and 2 threads, and the peak memory of each.
#
#   bench/tree-bench.sh [PATH/TO/kestrin-convert [TREE]]   (default: build/cli/kestrin-convert)
#   RUNS=20 bench/tree-bench.sh
#
# The pages go to a scratch folder in TMPDIR (on the same disk as /usr/include
# here), removed before each timed run (hyperfine --prepare) and at the end.
# Times are hyperfine means; files and bytes are those the converter took,
# read back from its index; MB are 10^6 bytes. Peak memory is the maximum
# resident set size /usr/bin/time -v reports for one run.
set -euo pipefail

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly CONVERTER="$(realpath "${1:-$ROOT/build/cli/kestrin-convert}")"
readonly TREE="$(realpath "${2:-/usr/include}")"
readonly RUNS="${RUNS:-10}"
readonly PYTHON=/usr/bin/python3

[[ -x $CONVERTER ]] || { echo "tree-bench.sh: $CONVERTER: no such program (build it first)" >&2; exit 2; }
for tool in hyperfine /usr/bin/time "$PYTHON"; do
    command -v "$tool" >/dev/null || { echo "tree-bench.sh: $tool is missing (scripts/install-deps.sh bench)" >&2; exit 2; }
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kestrin-tree-bench.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
out="$scratch/out"

# One run to count what is converted: every page the index links to without
# a note beside it, by the size of its source (the tree is given absolute, so
# a page's path is its source's without the leading "/").
"$CONVERTER" --out-dir "$out" "$TREE" || true
read -r files bytes < <("$PYTHON" - "$out/index.html" <<'EOF'
import html, os, re, sys
pages = re.findall(r'^<li><a href="[^"]*">([^<]*)</a></li>$', open(sys.argv[1], encoding="utf-8").read(), re.M)
print(len(pages), sum(os.path.getsize("/" + html.unescape(page)) for page in pages))
EOF
)

for jobs in 1 2; do
    hyperfine --runs "$RUNS" --warmup 1 --prepare "rm -rf '$out'" --export-json "$scratch/j$jobs.json" \
        --command-name "j$jobs" "'$CONVERTER' -j $jobs --out-dir '$out' '$TREE'" >&2
    rm -rf "$out"
    /usr/bin/time -v "$CONVERTER" -j "$jobs" --out-dir "$out" "$TREE" 2> "$scratch/time$jobs.txt" >/dev/null || true
done

echo
echo "kestrin-convert --out-dir on $TREE: $files files, $bytes bytes"
printf '%-6s %10s %12s %10s %14s\n' threads "mean s" "files/s" "MB/s" "peak RSS MB"
for jobs in 1 2; do
    mean=$("$PYTHON" -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$scratch/j$jobs.json")
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time$jobs.txt")
    "$PYTHON" -c 'import sys
jobs, mean, files, size, peak = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
print(f"{jobs:<6} {mean:10.3f} {files / mean:12.0f} {size / 1e6 / mean:10.1f} {peak / 1024:14.1f}")' \
        "$jobs" "$mean" "$files" "$bytes" "$peak"
done
