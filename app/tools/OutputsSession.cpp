// Keeps what the window writes for every lexer and format, so that two builds
// can be compared byte for byte: for each sample (loaded as a dropped file is)
// and each lexer and format the settings page offers, Convert is pressed and
// the source and result temporary files and the HTML view's text are copied
// to OUTPUT_DIR/SAMPLE.LEXER.FORMAT.{source,html,view}.
//
//   kestrin-window-outputs OUTPUT_DIR SAMPLE...
#include "ConsoleShell.h"
#include "DropFilesEvent.h"
#include "MainWindow.h"
#include "WindowComponent.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

bool Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    if (QFile::copy(from, to)) return true;
    std::fprintf(stderr, "%s: cannot copy to %s\n", qPrintable(from), qPrintable(to));
    return false;
}

bool Write(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0) return true;
    std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR SAMPLE...\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) return 1;

    kestrin::ConsoleShell shell;
    kestrin::MainWindow frmKestrin(shell);
    auto& btnConvert = kestrin::WindowComponent<QPushButton>(frmKestrin, "btnConvert");
    auto& redtOutput = kestrin::WindowComponent<QPlainTextEdit>(frmKestrin, "redtOutput");
    auto& cbxFormat = kestrin::WindowComponent<QComboBox>(frmKestrin, "cbxFormat");
    auto& cbxLexer = kestrin::WindowComponent<QComboBox>(frmKestrin, "cbxLexer");
    frmKestrin.show();
    if (!QTest::qWaitForWindowExposed(&frmKestrin)) return 1;

    int written = 0;
    for (int i = 2; i < argc; ++i) {
        const QString sample = QString::fromLocal8Bit(argv[i]);
        for (int lexer = 0; lexer < cbxLexer.count(); ++lexer) {
            for (int format = 0; format < cbxFormat.count(); ++format) {
                // Loaded again each time: Convert widens the editor's tabs.
                QCoreApplication::postEvent(&frmKestrin, new kestrin::DropFilesEvent({sample}));
                QCoreApplication::processEvents();
                cbxLexer.setCurrentIndex(lexer);
                cbxFormat.setCurrentIndex(format);
                const int messages = shell.Messages();
                btnConvert.click();
                if (!QTest::qWaitFor([&] { return !frmKestrin.IsConverting(); }, 120000) ||
                    shell.Messages() != messages) {
                    std::fprintf(stderr, "%s: the conversion did not finish\n", qPrintable(sample));
                    return 1;
                }
                const QString stem = output.filePath(QFileInfo(sample).fileName() + QLatin1Char('.') +
                                                     cbxLexer.currentData().toString() + QLatin1Char('.') +
                                                     cbxFormat.currentData().toString());
                if (!Copy(frmKestrin.SourceTempPath(), stem + QStringLiteral(".source")) ||
                    !Copy(frmKestrin.OutputTempPath(), stem + QStringLiteral(".html")) ||
                    !Write(stem + QStringLiteral(".view"), redtOutput.toPlainText()))
                    return 1;
                ++written;
            }
        }
    }
    std::printf("%d conversions kept in %s\n", written, argv[1]);
    return 0;
}
