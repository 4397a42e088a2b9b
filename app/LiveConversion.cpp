#include "LiveConversion.h"

#include "ClangReading.h"
#include "Document.h"
#include "MemoryStreams.h"
#include "OutputStream.h"

#include <QtConcurrent>

#include <atomic>
#include <exception>

namespace kestrin {

namespace {

// Thrown from inside a conversion whose result nobody wants any more.
struct Stopped {};

// The source of a conversion that can be stopped: it reads in pieces and
// stops at the next piece once asked to, so a stale conversion (or one still
// running when the window closes) ends within a piece's time.
class StoppableSource : public ByteSource {
public:
    static constexpr std::size_t kPiece = 64 * 1024;

    StoppableSource(std::string_view bytes, const std::atomic<bool>& stop) : bytes_(bytes, kPiece), stop_(stop) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
        return bytes_.Read(buffer, capacity);
    }

private:
    MemorySource bytes_;
    const std::atomic<bool>& stop_;
};

}  // namespace

// Runs on a pool thread: everything it touches is its own copy, and stop.
// clang too, for a lexer that asks it: the window never waits for a parse.
LiveResult ConvertUnlessStopped(const QString& source, ConversionOptions options,
                                std::shared_ptr<const std::atomic<bool>> stop, const ClangInput& clang) {
    LiveResult result;
    result.conversion = {source, options, nullptr};
    try {
        const std::string bytes = source.toStdString();
        if (options.lexer->asksClang) {
            // A parse cannot be cut short; what it found is dropped when stale.
            ClangReading reading = ReadWithClang(bytes, clang, options);
            if (stop->load()) throw Stopped{};
            options.overlay = reading.overlay.get();
            result.conversion = {source, options, std::move(reading.overlay)};
            result.warning = std::move(reading.warning);
        }
        // The engine expands the tabs of the copy; the editor keeps the user's.
        StoppableSource input(bytes, *stop);
        StringSink sink(result.document);
        OutputStream out(sink);
        WriteDocument(input, out, options);
        if (stop->load()) throw Stopped{};
        result.text = QString::fromStdString(result.document);
    } catch (const Stopped&) {
        result = {};
        result.error = QStringLiteral("stopped");
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
        result.document.clear();
    }
    return result;
}

LiveConversion::LiveConversion(std::function<LiveRequest()> request, std::function<void(const LiveResult&)> converted)
    : request_(std::move(request)), converted_(std::move(converted)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    QObject::connect(&pause_, &QTimer::timeout, [this] { Start(); });
    QObject::connect(&running_, &QFutureWatcher<LiveResult>::finished, [this] { Finished(); });
}

LiveConversion::~LiveConversion() {
    running_.disconnect();
    StopRunning();
    // A parse cannot be stopped, and the job holds nothing of the window's:
    // it ends on its own (the application waits for its pool on the way out),
    // so the window closes without waiting for clang.
    if (!(converting_ && asksClang_)) running_.waitForFinished();
}

void LiveConversion::Schedule() {
    ++generation_;
    StopRunning();
    pause_.start();
}

void LiveConversion::Cancel() {
    ++generation_;
    StopRunning();
    pause_.stop();
    pauseEndedWhileRunning_ = false;
}

void LiveConversion::StopRunning() {
    if (stop_) stop_->store(true);
}

bool LiveConversion::IsBusy() const { return pause_.isActive() || converting_ || pauseEndedWhileRunning_; }

void LiveConversion::Start() {
    // One conversion at a time: the newest text goes next.
    if (converting_) {
        pauseEndedWhileRunning_ = true;
        return;
    }
    LiveRequest request = request_();
    runningGeneration_ = generation_;
    converting_ = true;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    asksClang_ = request.options.lexer->asksClang;
    running_.setFuture(QtConcurrent::run(ConvertUnlessStopped, std::move(request.source), std::move(request.options),
                                         std::shared_ptr<const std::atomic<bool>>(stop_), std::move(request.clang)));
}

void LiveConversion::Finished() {
    converting_ = false;
    const bool current = runningGeneration_ == generation_;
    if (current) converted_(running_.result());
    if (std::exchange(pauseEndedWhileRunning_, false)) Start();
}

}  // namespace kestrin
