// The real main window, shown with its temporary files in a fresh directory,
// and the few steps the GUI tests share.
#pragma once

#include "RecordingShell.h"
#include "TfrmKestrin.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

namespace kestrin::test {

class WindowFixture {
public:
    // Shows a window whose TMPDIR is a fresh directory, or tempDir when given.
    explicit WindowFixture(const QString& tempDir = {});
    ~WindowFixture();

    TfrmKestrin& Window() { return *window_; }
    RecordingShell& Shell() { return shell_; }
    QString ScratchPath(const QString& name) const { return scratch_.filePath(name); }
    QString TempDir() const { return tempDir_; }

    // Puts source into the editor and clicks Convert.
    void Convert(const QString& source);
    // Clicks Convert and waits until the preview has loaded the result.
    bool ConvertAndWaitForPreview(const QString& source);
    // The preview page's value of a JavaScript expression.
    QVariant PreviewValue(const QString& expression);

private:
    QTemporaryDir scratch_;
    QString tempDir_;
    QByteArray savedTmpDir_;
    RecordingShell shell_;
    std::unique_ptr<TfrmKestrin> window_;
};

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace kestrin::test
