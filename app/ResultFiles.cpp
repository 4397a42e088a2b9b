/*
 * Keeps a conversion's source and result in two temporary files and shows the result in two views.
 * Show writes both files before it touches either view, so a failed write leaves the views as they
 * were. The HTML view then fills piece by piece from memory, while the preview loads the result
 * file.
 */
#include "ResultFiles.h"

#include "ChunkedTextFill.h"
#include "EditorText.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWebEngineView>

namespace kestrin {

namespace {

TempFile MakeTempFileName(std::string_view prefix, std::string_view extension) {
    // The prefix's first three letters, a unique hexadecimal part, ".TMP".
    return TempFile::Create(TempDirectory(), prefix.substr(0, 3), ".TMP" + std::string(extension));
}

QString PathText(const TempFile& file) { return QFile::decodeName(QByteArray::fromStdString(file.Path())); }

}  // namespace

ResultFiles::ResultFiles(QPlainTextEdit& htmlView, QWebEngineView& preview)
    : htmlView_(htmlView), preview_(preview), fill_(std::make_unique<ChunkedTextFill>(htmlView)) {}

ResultFiles::~ResultFiles() = default;

void ResultFiles::Make() {
    // Without both files Convert stays harmless: it tries again and reports why it cannot.
    source_ = {};
    output_ = {};
    resultWritten_ = false;
    TempFile source = MakeTempFileName("SWCH", "");
    TempFile output = MakeTempFileName("OWCH", ".html");
    // Reached once both files exist: if the second creation throws, both members stay empty and
    // MakeIfMissing starts over with a new pair.
    source_ = std::move(source);
    output_ = std::move(output);
}

void ResultFiles::MakeIfMissing() {
    if (!source_.IsValid() || !output_.IsValid()) Make();
}

QString ResultFiles::SourcePath() const { return PathText(source_); }

QString ResultFiles::OutputPath() const { return PathText(output_); }

void ResultFiles::Show(const ConversionResult& result, bool keepScroll) {
    MakeIfMissing();
    StdioFile sourceFile = source_.OpenForWriting();
    sourceFile.WriteAll(result.input.source.toStdString());
    sourceFile.Close();
    // Stays false if the write below throws, since the file may then hold only part of a document.
    resultWritten_ = false;
    StdioFile output = output_.OpenForWriting();
    output.WriteAll(result.document);
    output.Close();
    resultWritten_ = true;
    shown_ = result.input;
    fill_->Start(result.text);
    const QUrl url = QUrl::fromLocalFile(OutputPath());
    // The path stays the same between conversions, so a reload picks up the new content; the URL
    // differs at the first showing and after Make has made new files.
    if (keepScroll && preview_.url() == url)
        preview_.reload();
    else
        preview_.setUrl(url);
}

void ResultFiles::CancelShowing() { fill_->Cancel(); }

bool ResultFiles::IsShowing() const { return fill_->IsFilling(); }

QString ResultFiles::Text() {
    // A live result still filling the view is wanted whole.
    fill_->Finish();
    return EditorText(htmlView_);
}

}  // namespace kestrin
