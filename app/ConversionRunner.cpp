#include "ConversionRunner.h"

#include "MainPage.h"
#include "ResultFiles.h"

#include <QPlainTextEdit>
#include <QtConcurrent>

#include <exception>

namespace kestrin {

using LiveNote = MainPage::LiveNote;

ConversionRunner::ConversionRunner(MainPage& page, ResultFiles& results) : page_(page), results_(results) {
    connect(&running_, &QFutureWatcher<ConversionResult>::finished, this, &ConversionRunner::Finished);
    connect(&page_.SourceEditor(), &QPlainTextEdit::textChanged, this, &ConversionRunner::Drop);
}

// The job holds copies of everything it reads, so it may outlive the window
// (the application waits for its pool on the way out).
ConversionRunner::~ConversionRunner() {
    running_.disconnect();
    if (job_) job_->stop->store(true);
}

void ConversionRunner::Run(ConversionRequest request, Origin origin, std::function<void()> shown) {
    Drop();
    // One clang parse at a time while typing: each pause would start another.
    if (origin == Origin::Typing && parsing_) {
        next_ = std::move(request);
        return UpdateNote();
    }
    Start(std::move(request), origin, std::move(shown));
}

void ConversionRunner::Start(ConversionRequest request, Origin origin, std::function<void()> shown) {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const bool asksClang = request.options.lexer->asksClang;
    job_ = Job{origin, std::move(shown), asksClang, stop};
    parsing_ = asksClang;
    // A watcher given a new future forgets the one before, which ends unseen.
    running_.setFuture(QtConcurrent::run(ConvertUnlessStopped, std::move(request),
                                         std::shared_ptr<const std::atomic<bool>>(std::move(stop))));
    UpdateNote();
}

void ConversionRunner::Drop() {
    if (job_) job_->stop->store(true);
    const bool dropped = job_ || next_;
    job_.reset();
    next_.reset();
    if (dropped) UpdateNote();
}

bool ConversionRunner::IsBusy() const { return job_ || next_ || results_.IsShowing(); }

bool ConversionRunner::IsReadingWithClang() const { return (job_ && job_->asksClang) || next_; }

void ConversionRunner::Finished() {
    parsing_ = false;
    if (!job_) {
        if (next_) Start(*std::exchange(next_, std::nullopt), Origin::Typing, {});
        return UpdateNote();
    }
    const Job job = std::move(*job_);
    job_.reset();
    const ConversionResult result = running_.result();
    if (!result.stopped) Show(result, job);
    UpdateNote();
}

void ConversionRunner::Show(const ConversionResult& result, const Job& job) {
    if (!result.error.isEmpty()) return Fail(result.error, job.origin);
    try {
        results_.Show(result, job.origin == Origin::Typing);
        // What clang left unresolved was about the conversion before.
        warning_ = result.warning;
        typingFailure_.clear();
        // A note asking for Convert has done its job.
        if (job.origin == Origin::Convert) typingWaits_ = false;
        if (job.shown) job.shown();
    } catch (const std::exception& error) {
        Fail(QString::fromUtf8(error.what()), job.origin);
    }
}

void ConversionRunner::Fail(const QString& message, Origin origin) {
    // No box for what the user did not ask for in so many words: the note says it.
    if (origin == Origin::Typing) {
        typingFailure_ = message;
        return;
    }
    UpdateNote();
    emit failed(message);
}

void ConversionRunner::SetTypingWaits(bool waits) {
    if (typingWaits_ == waits) return;
    typingWaits_ = waits;
    UpdateNote();
}

void ConversionRunner::ForgetTypingNotes() {
    typingWaits_ = false;
    typingFailure_.clear();
    UpdateNote();
}

void ConversionRunner::UpdateNote() {
    if (IsReadingWithClang()) return page_.ShowLiveNote(LiveNote::Reading);
    if (typingWaits_) return page_.ShowLiveNote(LiveNote::TooLarge);
    if (!typingFailure_.isEmpty()) return page_.ShowLiveNote(LiveNote::Failed, typingFailure_);
    if (!warning_.isEmpty()) return page_.ShowLiveNote(LiveNote::Unresolved, warning_);
    page_.ShowLiveNote(LiveNote::None);
}

}  // namespace kestrin
