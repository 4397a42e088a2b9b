// Every conversion the window makes, for Convert, the one-click conversion
// and convert while typing alike, with every lexer: one at a time, off the
// window's thread (StoppableConversion), its result shown through the
// result files when it is still wanted. A newer request, an edit of the
// source or a change of the settings makes what is on its way stale: it is
// stopped, or, for a clang parse that cannot be, dropped when it comes.
// It alone says in the note beside Convert what the conversions are doing.
#pragma once

#include "StoppableConversion.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kestrin {

class MainPage;
class ResultFiles;

class ConversionRunner : public QObject {
    Q_OBJECT

public:
    // Convert's result is wanted even when the user scrolled the preview;
    // a result while typing keeps the preview where the user scrolled it,
    // and its failure goes to the note rather than a message box.
    enum class Origin { Convert, Typing };

    ConversionRunner(MainPage& page, ResultFiles& results);
    // A conversion still running is stopped and left to end on its own
    // (it holds nothing of the window's); a clang parse runs to its end unseen.
    ~ConversionRunner() override;
    ConversionRunner(const ConversionRunner&) = delete;
    ConversionRunner& operator=(const ConversionRunner&) = delete;

    // Converts request and shows it, then calls shown. A request while
    // typing waits for a clang parse still running; any other starts at once.
    void Run(ConversionRequest request, Origin origin, std::function<void()> shown = {});
    // What is on its way is stale.
    void Drop();
    // A conversion is on its way and still wanted, or its result is filling the HTML view.
    bool IsBusy() const;
    // The conversion on its way is waiting for clang's parse.
    bool IsReadingWithClang() const;

    // Convert while typing waits for Convert (the source is too large), or no longer.
    void SetTypingWaits(bool waits);
    // Convert while typing was turned off: its notes go.
    void ForgetTypingNotes();

signals:
    // Convert's conversion or its showing failed: why, for a message box.
    void failed(const QString& message);

private:
    struct Job {
        Origin origin;
        std::function<void()> shown;
        bool asksClang;
        std::shared_ptr<std::atomic<bool>> stop;
    };

    void Start(ConversionRequest request, Origin origin, std::function<void()> shown);
    void Finished();
    void Show(const ConversionResult& result, const Job& job);
    void Fail(const QString& message, Origin origin);
    void UpdateNote();

    MainPage& page_;
    ResultFiles& results_;
    QFutureWatcher<ConversionResult> running_;
    std::optional<Job> job_;  // the conversion running, while its result is wanted
    bool parsing_ = false;    // a clang parse is running, wanted or not
    // A request while typing that waits for the parse to end.
    std::optional<ConversionRequest> next_;

    // What the note says, the first that holds: clang is reading, typing
    // waits for Convert, typing failed, clang left names unresolved.
    bool typingWaits_ = false;
    QString typingFailure_;
    QString warning_;
};

}  // namespace kestrin
