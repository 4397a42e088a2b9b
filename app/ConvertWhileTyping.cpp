#include "ConvertWhileTyping.h"

#include "EditorText.h"
#include "LiveConversion.h"
#include "MainPage.h"
#include "ResultFiles.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace kestrin {

using LiveNote = MainPage::LiveNote;

ConvertWhileTyping::ConvertWhileTyping(MainPage& page, ResultFiles& results, std::function<ConversionOptions()> options,
                                       std::function<ClangInput()> clang)
    : page_(page),
      results_(results),
      options_(std::move(options)),
      clang_(std::move(clang)),
      live_(std::make_unique<LiveConversion>([this] { return MakeRequest(); },
                                             [this](const LiveResult& result) { Show(result); })) {
    connect(&page_.SourceEditor(), &QPlainTextEdit::textChanged, this, &ConvertWhileTyping::Changed);
}

ConvertWhileTyping::~ConvertWhileTyping() = default;

void ConvertWhileTyping::SetOn(bool on) {
    on_ = on;
    if (on_) return Changed();
    live_->Cancel();
    page_.ShowLiveNote(LiveNote::None);
}

void ConvertWhileTyping::Changed() {
    if (!on_) return;
    if (page_.SourceEditor().document()->characterCount() > sourceLimit_) {
        live_->Cancel();
        page_.ShowLiveNote(LiveNote::TooLarge);
        return;
    }
    if (page_.CurrentLiveNote() == LiveNote::TooLarge) page_.ShowLiveNote(LiveNote::None);
    live_->Schedule();
}

void ConvertWhileTyping::Cancel() {
    live_->Cancel();
    results_.CancelShowing();
}

void ConvertWhileTyping::Converted() {
    live_->Cancel();
    if (page_.CurrentLiveNote() == LiveNote::TooLarge) page_.ShowLiveNote(LiveNote::None);
}

bool ConvertWhileTyping::IsBusy() const { return live_->IsBusy() || results_.IsShowing(); }

LiveRequest ConvertWhileTyping::MakeRequest() const { return {EditorText(page_.SourceEditor()), options_(), clang_()}; }

void ConvertWhileTyping::Show(const LiveResult& result) {
    if (!result.error.isEmpty()) return page_.ShowLiveNote(LiveNote::Failed, result.error);
    try {
        results_.Show(result.document, result.text, result.conversion);
    } catch (const std::exception& error) {
        // No box for what the user did not ask for in so many words: the note says it.
        return page_.ShowLiveNote(LiveNote::Failed, QString::fromUtf8(error.what()));
    }
    page_.ShowLiveNote(result.warning.isEmpty() ? LiveNote::None : LiveNote::Unresolved, result.warning);
}

}  // namespace kestrin
