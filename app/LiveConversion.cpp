#include "LiveConversion.h"

#include "ClangReading.h"
#include "Document.h"

#include <QtConcurrent>

#include <exception>

namespace kestrin {

namespace {

// Runs on a pool thread: everything it touches is its own copy.
// clang too, for a lexer that asks it: the window never waits for a parse.
LiveResult ConvertCopy(const QString& source, ConversionOptions options, const ClangInput& clang) {
    LiveResult result;
    result.conversion = {source, options, nullptr};
    try {
        const std::string text = source.toStdString();
        if (options.lexer->asksClang) {
            ClangReading reading = ReadWithClang(text, clang, options);
            options.overlay = reading.overlay.get();
            result.conversion = {source, options, std::move(reading.overlay)};
            result.warning = std::move(reading.warning);
        }
        // The engine expands the tabs of the copy; the editor keeps the user's.
        result.document = ConvertToDocument(text, options);
        result.text = QString::fromStdString(result.document);
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
        result.document.clear();
    }
    return result;
}

}  // namespace

LiveConversion::LiveConversion(std::function<LiveRequest()> request, std::function<void(const LiveResult&)> converted)
    : request_(std::move(request)), converted_(std::move(converted)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    QObject::connect(&pause_, &QTimer::timeout, [this] { Start(); });
    QObject::connect(&running_, &QFutureWatcher<LiveResult>::finished, [this] { Finished(); });
}

LiveConversion::~LiveConversion() {
    running_.disconnect();
    running_.waitForFinished();
}

void LiveConversion::Schedule() {
    ++generation_;
    pause_.start();
}

void LiveConversion::Cancel() {
    ++generation_;
    pause_.stop();
    pauseEndedWhileRunning_ = false;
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
    running_.setFuture(QtConcurrent::run(ConvertCopy, std::move(request.source), std::move(request.options),
                                         std::move(request.clang)));
}

void LiveConversion::Finished() {
    converting_ = false;
    const bool current = runningGeneration_ == generation_;
    if (current) converted_(running_.result());
    if (std::exchange(pauseEndedWhileRunning_, false)) Start();
}

}  // namespace kestrin
