#!/usr/bin/env bash
# A long fuzzing run outside CI, then its figures: for each target the
# executions, the coverage the fuzzer saw (edges, features), the corpus, any
# crash, and the line coverage of the engine (and of the command-line reader)
# that the corpus reaches, measured by replaying it through a coverage build.
#
#   fuzz/longrun.sh [TARGET...]    (default: every target of fuzz/targets.sh)
#   FUZZ_SECONDS=3600              time per target
#
# The corpus grows in fuzz/out/TARGET/corpus and is kept between runs; crash
# inputs land in fuzz/out/TARGET/. Two runs on different targets may go side
# by side (one core each). Exits 1 if a target crashed.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-3600}
# shellcheck source=targets.sh
source "$root/fuzz/targets.sh"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${fuzz_targets[@]}")
for target in "${targets[@]}"; do
    fuzz_is_target "$target" || { echo "fuzz/longrun.sh: no fuzz target '$target' (${fuzz_targets[*]})" >&2; exit 2; }
done
generator=()
command -v ninja > /dev/null && generator=(-G Ninja)
tool() { command -v "$1-14" || command -v "$1"; }
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

set -e
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz" "${generator[@]}" > /dev/null
cmake --build "$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz-cov" "${generator[@]}" -DKESTRIN_FUZZ_COVERAGE=ON > /dev/null
cmake --build "$root/build-fuzz-cov"
set +e

summary=()
crashed=0
for target in "${targets[@]}"; do
    work=$root/fuzz/out/$target
    mkdir -p "$work/corpus"
    seeds=()
    while read -r dir; do [ -n "$dir" ] && seeds+=("$dir"); done < <(fuzz_seed_dirs "$target")
    log=$work/longrun.log
    echo "== fuzz_$target for ${seconds}s (log: $log)"
    "$root/build-fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$(fuzz_max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -dict="$root/fuzz/kestrin.dict" -artifact_prefix="$work/" -print_final_stats=1 \
        "$work/corpus" "${seeds[@]}" > "$log" 2>&1
    status=$?
    found="none"
    if [ $status -ne 0 ]; then
        crashed=1
        found="CRASH (status $status): $(ls -t "$work" | grep -E '^(crash|timeout|oom|leak)-' | head -1)"
    fi
    execs=$(grep -oP 'stat::number_of_executed_units: *\K[0-9]+' "$log")
    rate=$(grep -oP 'stat::average_exec_per_sec: *\K[0-9]+' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    edges=$(grep -oP 'cov: \K[0-9]+' <<< "$last")
    features=$(grep -oP 'ft: \K[0-9]+' <<< "$last")
    corpus=$(ls "$work/corpus" | wc -l)

    # Line coverage: replay the whole corpus once through the coverage build.
    rm -rf "$work/profiles"
    mkdir -p "$work/profiles"
    LLVM_PROFILE_FILE="$work/profiles/%p.profraw" "$root/build-fuzz-cov/fuzz_$target" -runs=0 \
        "$work/corpus" "${seeds[@]}" > "$work/coverage-replay.log" 2>&1
    "$profdata" merge -sparse "$work"/profiles/*.profraw -o "$work/coverage.profdata"
    "$cov" report "$root/build-fuzz-cov/fuzz_$target" -instr-profile="$work/coverage.profdata" \
        "$(fuzz_covered_sources "$target")" > "$work/coverage.txt"
    lines=$(awk '/^TOTAL/ {print $(NF-3)}' "$work/coverage.txt")
    echo "   line coverage per file: $work/coverage.txt"

    summary+=("$(printf '%-14s %12s %8s %7s %9s %8s %10s  %s' "$target" "${execs:-?}" "${rate:-?}" \
        "${edges:-?}" "${features:-?}" "$corpus" "${lines:-?}" "$found")")
done

echo
printf '%-14s %12s %8s %7s %9s %8s %10s  %s\n' target executions exec/s edges features corpus "lines cov" findings
printf '%s\n' "${summary[@]}"

# The engine's lines reached by the engine targets' corpora together.
profiles=() objects=()
for target in "${fuzz_targets[@]}"; do
    [ "$(fuzz_covered_sources "$target")" = "$root/engine" ] || continue
    [ -f "$root/fuzz/out/$target/coverage.profdata" ] || continue
    profiles+=("$root/fuzz/out/$target/coverage.profdata")
    # llvm-cov takes the first program plainly and the others after -object.
    [ ${#objects[@]} -gt 0 ] && objects+=(-object)
    objects+=("$root/build-fuzz-cov/fuzz_$target")
done
if [ ${#profiles[@]} -gt 0 ]; then
    "$profdata" merge -sparse "${profiles[@]}" -o "$root/fuzz/out/engine-coverage.profdata"
    "$cov" report "${objects[@]}" -instr-profile="$root/fuzz/out/engine-coverage.profdata" "$root/engine" \
        > "$root/fuzz/out/engine-coverage.txt"
    echo "engine lines reached by the engine targets' corpora together: $(awk '/^TOTAL/ {print $(NF-3)}' \
        "$root/fuzz/out/engine-coverage.txt") (per file: fuzz/out/engine-coverage.txt;" \
        "constexpr table builders run at compile time and count as missed)"
fi
exit $crashed
