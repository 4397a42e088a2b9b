/*
 * Runs clang's reading on a pool thread and the conversion that uses it on the window's thread.
 * Start stores what is wanted in pending_ and launches the reading; Finished takes it out and
 * passes both to Show. An empty pending_ means that no result is wanted, which is how Drop
 * discards a reading it cannot stop.
 */
#include "ConvertWithClang.h"

#include "MainPage.h"
#include "ResultFiles.h"

#include <QPlainTextEdit>
#include <QtConcurrent>

#include <exception>

namespace kestrin {

using LiveNote = MainPage::LiveNote;

ConvertWithClang::ConvertWithClang(MainPage& page, ResultFiles& results) : page_(page), results_(results) {
    connect(&running_, &QFutureWatcher<Reading>::finished, this, &ConvertWithClang::Finished);
    connect(&page_.SourceEditor(), &QPlainTextEdit::textChanged, this, &ConvertWithClang::Drop);
}

// The job holds copies of everything it reads, so it may outlive the window
// (the application waits for its pool on the way out).
ConvertWithClang::~ConvertWithClang() { running_.disconnect(); }

void ConvertWithClang::Start(const QString& source, const ConversionOptions& options, const ClangInput& clang,
                             std::function<void()> shown) {
    pending_ = Pending{source, options, std::move(shown)};
    page_.ShowLiveNote(LiveNote::Reading);
    // A watcher given a new future forgets the one before, which ends unseen.
    running_.setFuture(QtConcurrent::run(
        [](const std::string& text, const ClangInput& input, const ConversionOptions& chosen) {
            Reading result;
            // The exception is caught on the pool thread and carried back as text, so Finished can
            // tell failure by a non-empty error.
            try {
                result.reading = ReadWithClang(text, input, chosen);
            } catch (const std::exception& error) {
                result.error = QString::fromUtf8(error.what());
            }
            return result;
        },
        source.toStdString(), clang, options));
}

void ConvertWithClang::Drop() {
    if (!pending_) return;
    pending_.reset();
    // Only the reading note is taken down; another note, such as one on unresolved names, stays.
    if (page_.CurrentLiveNote() == LiveNote::Reading) page_.ShowLiveNote(LiveNote::None);
}

void ConvertWithClang::Finished() {
    if (!pending_) return;
    Pending pending = std::move(*pending_);
    // Emptied before Show runs, so that a Start made from the shown callback keeps its own pending
    // request.
    pending_.reset();
    Reading result = running_.result();
    if (!result.error.isEmpty()) {
        page_.ShowLiveNote(LiveNote::None);
        return emit failed(result.error);
    }
    try {
        Show(std::move(pending), std::move(result.reading));
    } catch (const std::exception& error) {
        emit failed(QString::fromUtf8(error.what()));
    }
}

void ConvertWithClang::Show(Pending pending, ClangReading reading) {
    ConversionOptions withKinds = pending.options;
    // The raw pointer stays good after the move below, because moving a shared_ptr hands over
    // ownership and leaves the overlay where it is.
    withKinds.overlay = reading.overlay.get();
    // Cleared before converting, so that an exception from Convert does not leave the reading note
    // standing.
    page_.ShowLiveNote(LiveNote::None);
    results_.Convert(pending.source, withKinds, std::move(reading.overlay));
    // Reached only once the result is shown, so a failed conversion gives its error without this
    // warning.
    if (!reading.warning.isEmpty()) page_.ShowLiveNote(LiveNote::Unresolved, reading.warning);
    if (pending.shown) pending.shown();
}

}  // namespace kestrin
