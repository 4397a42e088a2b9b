// A desktop shell for the scripted tools: messages go to standard error
// instead of a modal box, and no browser is started.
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
    bool OpenInBrowser(const QUrl&) override { return false; }

    int Messages() const { return messages_; }

private:
    int messages_ = 0;
};

}  // namespace kestrin
