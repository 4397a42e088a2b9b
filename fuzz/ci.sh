#!/usr/bin/env bash
# CI's hardening stage, in three steps, each stopping the script on failure:
#   1. every unit and window test once more, built with AddressSanitizer and
#      UBSan (build-asan);
#   2. every fuzz target, first over the saved crash inputs in
#      fuzz/regressions/, then for FUZZ_SECONDS (default 60) from its seeds,
#      as many targets at once as there are cores;
#   3. the converter's fault cases (fuzz/faults.sh) against the sanitized build,
#      its large input a few tens of MB (scripts/test.sh checks 1 GB on the
#      release build).
# Needs clang, libclang-rt-14-dev and time besides the normal build's packages.
#
# The window's tests (label gui) run with two checks off: Qt WebEngine's own
# Chromium code, which is not built with the sanitizer, frees an object through
# a base of the wrong size (new-delete-type-mismatch) and leaks at exit. Both
# reports come from inside libQt6WebEngineCore. Everything else keeps all checks.
# KESTRIN_ASAN_APP=OFF leaves the window out of the sanitized build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${FUZZ_SECONDS:-60}
generator=()
command -v ninja > /dev/null && generator=(-G Ninja)

step() { printf '\n== %s\n' "$*"; }

sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan-suppressions.txt}

step "unit tests under AddressSanitizer and UBSan (build-asan)"
cmake -S "$root" -B "$root/build-asan" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTRIN_BUILD_APP="${KESTRIN_ASAN_APP:-ON}" \
    -DCMAKE_CXX_FLAGS="$sanitize_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
cmake --build "$root/build-asan" -j "$(nproc)"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$(nproc)" -LE gui
if [ "${KESTRIN_ASAN_APP:-ON}" = ON ]; then
    ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0:new_delete_type_mismatch=0 \
        ctest --test-dir "$root/build-asan" --output-on-failure -L gui
fi

step "fuzz targets (build-fuzz, clang)"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz" "${generator[@]}" > /dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)"

# The seeds each target starts from: its own (the reference comparison shares
# the lexer's) and, for source-text targets, the golden test files.
seed_dirs() {
    case $1 in
        lexer_reference | modern_lexer) echo "$root/fuzz/corpus/lexer" ;;
        *) echo "$root/fuzz/corpus/$1" ;;
    esac
    case $1 in
        lexer | lexer_reference | document) [ -d "$root/tests/golden" ] && echo "$root/tests/golden" ;;
        modern_lexer) [ -d "$root/tests/golden/modern" ] && echo "$root/tests/golden/modern" ;;
    esac
    return 0
}

max_len() {
    case $1 in
        command_line) echo 4096 ;;
        *) echo 20000 ;;  # room for tokens cut into several pieces
    esac
}

# One target's run, its output in $work/run.log; the exit status is the fuzzer's.
fuzz_one() {
    local target=$1 work=$root/fuzz/out/$1 dir seeds=()
    mkdir -p "$work/corpus"
    while read -r dir; do [ -n "$dir" ] && seeds+=("$dir"); done < <(seed_dirs "$target")
    "$root/build-fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -max_len="$(max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -dict="$root/fuzz/kestrin.dict" -artifact_prefix="$work/" \
        -print_final_stats=1 "$work/corpus" "${seeds[@]}" > "$work/run.log" 2>&1
}

targets=(lexer lexer_reference modern_lexer document command_line)
for target in "${targets[@]}"; do
    regressions=$root/fuzz/regressions/$target
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        step "fuzz_$target: saved crash inputs"
        "$root/build-fuzz/fuzz_$target" -runs=1 "$regressions"/*
    fi
done

# Each target runs alone on a core for the full time; as many at once as
# there are cores, so the stage takes FUZZ_SECONDS per round, not per target.
step "fuzz targets, ${fuzz_seconds}s each, $(nproc) at a time"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    mkdir -p "$root/fuzz/out/$target" && rm -f "$root/fuzz/out/$target/status"
    { fuzz_one "$target" && status=0 || status=$?; echo "$status" > "$root/fuzz/out/$target/status"; } &
done
wait
failed=()
for target in "${targets[@]}"; do
    [ "$(cat "$root/fuzz/out/$target/status" 2> /dev/null)" = 0 ] || failed+=("$target")
done
for target in "${targets[@]}"; do
    work=$root/fuzz/out/$target
    step "fuzz_$target: ${fuzz_seconds}s"
    if [[ " ${failed[*]} " == *" $target "* ]]; then
        grep -v '^INFO:' "$work/run.log" | tail -60
        echo "fuzz_$target failed; the input is in $work/ (crash-*, timeout-*, oom-*)." >&2
        echo "Reproduce: $root/build-fuzz/fuzz_$target $work/crash-..." >&2
    else
        grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::new_units_added)' "$work/run.log"
    fi
done
[ ${#failed[@]} = 0 ] || exit 1

step "fault injection (fuzz/faults.sh)"
"$root/fuzz/faults.sh" "$root/build-asan/cli/kestrin-convert"

echo
echo "hardening: all steps passed"
