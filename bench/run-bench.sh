#!/usr/bin/env bash
# Throughput and peak memory of kestrin-convert beside general highlighters and
# beside `tr` and `cat` as the floor, all measured in this one run.
#
#   bench/run-bench.sh             # the comparison table
#   RUNS=20 bench/run-bench.sh     # more timed runs for the fast commands
#   bench/run-bench.sh --stages    # then also the engine's stages (Google Benchmark)
#   KESTRIN_BASELINE=PATH/TO/kestrin-convert bench/run-bench.sh
#                                  # each converter row beside another build's
#
# The corpus is the C headers under /usr/include, sorted by path and joined,
# cut to 60,000,000 bytes (bench/corpus/, git-ignored). The slow highlighters
# are timed on the corpus's first 1,000,000 bytes and scaled up. Times are
# hyperfine medians; peak memory is the maximum resident set size that
# /usr/bin/time -v reports for one run. Installs what is missing (apt-get, as
# root) and builds kestrin-convert in Release.
set -euo pipefail

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD="${KESTRIN_BENCH_BUILD:-$ROOT/build-bench}"
readonly CORPUS_DIR="$ROOT/bench/corpus"
readonly CORPUS="$CORPUS_DIR/usr-include-60MB.c"
readonly SLICE="$CORPUS_DIR/usr-include-1MB.c"
readonly CORPUS_BYTES=60000000
readonly SLICE_BYTES=1000000
readonly RUNS="${RUNS:-10}"
readonly SLOW_RUNS="${SLOW_RUNS:-3}"
readonly PYTHON=/usr/bin/python3  # Debian's, which python3-pygments brings
# Resolved here, before the run moves to its scratch folder.
readonly BASELINE="${KESTRIN_BASELINE:+$(realpath -e "$KESTRIN_BASELINE")}"

STAGES=OFF
case "${1:-}" in
    "") ;;
    --stages) STAGES=ON ;;
    *) echo "usage: $0 [--stages]" >&2; exit 2 ;;
esac
readonly STAGES

# --- tools -----------------------------------------------------------------

install_missing() {
    local -a wanted=()
    local entry
    # "command-or-path:package"
    for entry in hyperfine:hyperfine /usr/bin/time:time highlight:highlight \
                 source-highlight:source-highlight /usr/bin/pygmentize:python3-pygments \
                 cmake:cmake g++:g++ ninja:ninja-build tr:coreutils; do
        command -v "${entry%%:*}" >/dev/null 2>&1 || wanted+=("${entry##*:}")
    done
    if [[ $STAGES == ON && ! -e /usr/include/benchmark/benchmark.h ]]; then
        wanted+=(libbenchmark-dev)
    fi
    if ((${#wanted[@]})); then
        echo "Installing: ${wanted[*]}" >&2
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${wanted[@]}" >&2
    fi
}

build_converter() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKESTRIN_BUILD_APP=OFF -DKESTRIN_BUILD_TESTS=OFF -DKESTRIN_BUILD_BENCH="$STAGES" >/dev/null
    cmake --build "$BUILD" --target kestrin-convert >/dev/null
    if [[ $STAGES == ON ]]; then cmake --build "$BUILD" --target kestrin_engine_bench >/dev/null; fi
}

# --- corpus ----------------------------------------------------------------

make_corpus() {
    mkdir -p "$CORPUS_DIR"
    "$PYTHON" - "$CORPUS" "$CORPUS_BYTES" "$SLICE" "$SLICE_BYTES" <<'EOF'
import os, sys
corpus, size, slice_path, slice_size = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
headers = sorted(
    (os.path.join(folder, name).encode()
     for folder, _, names in os.walk("/usr/include") for name in names if name.endswith(".h")),
)
headers = [h for h in headers if os.path.isfile(h) and not os.path.islink(h)]
if not headers:
    sys.exit("no C headers under /usr/include")
written = 0
with open(corpus, "wb") as out:
    while written < size:  # a small /usr/include is used again from the start
        for path in headers:
            with open(path, "rb") as header:
                chunk = header.read(size - written)
            out.write(chunk)
            written += len(chunk)
            if written == size:
                break
with open(corpus, "rb") as source, open(slice_path, "wb") as out:
    out.write(source.read(slice_size))
EOF
}

# --- measuring -------------------------------------------------------------

# time_seconds RUNS COMMAND: hyperfine's median wall time for COMMAND and its
# mean CPU time (user + system), which a busy machine disturbs less.
time_seconds() {
    local runs="$1" command="$2" json log
    json="$(mktemp)"
    log="$(mktemp)"
    # hyperfine's advice about outliers would break up the table; keep its
    # output for when it fails.
    if ! hyperfine --style none --warmup 2 --runs "$runs" --export-json "$json" "$command" >"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
    "$PYTHON" -c 'import json, sys; r = json.load(open(sys.argv[1]))["results"][0]; print(r["median"], r["user"] + r["system"])' "$json"
    rm -f "$json" "$log"
}

# peak_kilobytes FEED COMMAND: the maximum resident set size, in KiB, of one
# run of COMMAND alone, reading from the pipeline FEED (which ends in "|") if
# one is given.
peak_kilobytes() {
    local feed="$1" command="$2" report
    report="$(mktemp)"
    sh -c "$feed /usr/bin/time -f %M -o '$report' $command > /dev/null"
    tail -n 1 "$report"
    rm -f "$report"
}

# --- main ------------------------------------------------------------------

install_missing
build_converter
make_corpus

# highlight writes its style sheet into the working directory: keep that out of the tree.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

readonly KESTRIN="$BUILD/cli/kestrin-convert"
# Rows: label | input file | its size | timed runs | command reading standard input.
# The converter has a row for its defaults and one for each other lexer and
# each other format it lists. KESTRIN_BASELINE=PATH/TO/kestrin-convert adds
# the same rows for another build (an older commit, say), each timed just
# before its twin in the same run, for the lexers and formats that build has.
mapfile -t LEXERS < <("$KESTRIN" --list-lexers | awk '{ print $1 }')
mapfile -t FORMATS < <("$KESTRIN" --list-formats | awk '{ print $1 }')
VARIANTS=("")
for lexer in "${LEXERS[@]:1}"; do VARIANTS+=("--lexer $lexer"); done
for format in "${FORMATS[@]:1}"; do VARIANTS+=("--format $format"); done
readonly VARIANTS
ROWS=()
for variant in "${VARIANTS[@]}"; do
    if [[ -n $BASELINE ]] && printf 'int i;\n' | sh -c "'$BASELINE' $variant" >/dev/null 2>&1; then
        ROWS+=("baseline${variant:+ $variant}|$CORPUS|$CORPUS_BYTES|$RUNS|'$BASELINE' $variant")
    fi
    if [[ -z $variant ]]; then label=kestrin-convert; else label="kestrin $variant"; fi
    ROWS+=("$label|$CORPUS|$CORPUS_BYTES|$RUNS|'$KESTRIN' $variant")
done
ROWS+=(
    "tr a b|$CORPUS|$CORPUS_BYTES|$RUNS|tr a b"
    "cat|$CORPUS|$CORPUS_BYTES|$RUNS|cat"
    "highlight|$SLICE|$SLICE_BYTES|$SLOW_RUNS|highlight --syntax=c --out-format=html"
    "source-highlight|$SLICE|$SLICE_BYTES|$SLOW_RUNS|source-highlight --src-lang=c --out-format=html"
    "pygmentize|$SLICE|$SLICE_BYTES|$SLOW_RUNS|/usr/bin/pygmentize -l c -f html"
)
readonly ROWS

echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "Corpus:  $CORPUS_BYTES bytes of /usr/include/**/*.h, sha256 $(sha256sum "$CORPUS" | cut -c1-16); slice: its first $SLICE_BYTES bytes"
echo "Times:   hyperfine medians, $RUNS runs on the corpus, $SLOW_RUNS on the slice (scaled x$((CORPUS_BYTES / SLICE_BYTES)))"
echo "Memory:  peak RSS of one run on the row's own input"
echo "Output:  bytes written per input byte"
echo
printf '%-26s %6s %10s %12s %12s %10s %8s %7s\n' "command" "input" "median s" "s per 60 MB" "CPU s/60 MB" "MB/s" \
    "peak MB" "out/in"
printf '%-26s %6s %10s %12s %12s %10s %8s %7s\n' "--------------------------" "------" "----------" "------------" \
    "------------" "----------" "--------" "-------"

declare -A per60 cpu60 peak
for row in "${ROWS[@]}"; do
    IFS='|' read -r label input bytes runs command <<<"$row"
    read -r seconds cpu_seconds <<<"$(time_seconds "$runs" "$command < '$input' > /dev/null")"
    peak[$label]="$(peak_kilobytes "" "$command < '$input'")"
    written="$(sh -c "$command < '$input'" | wc -c)"
    per60[$label]="$("$PYTHON" -c "print(repr($seconds * $CORPUS_BYTES / $bytes))")"
    cpu60[$label]="$("$PYTHON" -c "print(repr($cpu_seconds * $CORPUS_BYTES / $bytes))")"
    "$PYTHON" - "$label" "$bytes" "$seconds" "${per60[$label]}" "${cpu60[$label]}" "${peak[$label]}" "$written" <<'EOF'
import sys
label, size = sys.argv[1], int(sys.argv[2])
seconds, per60, cpu60, kib, written = map(float, sys.argv[3:])
print(f"{label:<26} {size / 1e6:>3.0f} MB {seconds:>10.4f} {per60:>12.3f} {cpu60:>12.3f} "
      f"{size / 1e6 / seconds:>10.1f} {kib / 1024:>8.1f} {written / size:>7.2f}")
EOF
done

# Peak memory must not grow with the input: a stream far larger than the
# corpus, and single tokens far longer than any buffer.
echo
readonly -a PROBE_LABELS=("960 MB stream (the corpus 16 times)" "960 MB stream, --format paste" "200 MB identifier" "200 MB unclosed string literal"
    "200 MB raw string (modern)" "200 MB line of ' (modern)" "200 MB block comment (modern)")
readonly -a PROBE_FEEDS=(
    "for i in \$(seq 16); do cat '$CORPUS'; done"
    "for i in \$(seq 16); do cat '$CORPUS'; done"
    "head -c 200000000 /dev/zero | tr '\\0' x"
    "{ printf '\"'; head -c 200000000 /dev/zero | tr '\\0' x; }"
    "{ printf 'R\"d('; head -c 200000000 /dev/zero | tr '\\0' ')'; printf ')d\"'; }"
    "head -c 200000000 /dev/zero | tr '\\0' \"'\""
    "{ printf '/*'; head -c 200000000 /dev/zero | tr '\\0' '*'; printf '/'; }"
)
readonly -a PROBE_OPTIONS=("" "--format paste" "" "" "--lexer modern" "--lexer modern" "--lexer modern")
largest="${peak[kestrin-convert]}"
for i in "${!PROBE_FEEDS[@]}"; do
    label="${PROBE_LABELS[i]}"
    kilobytes="$(peak_kilobytes "${PROBE_FEEDS[i]} |" "'$KESTRIN' ${PROBE_OPTIONS[i]}")"
    ((kilobytes > largest)) && largest="$kilobytes"
    printf 'kestrin-convert peak RSS on a %-36s %6.1f MB\n' "$label:" "$("$PYTHON" -c "print($kilobytes / 1024)")"
done

echo
"$PYTHON" - "${per60[kestrin-convert]}" "${per60[tr a b]}" "${per60[cat]}" "$largest" "$CORPUS_BYTES" \
    "${cpu60[kestrin-convert]}" "${cpu60[tr a b]}" <<'EOF'
import sys
kestrin, tr, cat, kib, size, kestrin_cpu, tr_cpu = map(float, sys.argv[1:])
rate = size / 1e6 / kestrin
def verdict(ok): return "met" if ok else "NOT met"
print(f"kestrin-convert time / tr time:  {kestrin / tr:.2f}x  (target at most 4x, aim 3x: {verdict(kestrin / tr <= 4)}); "
      f"CPU time {kestrin_cpu / tr_cpu:.2f}x")
print(f"kestrin-convert time / cat time: {kestrin / cat:.2f}x")
print(f"kestrin-convert throughput:      {rate:.1f} MB/s (target at least 500 MB/s: {verdict(rate >= 500)})")
print(f"kestrin-convert largest peak:    {kib / 1024:.1f} MB (target under 16 MB: {verdict(kib < 16 * 1024)})")
EOF

if [[ -n $BASELINE ]]; then
    echo
    echo "Against the baseline (time and CPU time of this build / the baseline's; above 1 is slower):"
    for variant in "${VARIANTS[@]}"; do
        if [[ -z $variant ]]; then label=kestrin-convert; else label="kestrin $variant"; fi
        base="baseline${variant:+ $variant}"
        if [[ -z ${per60[$base]:-} ]]; then
            printf '  %-26s (the baseline has no %s)\n' "$label" "${variant#--}"
            continue
        fi
        "$PYTHON" -c 'import sys; l, t, bt, c, bc = sys.argv[1], *map(float, sys.argv[2:]); print(f"  {l:<26} {t / bt:.3f}x  CPU {c / bc:.3f}x")' \
            "$label" "${per60[$label]}" "${per60[$base]}" "${cpu60[$label]}" "${cpu60[$base]}"
    done
fi

if [[ $STAGES == ON ]]; then
    echo
    echo "Engine stages on the corpus's first 16 MB, in memory:"
    "$BUILD/bench/kestrin_engine_bench" --benchmark_min_time=1
fi
