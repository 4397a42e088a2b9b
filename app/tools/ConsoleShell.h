// A desktop shell for the scripted tools: messages go to standard error
// instead of a modal box, no file dialog opens and no browser is started.
#pragma once

#include "DesktopShell.h"

#include <cstdio>

namespace kestrin {

class ConsoleShell : public DesktopShell {
public:
    void ShowMessage(QWidget*, const QString& caption, const QString& text, QMessageBox::Icon) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        ++messages_;
    }
    QString AskOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool OpenInBrowser(const QUrl&) override { return false; }
    bool AskPrinter(QWidget*, QPrinter&) override { return false; }

    int Messages() const { return messages_; }

private:
    int messages_ = 0;
};

}  // namespace kestrin
