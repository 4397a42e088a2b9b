#!/usr/bin/env bash
# CI's hardening stage, in steps, each stopping the script on failure:
#   sanitized-build  everything the tests run, built with AddressSanitizer
#                    and UBSan (build-asan);
#   sanitized-tests  every CTest test on that build;
#   fuzz-build       the libFuzzer targets (build-fuzz, clang);
#   fuzz-saved       every target over its saved crash inputs in fuzz/regressions/;
#   fuzz TARGET      one target for FUZZ_SECONDS (default 60) from its seeds;
#   faults           the converter's fault cases (fuzz/faults.sh) against the
#                    sanitized build, its large input a few tens of MB
#                    (scripts/test.sh checks 1 GB on the release build).
#
#   fuzz/ci.sh [STEP...]     (default: every step in that order, every fuzz
#                            target, as many at once as there are cores)
#
# scripts/test.sh runs the steps itself, some side by side with others.
# Needs clang, libclang-rt-14-dev and time besides the normal build's packages.
# KESTRIN_ASAN_APP=OFF leaves the window and its tests out of the sanitized build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${FUZZ_SECONDS:-60}
generator=()
command -v ninja > /dev/null && generator=(-G Ninja)
# shellcheck source=../scripts/compiler-cache.sh
source "$root/scripts/compiler-cache.sh"
# shellcheck source=targets.sh
source "$root/fuzz/targets.sh"

step() { printf '\n== %s\n' "$*"; }

sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# intercept_tls_get_addr=0: GCC 12's LeakSanitizer reads glibc 2.36's dynamic
# TLS wrongly and its tracer crashes at exit once libclang is loaded (the
# semantic lexer), depending on where the clone lies; our code has no dynamic
# TLS, so only libclang's goes unscanned.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan-suppressions.txt}

sanitized_build() {
    step "test programs under AddressSanitizer and UBSan (build-asan)"
    # Line tables are all a sanitizer's report needs, at a fraction of the
    # cost of full debug information in every object. -O1, as the sanitizers
    # advise: it keeps their reports exact, and GCC takes half the time it
    # needs for -O2 to compile sanitized code.
    cmake -S "$root" -B "$root/build-asan" "${generator[@]}" "${compiler_launcher[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DKESTRIN_BUILD_APP="${KESTRIN_ASAN_APP:-ON}" -DKESTRIN_BUILD_TOOLS=OFF \
        -DCMAKE_CXX_FLAGS="$sanitize_flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
    # Everything the tests run or install (the packaging tests install the
    # whole tree); the scripted window sessions of app/tools are left out.
    cmake --build "$root/build-asan" -j "$(nproc)"
}

sanitized_tests() {
    step "every test under AddressSanitizer and UBSan"
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$(nproc)"
}

fuzz_build() {
    step "fuzz targets (build-fuzz, clang)"
    CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz" "${generator[@]}" \
        "${compiler_launcher[@]}" > /dev/null
    cmake --build "$root/build-fuzz" -j "$(nproc)"
    # The list the steps run (fuzz/targets.sh) and the programs CMake built agree.
    local target program
    for target in "${fuzz_targets[@]}"; do
        [ -x "$root/build-fuzz/fuzz_$target" ] || { echo "fuzz/ci.sh: fuzz/targets.sh names $target, but build-fuzz has no fuzz_$target" >&2; return 1; }
    done
    for program in "$root"/build-fuzz/fuzz_*; do
        fuzz_is_target "${program##*/fuzz_}" || { echo "fuzz/ci.sh: build-fuzz has ${program##*/}, which fuzz/targets.sh does not list" >&2; return 1; }
    done
}

fuzz_saved() {
    local target regressions saved=0
    for target in "${fuzz_targets[@]}"; do
        regressions=$root/fuzz/regressions/$target
        if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
            step "fuzz_$target: saved crash inputs"
            "$root/build-fuzz/fuzz_$target" -runs=1 "$regressions"/*
            saved=1
        fi
    done
    [ "$saved" = 1 ] || step "no saved crash inputs in fuzz/regressions/"
}

# One target for the full time on one core, its whole output in
# fuzz/out/TARGET/run.log; prints its figures, or on failure the fuzzer's
# report and where the input is.
fuzz_one() {
    local target=$1 work=$root/fuzz/out/$1 dir seeds=() status=0
    fuzz_is_target "$target" || { echo "fuzz/ci.sh: no fuzz target '$target' (${fuzz_targets[*]})" >&2; return 2; }
    mkdir -p "$work/corpus"
    while read -r dir; do [ -n "$dir" ] && seeds+=("$dir"); done < <(fuzz_seed_dirs "$target")
    "$root/build-fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -max_len="$(fuzz_max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -dict="$root/fuzz/kestrin.dict" -artifact_prefix="$work/" \
        -print_final_stats=1 "$work/corpus" "${seeds[@]}" > "$work/run.log" 2>&1 || status=$?
    step "fuzz_$target: ${fuzz_seconds}s"
    if [ "$status" != 0 ]; then
        grep -v '^INFO:' "$work/run.log" | tail -60
        echo "fuzz_$target failed; the input is in $work/ (crash-*, timeout-*, oom-*)." >&2
        echo "Reproduce: $root/build-fuzz/fuzz_$target $work/crash-..." >&2
        return 1
    fi
    grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::new_units_added)' "$work/run.log"
}

# Every target, as many at once as there are cores, so the step takes
# FUZZ_SECONDS per round, not per target; the reports come in target order.
fuzz_all() {
    local target out=$root/fuzz/out failed=0
    step "fuzz targets, ${fuzz_seconds}s each, $(nproc) at a time"
    mkdir -p "$out"
    for target in "${fuzz_targets[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
        rm -f "$out/$target.status"
        { fuzz_one "$target" > "$out/$target.report" 2>&1 && status=0 || status=$?; echo "$status" > "$out/$target.status"; } &
    done
    wait
    for target in "${fuzz_targets[@]}"; do
        cat "$out/$target.report"
        [ "$(cat "$out/$target.status" 2> /dev/null)" = 0 ] || failed=1
    done
    [ "$failed" = 0 ]
}

faults() {
    step "fault injection (fuzz/faults.sh)"
    "$root/fuzz/faults.sh" "$root/build-asan/cli/kestrin-convert"
}

[ $# -gt 0 ] || set -- sanitized-build sanitized-tests fuzz-build fuzz-saved fuzz-all faults
while [ $# -gt 0 ]; do
    case $1 in
        sanitized-build) sanitized_build ;;
        sanitized-tests) sanitized_tests ;;
        fuzz-build) fuzz_build ;;
        fuzz-saved) fuzz_saved ;;
        fuzz)
            [ $# -ge 2 ] || { echo "fuzz/ci.sh: fuzz needs a target (${fuzz_targets[*]})" >&2; exit 2; }
            fuzz_one "$2"
            shift ;;
        fuzz-all) fuzz_all ;;
        faults) faults ;;
        *) echo "fuzz/ci.sh: unknown step '$1' (sanitized-build sanitized-tests fuzz-build fuzz-saved fuzz TARGET fuzz-all faults)" >&2; exit 2 ;;
    esac
    shift
done
