// Start-up: the application, the main window, the event loop until the
// window is closed.
#include "QtDesktopShell.h"
#include "TfrmKestrin.h"
#include "icons/ApplicationIcon.h"

#include <QApplication>

#include <cstdlib>
#include <exception>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrin"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.kestrin"));
    QApplication::setWindowIcon(kestrin::ApplicationIcon());

    kestrin::QtDesktopShell shell;
    try {
        kestrin::TfrmKestrin frmKestrin(shell);
        frmKestrin.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        // The handlers show their own errors; this is a window that could not be made.
        shell.ShowMessage(nullptr, QStringLiteral("에러"), QString::fromUtf8(error.what()), QMessageBox::Critical);
        return EXIT_FAILURE;
    }
}
