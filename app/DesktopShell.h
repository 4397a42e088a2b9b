// What the window asks of the desktop: a message box and the web browser.
// Tests put a recorder in its place, so they neither block on a modal box nor
// start a browser.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

namespace kestrin {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;

    // A modal box with a single OK button.
    virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                             QMessageBox::Icon icon) = 0;

    // Shows url in the user's default web browser; false when none could be started.
    virtual bool OpenInBrowser(const QUrl& url) = 0;
};

}  // namespace kestrin
