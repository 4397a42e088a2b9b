#include "ParallelConversion.h"

#include "ClassicLexer.h"
#include "Document.h"
#include "FontFormat.h"
#include "Joining.h"
#include "MemoryStreams.h"
#include "ModernLexer.h"
#include "SourceNormalizer.h"
#include "SourceWindow.h"
#include "SpanFormat.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kestrin {

namespace {

// A stretch of the normalized source, cut after a line feed where it can be.
struct Part {
    std::string text;
    std::uint64_t lineFeedsBefore = 0;
    bool afterLineFeed = true;  // it starts a line (the first part does)
};

// Cuts the normalized source into parts of about partBytes each, after the
// last line feed in them; a line longer than a part is cut where the part is
// full (the part after it then never starts at a line).
class PartReader {
public:
    PartReader(ByteSource& normalized, std::size_t partBytes, bool countLineFeeds)
        : source_(normalized), partBytes_(std::max<std::size_t>(partBytes, 1)), countLineFeeds_(countLineFeeds),
          buffer_(new char[partBytes_]) {}

    // The next part, or nullptr at the end of the input.
    std::shared_ptr<const Part> Next() {
        while (!ended_ && filled_ < partBytes_) {
            const std::size_t got = source_.Read(buffer_.get() + filled_, partBytes_ - filled_);
            filled_ += got;
            ended_ = got == 0;
        }
        if (filled_ == 0) return nullptr;
        std::size_t cut = filled_;
        if (!ended_)
            if (const void* lineFeed = memrchr(buffer_.get(), '\n', filled_); lineFeed != nullptr)
                cut = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - buffer_.get()) + 1;
        auto part = std::make_shared<Part>();
        part->text.assign(buffer_.get(), cut);
        std::memmove(buffer_.get(), buffer_.get() + cut, filled_ - cut);
        filled_ -= cut;
        part->lineFeedsBefore = lineFeeds_;
        part->afterLineFeed = afterLineFeed_;
        if (countLineFeeds_) lineFeeds_ += static_cast<std::uint64_t>(std::count(part->text.begin(), part->text.end(), '\n'));
        afterLineFeed_ = part->text.back() == '\n';
        return part;
    }

private:
    ByteSource& source_;
    const std::size_t partBytes_;
    const bool countLineFeeds_;
    std::unique_ptr<char[]> buffer_;  // read but not yet in a part: filled_ bytes
    std::size_t filled_ = 0;
    bool ended_ = false;
    std::uint64_t lineFeeds_ = 0;
    bool afterLineFeed_ = true;
};

// Parts one after another as one source.
class PartsSource : public ByteSource {
public:
    using PartAt = std::function<std::shared_ptr<const Part>(std::size_t)>;
    // partAt(i) gives part i, or nullptr past the last.
    PartsSource(std::size_t first, PartAt partAt) : index_(first), next_(std::move(partAt)) {}

    std::size_t Read(char* buffer, std::size_t capacity) override {
        for (;;) {
            if (part_ == nullptr) {
                part_ = next_(index_);
                if (part_ == nullptr) return 0;
                offset_ = 0;
            }
            if (offset_ < part_->text.size()) {
                const std::size_t size = std::min(capacity, part_->text.size() - offset_);
                std::copy_n(part_->text.data() + offset_, size, buffer);
                offset_ += size;
                return size;
            }
            part_ = nullptr;
            ++index_;
        }
    }

private:
    std::size_t index_;
    PartAt next_;
    std::shared_ptr<const Part> part_;  // held while read, whatever becomes of the caller's list
    std::size_t offset_ = 0;
};

// Whether the lexer has reached offset, taking input as it needs.
template <class Lexer, class Format>
[[gnu::always_inline]] inline bool Reached(Lexer& lexer, Format& format, std::uint64_t offset) {
    if (lexer.NeedsInput()) {
        format.Flush();
        lexer.TakeInput();
    }
    return lexer.Position() >= offset;
}

// Writes the next token; false at the end of the input.
template <class Lexer, class Format>
[[gnu::always_inline]] inline bool WriteNextToken(Lexer& lexer, Format& format) {
    const TokenSpan token = lexer.Next();
    if (token.result == grEnd) return false;
    if (token.result == grLineBreak) format.WriteLineBreak(token.lineFeed);
    format.WriteToken(token.kind, token.begin, static_cast<std::size_t>(token.end - token.begin));
    return true;
}

template <class Lexer, class Format>
class ParallelRun {
public:
    using Boundary = typename Format::Boundary;

    ParallelRun(ByteSource& normalized, OutputStream& out, const ConversionOptions& options, unsigned threads,
                std::size_t partBytes)
        : reader_(normalized, partBytes, options.lineNumbers), out_(out), options_(options),
          depth_(2 * std::size_t{threads}) {
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }

    ~ParallelRun() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        workAdded_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    // Writes the code of every part in order; returns the style in force after it.
    Boundary Run() {
        Boundary before = Format::Initial();
        for (std::size_t j = 0; PartAt(j) != nullptr;) {
            // The lexer is in its start state at the start of part j.
            QueueJobs(j);
            Job& job = *jobs_.front();
            WaitFor(job);
            if (job.error) std::rethrow_exception(job.error);
            const bool startHolds = j == 0 || (PartAt(j)->afterLineFeed && Format::CanStartUnknownAt(before));
            if (startHolds && job.clean) {
                if (j > 0) Format::FitFirstChange(job.output, job.first, before);
                out_.Write(job.output);
                KeepSpare(std::move(job.output));
                before = j == 0 ? job.end : Format::Resolve(job.end, before);
                ++j;
                continue;
            }
            const auto [next, after] = ConvertInOrder(j, before);
            before = after;
            if (next == kNoPart) break;
            j = next;
        }
        return before;
    }

private:
    static constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);

    struct Job {
        std::size_t index = 0;
        std::shared_ptr<const Part> part, next;  // next: nullptr for the last part
        bool cancelled = false;                  // these five under the mutex
        bool done = false;
        std::string output;
        typename Format::FirstChange first;
        Boundary end{};
        // The lexer ended right at the part's end, in its start state, and the
        // next part starts a line: the next part's job holds.
        bool clean = false;
        std::exception_ptr error;
    };

    // Part i, read as needed; nullptr past the last. Parts before the first
    // still wanted are let go.
    std::shared_ptr<const Part> PartAt(std::size_t i) {
        while (i >= firstPart_ + parts_.size() && !readerEnded_) {
            std::shared_ptr<const Part> part = reader_.Next();
            if (part == nullptr)
                readerEnded_ = true;
            else
                parts_.push_back(std::move(part));
        }
        if (i < firstPart_) throw std::logic_error("ParallelRun: a part let go was asked for again");
        return i < firstPart_ + parts_.size() ? parts_[i - firstPart_] : nullptr;
    }

    void ForgetPartsBefore(std::size_t i) {
        while (firstPart_ < i && !parts_.empty()) {
            parts_.pop_front();
            ++firstPart_;
        }
    }

    // Jobs and parts before part j are let go; jobs not started are not run.
    void DropBefore(std::size_t j) {
        {
            std::lock_guard lock(mutex_);
            while (!jobs_.empty() && jobs_.front()->index < j) {
                jobs_.front()->cancelled = true;
                jobs_.pop_front();
            }
        }
        ForgetPartsBefore(j);
    }

    // Jobs for part j and the few after it.
    void QueueJobs(std::size_t j) {
        DropBefore(j);
        std::size_t i = jobs_.empty() ? j : jobs_.back()->index + 1;
        for (; i < j + depth_; ++i) {
            std::shared_ptr<const Part> part = PartAt(i);
            if (part == nullptr) break;
            auto job = std::make_shared<Job>();
            job->index = i;
            job->part = std::move(part);
            job->next = PartAt(i + 1);
            job->output = TakeSpare(job->part->text.size());
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
            queue_.push_back(std::move(job));
            workAdded_.notify_one();
        }
    }

    // Output buffers are used again rather than freed: fresh ones of a few
    // megabytes come from the system page by page, which cost more than
    // the conversion that fills them.
    std::string TakeSpare(std::size_t partSize) {
        std::string output;
        if (!spares_.empty()) {
            output = std::move(spares_.back());
            spares_.pop_back();
        }
        output.clear();
        output.reserve(4 * partSize);  // about what a part's markup takes
        return output;
    }

    void KeepSpare(std::string output) {
        if (spares_.size() < depth_) spares_.push_back(std::move(output));
    }

    void WaitFor(const Job& job) {
        std::unique_lock lock(mutex_);
        jobDone_.wait(lock, [&] { return job.done; });
    }

    void Work() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                workAdded_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
                if (job->cancelled) continue;
            }
            try {
                ConvertPart(*job);
            } catch (...) {
                job->error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                job->done = true;
            }
            jobDone_.notify_all();
        }
    }

    // One part on its own: the first as the conversion starts, the others at
    // an unknown style; the next part is there to read on into.
    void ConvertPart(Job& job) const {
        StringSink sink(job.output);
        OutputStream out(sink);
        Format format(out, options_);
        format.StartAt(job.index == 0 ? Format::Initial() : Format::Unknown(), job.part->lineFeedsBefore);
        const Joining joining = JoiningFor(format);
        PartsSource source(0, [&job](std::size_t i) { return i == 0 ? job.part : i == 1 ? job.next : nullptr; });
        SourceWindow window(source);
        Lexer lexer(window, &joining);
        const std::uint64_t end = job.part->text.size();
        const bool last = job.next == nullptr;
        if (!last) lexer.StopJoiningAt(end);
        format.ReadAhead();
        while (!(Reached(lexer, format, end) && !last) && WriteNextToken(lexer, format)) {
        }
        format.Flush();
        out.Flush();
        job.clean = last || (lexer.Position() == end && lexer.AtCleanStart() && job.next->afterLineFeed);
        job.end = format.Current();
        job.first = format.First();
    }

    // From the start of part j, whose style is before, on in order: straight
    // to the output, over the parts after it, up to the first part end at
    // which the parts after it can take over again. Returns the part after
    // that end (kNoPart at the end of the input) and the style there.
    std::pair<std::size_t, Boundary> ConvertInOrder(std::size_t j, const Boundary& before) {
        Format format(out_, options_);
        format.StartAt(before, PartAt(j)->lineFeedsBefore);
        const Joining joining = JoiningFor(format);
        PartsSource source(j, [this](std::size_t i) { return PartAt(i); });
        SourceWindow window(source);
        Lexer lexer(window, &joining);
        std::size_t part = j;
        std::uint64_t end = PartAt(j)->text.size();
        lexer.StopJoiningAt(end);
        format.ReadAhead();
        for (;;) {
            while (Reached(lexer, format, end) && PartAt(part + 1) != nullptr) {
                const std::shared_ptr<const Part> next = PartAt(part + 1);
                if (lexer.Position() == end && lexer.AtCleanStart() && next->afterLineFeed &&
                    Format::CanStartUnknownAt(format.Current())) {
                    format.Flush();
                    return {part + 1, format.Current()};
                }
                ++part;
                end += next->text.size();
                lexer.StopJoiningAt(end);
                // No new jobs while in order: where one part end failed, the
                // next often fails too (a long comment), and jobs would take
                // the cores this thread needs.
                DropBefore(part + 1);
            }
            if (!WriteNextToken(lexer, format)) break;
        }
        format.Flush();
        return {kNoPart, format.Current()};
    }

    PartReader reader_;
    bool readerEnded_ = false;
    std::deque<std::shared_ptr<const Part>> parts_;  // part firstPart_ on
    std::size_t firstPart_ = 0;
    OutputStream& out_;
    const ConversionOptions& options_;
    const std::size_t depth_;  // jobs queued ahead of the part being written
    std::vector<std::string> spares_;

    std::mutex mutex_;
    std::condition_variable workAdded_;
    std::condition_variable jobDone_;
    std::deque<std::shared_ptr<Job>> jobs_;   // by part, from the part being written
    std::deque<std::shared_ptr<Job>> queue_;  // not yet taken by a worker
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

template <class Lexer, class Format>
void WriteParts(ByteSource& source, OutputStream& out, const ConversionOptions& options, unsigned threads,
                bool document, std::size_t partBytes) {
    Format frame(out, options);
    if (document) frame.WriteDocumentHead();
    frame.Begin();
    SourceNormalizer normalized(source, TabsFor(options));
    typename Format::Boundary end;
    {
        ParallelRun<Lexer, Format> run(normalized, out, options, threads, partBytes);
        end = run.Run();
    }
    frame.StartAt(end, 0);
    frame.Finish();
    if (document) frame.WriteDocumentTail();
    out.Flush();
}

template <class Format>
void WriteParts(ByteSource& source, OutputStream& out, const ConversionOptions& options, unsigned threads,
                bool document, std::size_t partBytes) {
    switch (options.lexer) {
    case LexerId::Classic:
        return WriteParts<ClassicLexer, Format>(source, out, options, threads, document, partBytes);
    case LexerId::Modern:
        return WriteParts<ModernLexer, Format>(source, out, options, threads, document, partBytes);
    }
}

}  // namespace

void WriteInParallel(ByteSource& source, OutputStream& out, const ConversionOptions& options, unsigned threads,
                     bool document, std::size_t partBytes) {
    if (threads <= 1) return document ? WriteDocument(source, out, options) : WriteFragment(source, out, options);
    if (const std::string problem = CheckOptions(options); !problem.empty()) throw std::invalid_argument(problem);
    switch (options.format) {
    case FormatId::Font: return WriteParts<FontFormat>(source, out, options, threads, document, partBytes);
    case FormatId::Inline:
    case FormatId::Classes: return WriteParts<SpanFormat>(source, out, options, threads, document, partBytes);
    }
}

}  // namespace kestrin
