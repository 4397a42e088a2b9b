#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, in stages:
#
#   packages          scripts/install-deps.sh test
#   format            every C++ source in .clang-format's style (scripts/format.sh)
#   release build     everything, in Release (build/)
#   release tests     every CTest test on it
#   tidy              clang-tidy with .clang-tidy's checks over the release
#                     build's translation units, results cached (scripts/tidy.py)
#   sanitized build   everything the tests run, with AddressSanitizer and UBSan
#                     (build-asan/)
#   sanitized tests   every CTest test on it
#   fuzz build        the libFuzzer targets (build-fuzz/)
#   fuzz saved inputs each target over its saved crash inputs
#   web               the page and kestrin.mjs (build-web/, tests/web/run.sh)
#   fuzz TARGET       each target of fuzz/targets.sh for FUZZ_SECONDS (default 60)
#   flat memory       1 GB through the release converter, default and paste format
#   faults            the converter's fault cases, on the sanitized build
#
# Stages that wait on each other run in turn; others run side by side, as far
# as two cores allow: the release tests and tidy beside the sanitized build (the
# window and browser tests mostly wait, and tidy mostly finds its results in
# its cache), the sanitized tests beside the fuzz build,
# and the fuzz targets one per core with flat memory and faults after them.
# Both test stages run every CTest test, so a new test needs no change here
# (tests/CMakeLists.txt lists the labels that say what kind each one is).
# Compiles go through ccache (scripts/compiler-cache.sh). At the end a
# table gives each stage's wall and CPU time; a side-by-side stage's output is
# shown when it ends.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cores=$(nproc)
# shellcheck source=compiler-cache.sh
source "$root/scripts/compiler-cache.sh"
# shellcheck source=../fuzz/targets.sh
source "$root/fuzz/targets.sh"

# --- stages ---------------------------------------------------------------

packages() { "$root/scripts/install-deps.sh" test; }

release_build() {
    cmake -S "$root" -B "$build" -G Ninja "${compiler_launcher[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DKESTRIN_BUILD_APP=ON -DKESTRIN_BUILD_TESTS=ON
    cmake --build "$build" -j "$cores"
}

release_tests() { ctest --test-dir "$build" --output-on-failure -j "$cores"; }

clang_tidy() { "$root/scripts/tidy.py" --build "$build" --jobs "$cores"; }

# Flat memory on 1 GB, with the release converter: the sanitized one runs
# about 6 MB/s and gets a smaller input in the fault cases.
flat_memory() {
    "$root/fuzz/flat-memory.sh" "$build/cli/kestrin-convert" 1024
    "$root/fuzz/flat-memory.sh" "$build/cli/kestrin-convert" 1024 --format paste
}

hardening() { "$root/fuzz/ci.sh" "$@"; }

web() { "$root/tests/web/run.sh" "$build"; }

# --- running them, timed ---------------------------------------------------

logs=$root/build-test-logs
rm -rf "$logs"
mkdir -p "$logs"
# Outputs the validators and browsers passed in the release tests: the
# sanitized tests still convert each one, and judge only bytes that differ
# (tests/html/judged.py).
export KESTRIN_JUDGED=$logs/judged
stages=()       # in the order they started
start_time=$EPOCHREALTIME

slug() { tr -c 'a-zA-Z0-9\n' - <<< "$1"; }

# Runs a stage's command in a subshell that stops at its first failure, and
# records "status wall cpu" for the table; cpu counts every process the stage
# waited for.
timed() {  # name command...
    local name=$1
    shift
    (
        set +e
        start=$EPOCHREALTIME
        (set -e; "$@")
        status=$?
        end=$EPOCHREALTIME
        times > "$logs/$(slug "$name").times"
        cpu=$(awk '{ for (i = 1; i <= NF; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } } END { printf "%.0f", s }' \
            "$logs/$(slug "$name").times")
        echo "$status $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", e - s }') $cpu" > "$logs/$(slug "$name").result"
        exit "$status"
    )
}

elapsed() { awk -v s="$start_time" -v e="$EPOCHREALTIME" 'BEGIN { printf "%d:%02d", (e - s) / 60, (e - s) % 60 }'; }

# In the foreground, its output as it comes.
run_stage() {  # name command...
    printf '\n==== %s  [%s]\n' "$1" "$(elapsed)"
    stages+=("$1")
    timed "$@"
}

passed() { [ "$(cut -d' ' -f1 "$logs/$(slug "$1").result" 2> /dev/null)" = 0 ]; }

# In the background, its output kept until it ends; finish_stages shows it.
background=()
start_stage() {  # name command...
    printf '\n==== %s  [%s, side by side; output when it ends]\n' "$1" "$(elapsed)"
    stages+=("$1")
    timed "$@" > "$logs/$(slug "$1").log" 2>&1 &
    background+=("$!:$1")
}

# Waits for the background stages; shows each one's output; fails if one did.
finish_stages() {
    local entry pid name failed=0
    for entry in "${background[@]}"; do
        pid=${entry%%:*} name=${entry#*:}
        wait "$pid" || true
        passed "$name" || failed=1
        printf '\n==== %s  [ended; its output]\n' "$name"
        cat "$logs/$(slug "$name").log"
    done
    background=()
    return "$failed"
}

# Runs "name|command args" items, at most `slots` at once, in the given
# order; each one's output is shown when it ends. Fails if one did.
pool() {  # slots item...
    local slots=$1 item name words failed=0
    shift
    for item in "$@"; do
        while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
        name=${item%%|*}
        read -ra words <<< "${item#*|}"
        printf '\n==== %s  [%s, %d at a time; output when it ends]\n' "$name" "$(elapsed)" "$slots"
        stages+=("$name")
        timed "$name" "${words[@]}" > "$logs/$(slug "$name").log" 2>&1 &
        background+=("$!:$name")
    done
    finish_stages
}

ccache_counts() {  # "hits misses" so far in the cache
    ccache --print-stats 2> /dev/null |
        awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { h += $2 } $1 == "cache_miss" { m += $2 } END { print h + 0, m + 0 }'
}
[ -z "${compiler_launcher[*]}" ] || read -r hits_before misses_before < <(ccache_counts)

# The table, also after a failure: every stage that started, and the run's total.
summary() {
    local status=$? name result stage_status wall cpu cpu_total=0 hits misses
    trap - INT TERM
    [ ${#background[@]} = 0 ] || finish_stages || true
    printf '\n%-20s %9s %9s  %s\n' stage wall CPU result
    for name in "${stages[@]}"; do
        result=$logs/$(slug "$name").result
        if [ -f "$result" ]; then
            read -r stage_status wall cpu < "$result"
            cpu_total=$((cpu_total + cpu))
            printf '%-20s %6d:%02d %6d:%02d  %s\n' "$name" $((wall / 60)) $((wall % 60)) $((cpu / 60)) $((cpu % 60)) \
                "$([ "$stage_status" = 0 ] && echo passed || echo "FAILED (status $stage_status)")"
        else
            printf '%-20s %9s %9s  %s\n' "$name" - - "did not finish"
            status=1
        fi
        [ "$stage_status" = 0 ] || status=1
    done
    printf '%-20s %9s %6d:%02d  %s\n' "total" "$(elapsed)" $((cpu_total / 60)) $((cpu_total % 60)) \
        "$([ "$status" = 0 ] && echo "all stages passed" || echo FAILED)"
    if [ -n "${compiler_launcher[*]}" ]; then
        read -r hits misses < <(ccache_counts)
        echo "ccache ($CCACHE_DIR): $((hits - hits_before)) compiles found in the cache, $((misses - misses_before)) made"
    fi
}
trap summary EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

run_stage "packages" packages
run_stage "format" "$root/scripts/format.sh" --check
run_stage "release build" release_build

start_stage "release tests" release_tests
start_stage "tidy" clang_tidy
run_stage "sanitized build" hardening sanitized-build
finish_stages

start_stage "sanitized tests" hardening sanitized-tests
run_stage "fuzz build" hardening fuzz-build
run_stage "fuzz saved inputs" hardening fuzz-saved
finish_stages

# Each fuzz target on a core of its own for the whole time, as when run alone.
fuzz_items=()
for target in "${fuzz_targets[@]}"; do
    fuzz_items+=("fuzz $target|hardening fuzz $target")
done
pool "$cores" "web|web" "${fuzz_items[@]}" "flat memory|flat_memory" "faults|hardening faults"
