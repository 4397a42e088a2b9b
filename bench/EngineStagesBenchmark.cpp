// The conversion in growing stages over the same bytes held in memory:
// reading them through the normalizer into the lexer's window, lexing them,
// lexing into token records, and lexing plus writing each format into a sink
// that drops it. The differences between the stages show where the time goes.

#include "CParser.h"
#include "Document.h"
#include "Formats.h"
#include "MemoryStreams.h"
#include "OutputStream.h"
#include "SourceNormalizer.h"
#include "SourceWindow.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The first 16 MB of the benchmark corpus: large enough to dwarf set-up,
// small enough to repeat.
const std::string& Source() {
    static const std::string source = [] {
        std::ifstream file(KESTRIN_BENCH_CORPUS, std::ios::binary);
        std::string bytes;
        bytes.resize(16'000'000);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(file.gcount()));
        return bytes;
    }();
    return source;
}

bool HaveSource(benchmark::State& state) {
    if (!Source().empty()) return true;
    state.SkipWithError("no corpus: run bench/run-bench.sh once to make " KESTRIN_BENCH_CORPUS);
    return false;
}

class DiscardSink : public kestrin::ByteSink {
public:
    void Write(const char* data, std::size_t size) override {
        benchmark::DoNotOptimize(data);
        written += size;
    }
    std::size_t written = 0;
};

// The source through the normalizer into the lexer's window, a window at a time.
void ReadBytes(benchmark::State& state) {
    if (!HaveSource(state)) return;
    for (auto _ : state) {
        kestrin::MemorySource memory(Source());
        kestrin::SourceNormalizer normalized(memory);
        kestrin::SourceWindow window(normalized);
        for (const char* p = window.Begin();;) {
            p = window.Refill(window.End());
            if (p == window.End()) break;
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Source().size()));
}

// The classic lexer's tokens as spans of the window, as a conversion takes them.
void Lex(benchmark::State& state) {
    if (!HaveSource(state)) return;
    std::int64_t tokens = 0;
    for (auto _ : state) {
        kestrin::MemorySource memory(Source());
        kestrin::SourceNormalizer normalized(memory);
        kestrin::SourceWindow window(normalized);
        kestrin::ClassicLexer lexer(window);
        for (;; ++tokens) {
            if (lexer.NeedsInput()) lexer.TakeInput();
            const kestrin::TokenSpan token = lexer.Next();
            benchmark::DoNotOptimize(token);
            if (token.result == kestrin::LexResult::End) break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Source().size()));
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}

// The same tokens copied one at a time into a token record (tabs kept).
void GetToken(benchmark::State& state) {
    if (!HaveSource(state)) return;
    for (auto _ : state) {
        kestrin::MemorySource memory(Source());
        kestrin::CParser parser(memory);
        kestrin::CToken token;
        while (parser.GetToken(token) != kestrin::LexResult::End) benchmark::DoNotOptimize(token);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Source().size()));
}

// One run per format, the format's index in Formats() as the argument.
void LexAndWrite(benchmark::State& state) {
    if (!HaveSource(state)) return;
    const kestrin::FormatInfo& format = kestrin::Formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(format.name));
    kestrin::ConversionOptions options;
    options.format = &format;
    DiscardSink sink;
    for (auto _ : state) {
        kestrin::MemorySource memory(Source());
        kestrin::OutputStream out(sink);
        kestrin::WriteFragment(memory, out, options);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Source().size()));
    state.counters["html_bytes_per_source_byte"] =
        static_cast<double>(sink.written) / static_cast<double>(state.iterations() * Source().size());
}

BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(Lex)->Unit(benchmark::kMillisecond);
BENCHMARK(GetToken)->Unit(benchmark::kMillisecond);
BENCHMARK(LexAndWrite)->DenseRange(0, static_cast<int>(kestrin::Formats().size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
