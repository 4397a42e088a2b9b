/*
 * Passes each request to a modal Qt dialog or the desktop's URL handler and returns its answer,
 * keeping nothing between calls.
 */
#include "QtDesktopShell.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPrintDialog>

namespace kestrin {

void QtDesktopShell::ShowMessage(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

QString QtDesktopShell::AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter) {
    // Cancelling gives a null string, so an empty name means that no file was chosen.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtDesktopShell::AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                        const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// True means the URL was handed over, not that a page has loaded.
bool QtDesktopShell::OpenInBrowser(const QUrl& url) {
    // The desktop's handler for the URL: no shell and no command string.
    return QDesktopServices::openUrl(url);
}

bool QtDesktopShell::AskPrinter(QWidget* parent, QPrinter& printer) {
    // The dialog writes the user's choices into the caller's printer.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kestrin
