// The conversion's two files and the two views that show what they hold: a
// private temporary copy of the source, the result document beside it, the
// HTML source view and the preview, which shows the result file.
#pragma once

#include "ConversionInput.h"
#include "ConversionOptions.h"
#include "TempFile.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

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

    // Writes source to the source file, converts that file into the result
    // file and shows the result in both views; the HTML view fills as Show's does.
    // overlay: what options.overlay points into, kept with the result shown.
    void Convert(const QString& source, const ConversionOptions& options,
                 std::shared_ptr<const KindOverlay> overlay = nullptr);
    // Shows a document converted elsewhere (from conversion): written to the
    // result file, put into the HTML view a piece at a time, reloaded in the
    // preview where it was scrolled to. Throws when the result file cannot be written.
    void Show(const std::string& document, const QString& text, const ConversionInput& conversion);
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
