// Convert while typing: a conversion runs once the source has rested for a
// short pause, on a copy of the text and off the window's thread, so typing
// never waits for it. A result for text that has changed since is dropped.
#pragma once

#include "ClangReading.h"
#include "ConversionInput.h"
#include "ConversionOptions.h"

#include <QFutureWatcher>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace kestrin {

struct LiveRequest {
    QString source;
    ConversionOptions options;
    ClangInput clang;  // for a lexer that asks clang
};

struct LiveResult {
    ConversionInput conversion;  // what was converted
    std::string document;  // the document's bytes, for the preview's file
    QString text;          // the same for the HTML source view
    QString error;         // why there is no document; empty when there is
    QString warning;       // clang could not resolve every name; empty when it could
};

// Converts a copy of source, read by clang first when the lexer asks it;
// once stop is set, it stops within a piece of the source (or as clang's
// parse ends) and says "stopped" as its error.
LiveResult ConvertUnlessStopped(const QString& source, ConversionOptions options,
                                std::shared_ptr<const std::atomic<bool>> stop, const ClangInput& clang = {});

class LiveConversion {
public:
    static constexpr int kPauseMs = 300;

    // request is asked for the source and options when a pause ends;
    // converted gets each result that is still current.
    LiveConversion(std::function<LiveRequest()> request, std::function<void(const LiveResult&)> converted);
    // Stops a conversion still running and waits for it, unless clang is
    // parsing for it (a parse cannot be stopped); its result is dropped.
    ~LiveConversion();
    LiveConversion(const LiveConversion&) = delete;
    LiveConversion& operator=(const LiveConversion&) = delete;

    // The source or an option changed: the pause starts again, and whatever
    // is on its way for the text before is stale and stopped.
    void Schedule();
    // Nothing more is shown until the next Schedule.
    void Cancel();
    // A pause or a conversion is under way.
    bool IsBusy() const;

private:
    void Start();
    void Finished();
    void StopRunning();

    std::function<LiveRequest()> request_;
    std::function<void(const LiveResult&)> converted_;
    QTimer pause_;
    QFutureWatcher<LiveResult> running_;
    quint64 generation_ = 0;         // counts edits
    quint64 runningGeneration_ = 0;  // the edit the running conversion started from
    // From the start of a conversion until its result has been handled: the
    // future is finished a moment before its watcher says so.
    bool converting_ = false;
    bool pauseEndedWhileRunning_ = false;
    std::shared_ptr<std::atomic<bool>> stop_;  // the running conversion's; it holds a copy
    bool asksClang_ = false;                   // the running conversion parses with clang
};

}  // namespace kestrin
