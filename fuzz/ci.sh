#!/usr/bin/env bash
# CI's hardening stage, in three steps, each stopping the script on failure:
#   1. every unit and window test once more, built with AddressSanitizer and
#      UBSan (build-asan);
#   2. every fuzz target, first over the saved crash inputs in
#      fuzz/regressions/, then for FUZZ_SECONDS (default 60) from its seeds;
#   3. the converter's fault cases (fuzz/faults.sh) against the sanitized build.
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
        lexer_reference | modern_lexer | parallel) echo "$root/fuzz/corpus/lexer" ;;
        *) echo "$root/fuzz/corpus/$1" ;;
    esac
    case $1 in
        lexer | lexer_reference | document | parallel) [ -d "$root/tests/golden" ] && echo "$root/tests/golden" ;;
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

for target in lexer lexer_reference modern_lexer document parallel command_line; do
    binary=$root/build-fuzz/fuzz_$target
    regressions=$root/fuzz/regressions/$target
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        step "fuzz_$target: saved crash inputs"
        "$binary" -runs=1 "$regressions"/*
    fi

    step "fuzz_$target: ${fuzz_seconds}s"
    work=$root/fuzz/out/$target
    mkdir -p "$work/corpus"
    seeds=()
    while read -r dir; do [ -n "$dir" ] && seeds+=("$dir"); done < <(seed_dirs "$target")
    if ! "$binary" -max_total_time="$fuzz_seconds" -max_len="$(max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -dict="$root/fuzz/kestrin.dict" -artifact_prefix="$work/" \
        -print_final_stats=1 "$work/corpus" "${seeds[@]}" > "$work/run.log" 2>&1; then
        grep -v '^INFO:' "$work/run.log" | tail -60
        echo "fuzz_$target failed; the input is in $work/ (crash-*, timeout-*, oom-*)." >&2
        echo "Reproduce: $binary $work/crash-..." >&2
        exit 1
    fi
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::new_units_added)' "$work/run.log"
done

step "fault injection (fuzz/faults.sh)"
"$root/fuzz/faults.sh" "$root/build-asan/cli/kestrin-convert"

echo
echo "hardening: all steps passed"
