#!/usr/bin/env bash
# What the semantic lexer costs beyond clang's own parse, measured in one run:
#   1. a 2,000-line C++ file that includes standard headers (generated into
#      bench/corpus/, git-ignored): clang -fsyntax-only on it, beside
#      kestrin-convert --lexer semantic and --lexer modern on it;
#   2. Kestrin's own engine/ and cli/ with the build's compile_commands.json,
#      --out-dir with --lexer semantic on 1 and on 2 threads.
# Times are hyperfine medians. Uses BUILD_DIR (default build/), which needs
# kestrin-convert built and its compile_commands.json.
#
#   bench/semantic-bench.sh            RUNS=20 bench/semantic-bench.sh
set -euo pipefail

readonly ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD="${BUILD_DIR:-$ROOT/build}"
readonly CONVERT="$BUILD/cli/kestrin-convert"
readonly RUNS="${RUNS:-10}"
readonly SAMPLE="$ROOT/bench/corpus/semantic-2000-lines.cpp"
readonly CLANG=/usr/lib/llvm-16/bin/clang++

for tool in hyperfine "$CLANG" "$CONVERT"; do
    command -v "$tool" > /dev/null || { echo "semantic-bench.sh: $tool is missing" >&2; exit 2; }
done
[ -f "$BUILD/compile_commands.json" ] || { echo "semantic-bench.sh: $BUILD/compile_commands.json is missing" >&2; exit 2; }

# Eight standard headers, then 80 blocks of classes, templates, enums, macros,
# aliases and functions over the standard library, each with a branch an #if
# leaves out: 2,009 lines.
write_sample() {
    mkdir -p "$(dirname "$SAMPLE")"
    {
        printf '%s\n' '#include <algorithm>' '#include <functional>' '#include <iostream>' '#include <map>' \
            '#include <memory>' '#include <string>' '#include <unordered_map>' '#include <vector>' ''
        for i in $(seq 0 79); do
            cat <<BLOCK
namespace shapes_$i {
enum class Kind$i { Small, Medium, Large };
#define SCALE_$i ($i + 1)
template <typename T>
struct Box$i {
    T width;
    T height;
    Kind$i kind = Kind$i::Small;
    T Area() const { return width * height; }
};
using Boxes$i = std::vector<Box$i<double>>;
double Total$i(const Boxes$i& boxes, double factor) {
    double total = 0;
    for (const auto& box : boxes) total += box.Area() * factor * SCALE_$i;
    return total;
}
std::map<std::string, int> Count$i(const std::vector<std::string>& words) {
    std::map<std::string, int> counts;
    for (const std::string& word : words) ++counts[word];
    return counts;
}
#if 0
int unused$i = $i;
#endif
}  // namespace shapes_$i
BLOCK
        done
    } > "$SAMPLE"
}
[ -f "$SAMPLE" ] || write_sample
echo "sample: $SAMPLE, $(wc -l < "$SAMPLE") lines"

hyperfine --runs "$RUNS" --warmup 1 -N \
    -n "clang -fsyntax-only" "$CLANG -x c++ -std=c++2b -fsyntax-only $SAMPLE" \
    -n "kestrin-convert --lexer semantic" "$CONVERT --lexer semantic --format classes -o /dev/null $SAMPLE" \
    -n "kestrin-convert --lexer modern" "$CONVERT --lexer modern --format classes -o /dev/null $SAMPLE"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
hyperfine --runs "$(( RUNS < 3 ? RUNS : 3 ))" -N \
    -n "engine/ and cli/, 1 thread" \
    "$CONVERT --lexer semantic --compile-commands $BUILD --out-dir $out/1 -j 1 $ROOT/engine $ROOT/cli" \
    -n "engine/ and cli/, 2 threads" \
    "$CONVERT --lexer semantic --compile-commands $BUILD --out-dir $out/2 -j 2 $ROOT/engine $ROOT/cli"
