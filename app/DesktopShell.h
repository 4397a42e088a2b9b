// What the window asks of the desktop: a message box, the file dialogs, the
// print dialog and the web browser. Tests put a recorder in its place, so they neither block
// on a modal dialog nor start a browser.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QPrinter;
class QWidget;

namespace kestrin {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;

    // A modal box with a single OK button.
    virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) = 0;

    // The file the user picks to open, starting in folder; empty when they cancel.
    // filter is in QFileDialog's form ("Sources (*.c *.h);;All files (*)").
    virtual QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;

    // Where the user chooses to save, starting from suggested; empty when
    // they cancel. Replacing an existing file has been confirmed.
    virtual QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                    const QString& filter) = 0;

    // Shows url in the user's default web browser; false when none could be started.
    virtual bool OpenInBrowser(const QUrl& url) = 0;

    // Lets the user choose a printer and set printer up (the print dialog);
    // false when they cancel.
    virtual bool AskPrinter(QWidget* parent, QPrinter& printer) = 0;
};

}  // namespace kestrin
