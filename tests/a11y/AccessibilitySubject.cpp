// The window as assistive technology meets it, for atspi_walk.py: the real
// main window with a sample source, its settings in a fresh folder, and a
// desktop shell that answers every dialog at once (cancelled) and opens no
// browser. It says on standard output which controls there are and each
// click it sees, so the walker can tell that a click through the
// accessibility tree reached the button.
//
//   kestrin-a11y-subject ko|en
#include "DesktopShell.h"
#include "Language.h"
#include "MainWindow.h"
#include "WebAccessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

class AnsweringShell : public kestrin::DesktopShell {
public:
    void ShowMessage(QWidget*, const QString& caption, const QString& text, QMessageBox::Icon) override {
        Say(QStringLiteral("message %1: %2").arg(caption, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    QString AskOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool OpenInBrowser(const QUrl& url) override {
        Say(QStringLiteral("browser %1").arg(url.toString()));
        return true;
    }
    bool AskPrinter(QWidget*, QPrinter&) override { return false; }
};

}  // namespace

int main(int argc, char* argv[]) {
    kestrin::LetScreenReadersReadPages();  // as the window's start-up does
    const QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrin-a11y-subject"));
    const std::optional<kestrin::Language> language =
        kestrin::FindLanguage(argc == 2 ? QString::fromLatin1(argv[1]) : QString());
    if (!language) {
        std::fprintf(stderr, "usage: %s ko|en\n", argv[0]);
        return 2;
    }
    const QTemporaryDir folder;
    qputenv("TMPDIR", QFile::encodeName(folder.path()));
    AnsweringShell shell;
    kestrin::MainWindow frmKestrin(shell, {folder.filePath(QStringLiteral("kestrin.conf")), language, {}});
    const QString sample = QStringLiteral("int answer = 42; // 답\n");
    frmKestrin.findChild<QPlainTextEdit*>(QStringLiteral("redtSource"))->setPlainText(sample);
    QGuiApplication::clipboard()->setText(sample);
    // Each control a user works, by class, so the walker knows how many of
    // each kind the tree must hold.
    for (QWidget* widget : frmKestrin.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        // The parts of Qt's own widgets: a tab bar and its arrows, a spin box's field.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")) ||
            qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr)
            continue;
        Say(QStringLiteral("control %1 %2")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName()));
    }
    for (QAbstractButton* button : frmKestrin.findChildren<QAbstractButton*>()) {
        if (button->isCheckable())  // what a check box's Toggle action gives
            QObject::connect(button, &QAbstractButton::toggled, [button](bool on) {
                Say(QStringLiteral("toggled %1 %2").arg(button->objectName(), QLatin1String(on ? "on" : "off")));
            });
        else
            QObject::connect(button, &QAbstractButton::clicked,
                             [button] { Say(QStringLiteral("clicked %1").arg(button->objectName())); });
    }
    frmKestrin.show();
    Say(QStringLiteral("ready"));
    return QApplication::exec();
}
