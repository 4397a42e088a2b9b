// The conversion's two files and the two views that show what they hold: a
// private temporary copy of the source, the result document beside it, the
// HTML source view and the preview, which shows the result file.
#pragma once

#include "ConversionInput.h"
#include "StoppableConversion.h"
#include "TempFile.h"

#include <QString>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QWebEngineView;

namespace kestrin {

class ChunkedTextFill;

class ResultFiles {
public:
    ResultFiles(QPlainTextEdit& htmlView, QWebEngineView& preview);
    ~ResultFiles();
    ResultFiles(const ResultFiles&) = delete;
    ResultFiles& operator=(const ResultFiles&) = delete;

    // Makes both files anew ("SWC…TMP" and "OWC…TMP.html" in the temporary
    // folder). Throws std::system_error naming the folder and the cause;
    // until both exist the others make them again first.
    void Make();
    // Make(), unless both files are there.
    void MakeIfMissing();
    QString SourcePath() const;
    QString OutputPath() const;
    // The result file holds a whole document.
    bool HasResult() const { return resultWritten_; }

    // Shows a conversion: the source it converted written to the source
    // file, its document to the result file, put into the HTML view a piece
    // at a time and loaded in the preview, or reloaded there where the user
    // scrolled it to (keepScroll). Throws, naming the file, when a file
    // cannot be written; the views then keep what they showed.
    void Show(const ConversionResult& result, bool keepScroll);
    // Stops filling the HTML view with a result that is no longer wanted.
    void CancelShowing();
    // The HTML view is still filling with the last result.
    bool IsShowing() const;

    // The HTML view's whole text, as the user left it.
    QString Text();
    // The conversion whose result is shown; nothing before the first.
    const std::optional<ConversionInput>& Shown() const { return shown_; }

private:
    QPlainTextEdit& htmlView_;
    QWebEngineView& preview_;
    std::unique_ptr<ChunkedTextFill> fill_;
    TempFile source_;
    TempFile output_;
    bool resultWritten_ = false;
    std::optional<ConversionInput> shown_;
};

}  // namespace kestrin
