// A desktop shell that records instead of acting: no modal box to block the
// test, no browser started.
#pragma once

#include "DesktopShell.h"

#include <QList>

namespace kestrin::test {

struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

class RecordingShell : public DesktopShell {
public:
    void ShowMessage(QWidget*, const QString& caption, const QString& text, QMessageBox::Icon icon) override {
        messages.append({caption, text, icon});
    }
    bool OpenInBrowser(const QUrl& url) override {
        openedUrls.append(url);
        return true;
    }

    QList<Message> messages;
    QList<QUrl> openedUrls;
};

}  // namespace kestrin::test
