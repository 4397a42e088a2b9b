/*
 * Turns a burst of changes into one conversion request. Each change restarts a single-shot timer,
 * and only when it runs out is the request built and handed to the runner. A source over the limit
 * stops the timer instead and has the runner note it.
 */
#include "ConvertWhileTyping.h"

#include "ConversionRunner.h"
#include "MainPage.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kestrin {

ConvertWhileTyping::ConvertWhileTyping(MainPage& page, ConversionRunner& runner,
                                       std::function<ConversionRequest()> request)
    : page_(page), runner_(runner), request_(std::move(request)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &ConvertWhileTyping::PauseEnded);
    connect(&page_.SourceEditor(), &QPlainTextEdit::textChanged, this, &ConvertWhileTyping::Changed);
}

void ConvertWhileTyping::SetOn(bool on) {
    on_ = on;
    if (on_) return Changed();
    pause_.stop();
    runner_.ForgetTypingNotes();
}

void ConvertWhileTyping::Changed() {
    if (!on_) return;
    // The count includes the document's closing paragraph separator, so an empty source counts as
    // 1.
    const bool tooLarge = page_.SourceEditor().document()->characterCount() > sourceLimit_;
    runner_.SetTypingWaits(tooLarge);
    if (tooLarge)
        pause_.stop();
    else
        pause_.start();
}

// Stops only the pause; a conversion already handed to the runner goes on.
void ConvertWhileTyping::Cancel() { pause_.stop(); }

bool ConvertWhileTyping::IsBusy() const { return pause_.isActive() || runner_.IsBusy(); }

// The request is built now, not when the change came, so it holds the latest source and settings.
void ConvertWhileTyping::PauseEnded() { runner_.Run(request_(), ConversionRunner::Origin::Typing); }

}  // namespace kestrin
