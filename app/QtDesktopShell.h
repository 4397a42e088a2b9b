// The desktop as Qt reaches it: QMessageBox, QFileDialog and QDesktopServices.
#pragma once

#include "DesktopShell.h"

namespace kestrin {

// Answers requests with blocking Qt dialogs and the desktop's URL handler. It holds no state, so
// calls may come in any order; a dialog call returns once the user has closed the dialog.
class QtDesktopShell : public DesktopShell {
public:
    void ShowMessage(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) override;
    QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter) override;
    QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                            const QString& filter) override;
    bool OpenInBrowser(const QUrl& url) override;
    bool AskPrinter(QWidget* parent, QPrinter& printer) override;
};

}  // namespace kestrin
