#include "QtDesktopShell.h"

#include <QDesktopServices>

namespace kestrin {

void QtDesktopShell::ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                                 QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtDesktopShell::OpenInBrowser(const QUrl& url) {
    // The desktop's handler for the URL: no shell and no command string.
    return QDesktopServices::openUrl(url);
}

}  // namespace kestrin
