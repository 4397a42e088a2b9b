// Start-up: the command line, the application, the main window, the event
// loop until the window is closed.
#include "DesktopScheme.h"
#include "Language.h"
#include "MainWindow.h"
#include "QtDesktopShell.h"
#include "WebAccessibility.h"
#include "icons/ApplicationIcon.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

namespace {

// Differs from EXIT_FAILURE, so a calling script can tell a refused command line from a window
// that could not be made.
constexpr int kExitUsage = 2;

constexpr const char* kHelp =
    "Usage: kestrin [--lang en|ko] [FILE...]\n"
    "Turns C and C++ source into coloured HTML, in a window.\n"
    "\n"
    "  FILE         a source to open, as the Open button does; the window holds one\n"
    "               source, so with several the first is opened and the others named\n"
    "  --lang CODE  the window's language for this run: ko (Korean) or en (English);\n"
    "               without it, the one chosen on the settings page (Korean at first)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Qt's own options (such as -platform) are taken as well.\n";

// What the command line asks for, once Qt has taken its own options out.
struct CommandLine {
    // Stays empty without --lang, which leaves the choice to the settings page.
    std::optional<kestrin::Language> language;
    QStringList files;
    QString error;  // a usage error, for standard error
};

// Drops the language and files gathered so far; main recognises a refusal by the non-empty error
// alone.
CommandLine Refused(const QString& error) { return {{}, {}, error}; }

// Reads from left to right, past the program name at index 0, and stops at the first error. A
// repeated --lang replaces the one before. For example, "--lang en a.c -- -b.c" gives English and
// the files a.c and -b.c.
CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool options = true;  // until "--": after it every argument is a file
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString code;
        // A lone dash counts as a file name, not as an option.
        if (!options || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            line.files << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (argument == QLatin1String("--lang")) {
            // The increment steps onto the code, so the loop does not take it for a file. With
            // --lang as the last of two arguments, i goes from 1 to 2, equals the size, and is
            // refused before it is used as an index.
            if (++i == arguments.size()) return Refused(QStringLiteral("option '--lang' needs a language code"));
            code = arguments[i];
        } else if (argument.startsWith(QLatin1String("--lang="))) {
            // 7 is the length of "--lang=", so "--lang=ko" leaves "ko".
            code = argument.mid(7);
        } else {
            return Refused(QStringLiteral("unknown option '%1'").arg(argument));
        }
        line.language = kestrin::FindLanguage(code);
        if (!line.language)
            return Refused(
                QStringLiteral("unknown language '%1'; the languages are %2").arg(code, kestrin::LanguageCodes()));
    }
    return line;
}

// --help and --version answer without a display.
std::optional<int> AnswerWithoutWindow(int argc, char* argv[]) {
    // Whichever of these options comes first wins, even behind an argument that ParseCommandLine
    // would refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return EXIT_SUCCESS;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // The literals are joined at compile time, so KESTRIN_VERSION must itself be a string
            // literal.
            std::fputs("kestrin (Kestrin) " KESTRIN_VERSION "\n", stdout);
            return EXIT_SUCCESS;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv)) return *status;

    kestrin::LetScreenReadersReadPages();
    const QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrin"));
    QApplication::setApplicationVersion(QStringLiteral(KESTRIN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.kestrin"));
    QApplication::setWindowIcon(kestrin::ApplicationIcon());
    kestrin::WebPagesFollowDesktopScheme();

    // Read from Qt's list after the application is made: Qt has removed its own options by then,
    // and one such as -platform would otherwise be refused as unknown.
    const CommandLine line = ParseCommandLine(QApplication::arguments());
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "kestrin: %s\nTry 'kestrin --help' for more information.\n", qUtf8Printable(line.error));
        return kExitUsage;
    }

    // Declared outside the try, so the catch block can still show a message once the window is
    // gone.
    kestrin::QtDesktopShell shell;
    try {
        kestrin::MainWindow frmKestrin(shell, {kestrin::DefaultSettingsPath(), line.language, line.files});
        frmKestrin.show();
        // On return the window is destroyed before the shell and the application, so no widget
        // outlives the QApplication.
        return QApplication::exec();
    } catch (const std::exception& error) {
        // The handlers show their own errors; this is a window that could not be made.
        shell.ShowMessage(nullptr, QStringLiteral("에러"), QString::fromUtf8(error.what()), QMessageBox::Critical);
        return EXIT_FAILURE;
    }
}
