// Convert with a lexer that asks clang: clang reads the source on a pool
// thread while the window stays responsive (the note beside Convert says it
// is reading), then the result is converted and shown as Convert shows any.
// A reading made stale by a newer Convert, an edit of the source or a change
// of the settings is dropped when it comes; the window never waits for one.
#pragma once

#include "ClangReading.h"
#include "ConversionOptions.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kestrin {

class MainPage;
class ResultFiles;

class ConvertWithClang : public QObject {
    Q_OBJECT

public:
    ConvertWithClang(MainPage& page, ResultFiles& results);
    // A parse still running is left to end on its own; its reading is dropped.
    ~ConvertWithClang() override;
    ConvertWithClang(const ConvertWithClang&) = delete;
    ConvertWithClang& operator=(const ConvertWithClang&) = delete;

    // Has clang read source, then shows its conversion with options and
    // calls shown, on the window's thread. Whatever was on its way is dropped.
    void Start(const QString& source, const ConversionOptions& options, const ClangInput& clang,
               std::function<void()> shown);
    // What is on its way is stale: it is dropped when it comes.
    void Drop();
    // A reading is on its way and still wanted.
    bool IsReading() const { return pending_.has_value(); }

signals:
    // The reading or its conversion failed: why, for a message box.
    void failed(const QString& message);

private:
    struct Pending {
        QString source;
        ConversionOptions options;
        std::function<void()> shown;
    };
    struct Reading {
        ClangReading reading;
        QString error;  // why there is no reading; empty when there is
    };

    void Finished();
    void Show(Pending pending, ClangReading reading);

    MainPage& page_;
    ResultFiles& results_;
    QFutureWatcher<Reading> running_;
    std::optional<Pending> pending_;
};

}  // namespace kestrin
