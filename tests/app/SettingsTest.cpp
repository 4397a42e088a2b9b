// What the window remembers between runs, and the settings page's choices:
// the round trip through the settings file, a file it cannot read, the
// button that restores the designed defaults, and how the choices of format
// and theme change what the page offers.
#include "ClangReading.h"
#include "DocumentDefaults.h"
#include "EditorText.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrin;
using namespace kestrin::test;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The settings as the page shows them, without the window's place.
WindowSettings ShownSettings(MainWindow& window) {
    WindowSettings values = window.CurrentSettings();
    values.geometry.clear();
    return values;
}

// Moves every choice on the settings page away from its default.
void ChangeEveryChoice(const WindowComponents& ui, const QString& header) {
    ui.redtTop->setPlainText(header);
    ui.redtBottom->setPlainText(QStringLiteral("</pre>\n</div>\n"));
    ChooseByName(*ui.cbxFormat, QStringLiteral("inline"));
    ChooseByName(*ui.cbxTheme, QStringLiteral("dark"));
    ChooseByName(*ui.cbxLexer, QStringLiteral("modern"));
    ui.spnTabWidth->setValue(8);
    ui.spnFontSize->setValue(12);
    ui.chkLineNumbers->setChecked(true);
    ui.chkConvertWhileTyping->setChecked(true);
    ChooseByName(*FindComponent<QComboBox>(*ui.TabSheet2Content, "cbxSelectedLines"), QStringLiteral("alone"));
    FindComponent<QCheckBox>(*ui.TabSheet2Content, "chkReadDiffs")->setChecked(true);
}

// A file in a folder made for it.
QString SettingsFileIn(const QString& folder) {
    QDir().mkpath(folder);
    return folder + QStringLiteral("/kestrin.conf");
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void everyChoiceComesBackAtTheNextStart() {
        const QTemporaryDir config;
        const QString path = config.filePath(QStringLiteral("kestrin/kestrin.conf"));  // the folder is made
        WindowSettings chosen;
        QByteArray geometry;
        {
            WindowFixture fixture({}, path);
            MainWindow& window = fixture.Window();
            const WindowComponents& ui = fixture.Components();
            // Commas, equals signs and brackets are what an INI file could misread.
            ChangeEveryChoice(ui, QStringLiteral("<div class=\"code\">, = ; [section]\n<pre>"));
            ChooseByName(*ui.cbxLanguage,
                         TestLanguage() == Language::Korean ? QStringLiteral("en") : QStringLiteral("ko"));
            window.move(100, 80);
            window.resize(700, 720);
            QTRY_COMPARE(window.size(), QSize(700, 720));
            chosen = ShownSettings(window);
            geometry = window.saveGeometry();
            fixture.Close();
        }
        QVERIFY(QFile::exists(path));

        WindowFixture again({}, path);
        MainWindow& window = again.Window();
        const WindowComponents& ui = again.Components();
        const WindowSettings shown = ShownSettings(window);
        QCOMPARE(shown.header, chosen.header);
        QCOMPARE(shown.footer, chosen.footer);
        QCOMPARE(shown.format, chosen.format);
        QCOMPARE(shown.theme, chosen.theme);
        QCOMPARE(shown.lexer, chosen.lexer);
        QCOMPARE(shown.lineNumbers, chosen.lineNumbers);
        QCOMPARE(shown.tabWidth, 8);
        QCOMPARE(shown.fontSize, 12);
        QCOMPARE(shown.convertWhileTyping, chosen.convertWhileTyping);
        QCOMPARE(shown.selectedLines, QStringLiteral("alone"));
        QVERIFY(shown.readDiffs);
        QCOMPARE(shown.language, chosen.language);
        QCOMPARE(window.geometry(), QRect(100, 80, 700, 720));
        // --lang (here the test's language) holds for one run; the page's choice is remembered.
        QCOMPARE(ui.cbxLanguage->currentData().toString(), QString::fromLatin1(LanguageInfoOf(TestLanguage()).code));
        QVERIFY(window.CurrentSettings().language != TestLanguage());
        QVERIFY(again.Shell().messages.isEmpty());
    }

    void aFirstStartHasTheDesignedSettings() {
        WindowFixture fixture;

        QVERIFY(!QFile::exists(fixture.SettingsPath()));
        WindowSettings designed = DesignedSettings();
        designed.language = Language::Korean;
        QCOMPARE(ShownSettings(fixture.Window()), designed);
        QCOMPARE(EditorText(*fixture.Components().redtTop), Text(kDefaultHeader));
        QVERIFY(!fixture.Components().chkConvertWhileTyping->isChecked());
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // A file the window cannot read starts it with the defaults and one
    // message naming the file and the cause; the file stays as it is until
    // the user changes a setting.
    void aFileItCannotReadIsReportedOnceAndKept_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("damaged") << QStringLiteral("damaged") << Ui("%1: 설정 파일의 형식이 아닙니다").arg(QString());
        QTest::newRow("values not understood")
            << QStringLiteral("values")
            << QStringLiteral("conversion/format, conversion/lineNumbers, conversion/tabWidth");
        QTest::newRow("a folder") << QStringLiteral("folder") << Reason(EISDIR);
        QTest::newRow("no read permission") << QStringLiteral("unreadable") << Reason(EACCES);
    }

    void aFileItCannotReadIsReportedOnceAndKept() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        if (kind == QLatin1String("unreadable") && ::geteuid() == 0) QSKIP("permissions do not stop root");
        const QTemporaryDir config;
        const QString path = SettingsFileIn(config.filePath(QStringLiteral("kestrin")));
        QByteArray bytes;
        if (kind == QLatin1String("damaged")) bytes = QByteArray("[conversion\nformat=inline\n\x01\xFF garbage\n");
        if (kind == QLatin1String("values"))
            bytes = "[conversion]\nformat=nonsense\ntheme=dark\nlineNumbers=maybe\ntabWidth=17\n";
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            WriteBytes(path, bytes);
        if (kind == QLatin1String("unreadable")) QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));

        {
            WindowFixture fixture({}, path);
            MainWindow& window = fixture.Window();
            QCOMPARE(fixture.Shell().messages.size(), 1);
            const QString shown = fixture.Shell().messages[0].text;
            QVERIFY2(shown.contains(path) && shown.contains(cause), qPrintable(shown));
            QCOMPARE(fixture.Shell().messages[0].caption, Ui("설정"));
            WindowSettings expected = DesignedSettings();
            // What could be read is kept.
            if (kind == QLatin1String("values")) {
                expected.theme = QStringLiteral("dark");
                expected.header = QString::fromStdString(DefaultHeader(*FindTheme("dark")));
            }
            QCOMPARE(ShownSettings(window), expected);

            fixture.Convert(QStringLiteral("int a;"));
            window.resize(window.size() + QSize(40, 40));
            fixture.Close();
            QCOMPARE(fixture.Shell().messages.size(), 1);
        }
        if (kind != QLatin1String("folder")) {
            if (kind == QLatin1String("unreadable"))
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(ReadBytes(path), bytes);
        }
        QVERIFY(QFileInfo(path).isDir() == (kind == QLatin1String("folder")));
    }

    // Changing a setting writes the whole file anew, and the next start reads it.
    void changingASettingReplacesADamagedFile() {
        const QTemporaryDir config;
        const QString path = SettingsFileIn(config.filePath(QStringLiteral("kestrin")));
        WriteBytes(path, QByteArray("[conversion\nformat=inline\n\x01\xFF garbage\n"));
        {
            WindowFixture fixture({}, path);
            QCOMPARE(fixture.Shell().messages.size(), 1);
            fixture.Components().chkLineNumbers->setChecked(true);
            fixture.Close();
        }
        WindowFixture again({}, path);
        QVERIFY(again.Shell().messages.isEmpty());
        QVERIFY(again.Components().chkLineNumbers->isChecked());
    }

    // A settings file that is a link to one kept elsewhere stays a link.
    void aLinkedSettingsFileStaysALink() {
        const QTemporaryDir config;
        const QString kept = config.filePath(QStringLiteral("dotfiles/kestrin.conf"));
        const QString path = SettingsFileIn(config.filePath(QStringLiteral("kestrin")));
        QDir().mkpath(config.filePath(QStringLiteral("dotfiles")));
        WriteBytes(kept, "[conversion]\ntheme=dark\n");
        QVERIFY(QFile::link(kept, path));
        {
            WindowFixture fixture({}, path);
            QCOMPARE(fixture.Components().cbxTheme->currentData().toString(), QStringLiteral("dark"));
            fixture.Components().chkLineNumbers->setChecked(true);
            fixture.Close();
        }
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(ReadBytes(kept).contains("lineNumbers=true"));
        QVERIFY(ReadBytes(kept).contains("theme=dark"));
    }

    void aSettingsFileThatCannotBeWrittenIsReportedOnce() {
        const QTemporaryDir config;
        // The settings folder's place is taken by a file.
        WriteBytes(config.filePath(QStringLiteral("kestrin")), "not a folder");
        const QString path = config.filePath(QStringLiteral("kestrin/kestrin.conf"));
        WindowFixture fixture({}, path);
        const WindowComponents& ui = fixture.Components();

        // Reading it already failed.
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QVERIFY(fixture.Shell().messages[0].text.contains(Reason(ENOTDIR)));

        ui.chkLineNumbers->setChecked(true);
        fixture.Close();
        ui.chkLineNumbers->setChecked(false);
        fixture.Close();

        QCOMPARE(fixture.Shell().messages.size(), 2);
        QCOMPARE(fixture.Shell().messages[1].caption, Ui("에러"));
        QVERIFY2(fixture.Shell().messages[1].text.contains(config.filePath(QStringLiteral("kestrin"))),
                 qPrintable(fixture.Shell().messages[1].text));
    }

    void restoringTheDefaultsKeepsTheLanguageAndCanBeUndone() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        const QString edited = QStringLiteral("<pre class=\"mine\">");
        ChangeEveryChoice(ui, edited);
        const Language language = window.CurrentSettings().language;

        QTest::mouseClick(ui.btnRestoreDefaults, Qt::LeftButton);

        WindowSettings designed = DesignedSettings();
        designed.language = language;
        QCOMPARE(ShownSettings(window), designed);
        ui.redtTop->undo();
        QCOMPARE(EditorText(*ui.redtTop), edited);

        fixture.Close();
        const WindowFixture again({}, fixture.SettingsPath());
        QCOMPARE(EditorText(*again.Components().redtBottom), Text(kDefaultFooter));
        QCOMPARE(again.Components().cbxFormat->currentData().toString(), QStringLiteral("font"));
    }

    // The default header follows the theme and the font size; a header the
    // user edited stays.
    void theHeaderFollowsTheThemeAndSizeUntilEdited() {
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();

        ChooseByName(*ui.cbxTheme, QStringLiteral("dark"));
        QCOMPARE(EditorText(*ui.redtTop).toStdString(), DefaultHeader(*FindTheme("dark")));
        ui.spnFontSize->setValue(11);
        QCOMPARE(EditorText(*ui.redtTop).toStdString(), DefaultHeader(*FindTheme("dark"), 11));
        ChooseByName(*ui.cbxTheme, QStringLiteral("light"));
        QCOMPARE(EditorText(*ui.redtTop).toStdString(), DefaultHeader(*FindTheme("light"), 11));
        ChooseByName(*ui.cbxTheme, QStringLiteral("classic"));
        ui.spnFontSize->setValue(kDefaultFontSize);
        QCOMPARE(EditorText(*ui.redtTop), Text(kDefaultHeader));

        ui.redtTop->setPlainText(QStringLiteral("<pre>"));
        ChooseByName(*ui.cbxTheme, QStringLiteral("dark"));
        ui.spnFontSize->setValue(14);
        QCOMPARE(EditorText(*ui.redtTop), QStringLiteral("<pre>"));
    }

    // The font size reaches the preview and what Send to clipboard copies,
    // in the formats that style the block themselves as in the one whose
    // default header does; the setting sits below the designed page, which
    // scrolls to it.
    void theFontSizeReachesThePreviewAndTheCopy_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("font") << QStringLiteral("font");
        QTest::newRow("inline") << QStringLiteral("inline");
        QTest::newRow("classes") << QStringLiteral("classes");
    }

    void theFontSizeReachesThePreviewAndTheCopy() {
        QFETCH(QString, format);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, format);
        ui.PageControl1->setCurrentWidget(ui.TabSheet2);
        fixture.Window().activateWindow();
        ui.spnFontSize->setFocus();
        QTRY_VERIFY(ui.spnFontSize->hasFocus());
        QTRY_VERIFY(ui.TabSheet2->viewport()->rect().contains(ui.spnFontSize->geometry().translated(
            ui.spnFontSize->parentWidget()->mapTo(ui.TabSheet2->viewport(), QPoint()))));
        QTest::keyClick(ui.spnFontSize, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ui.spnFontSize, QStringLiteral("15"));
        QCOMPARE(ui.spnFontSize->value(), 15);

        QVERIFY(fixture.ConvertAndWaitForPreview(QStringLiteral("int a;\n")));
        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        // 15 points are 20 CSS pixels.
        QCOMPARE(
            fixture.PreviewValue(QStringLiteral("getComputedStyle(document.querySelector('pre')).fontSize")).toString(),
            QStringLiteral("20px"));
        QVERIFY(QApplication::clipboard()->mimeData()->html().contains(QLatin1String("font-size:15pt")));
    }

    // Line numbers only where the format has them; the header and footer
    // only where they wrap the document, and a note saying so elsewhere.
    void theFormatDecidesWhatThePageOffers() {
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ui.PageControl1->setCurrentWidget(ui.TabSheet2);

        for (const FormatInfo& format : Formats()) {
            ChooseByName(*ui.cbxFormat, Text(format.name));
            QCOMPARE(ui.chkLineNumbers->isEnabled(), format.lineNumbers);
            QCOMPARE(ui.redtTop->isEnabled(), format.headerFooter);
            QCOMPARE(ui.redtBottom->isEnabled(), format.headerFooter);
            QCOMPARE(ui.lblHeaderNote->isVisible(), !format.headerFooter);
            QCOMPARE(ui.lblFooterNote->isVisible(), !format.headerFooter);
        }
        QVERIFY(ui.lblHeaderNote->text().contains(QLatin1String("font")));
        QCOMPARE(ui.cbxFormat->count(), qsizetype(Formats().size()));
        // The fixed themes and those that follow the reader's setting, for every format.
        QCOMPARE(ui.cbxTheme->count(), qsizetype(Themes().size() + SchemeThemes().size()));
        // A lexer that asks clang where the window has clang.
        QCOMPARE(ui.cbxLexer->count(),
                 qsizetype(std::count_if(Lexers().begin(), Lexers().end(), [](const LexerInfo& lexer) {
                     return !lexer.asksClang || ClangIsAvailable();
                 })));
    }

    // The tab width is offered for the lexers whose rows take one.
    void theTabWidthIsOfferedWhereItCounts() {
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();

        for (const LexerInfo& lexer : Lexers()) {
            if (lexer.asksClang && !ClangIsAvailable()) continue;
            ChooseByName(*ui.cbxLexer, Text(lexer.name));
            QCOMPARE(ui.spnTabWidth->isEnabled(), lexer.TakesTabWidth());
        }
        QCOMPARE(ui.spnTabWidth->minimum(), kMinTabWidth);
        QCOMPARE(ui.spnTabWidth->maximum(), kMaxTabWidth);
        QCOMPARE(ui.spnTabWidth->value(), kDefaultTabWidth);
    }

    // The language applies at once, to every text, and is remembered.
    void theLanguageChangesAtOnce() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();

        const QString other = TestLanguage() == Language::Korean ? QStringLiteral("en") : QStringLiteral("ko");
        ChooseByName(*ui.cbxLanguage, other);
        ChooseByName(*ui.cbxLanguage, QStringLiteral("en"));
        QTRY_COMPARE(ui.btnConvert->text(), QStringLiteral("Convert"));
        QCOMPARE(ui.PageControl1->tabText(1), QStringLiteral("Settings"));
        QCOMPARE(ui.Label3->text(), QStringLiteral("HEADER for the HTML conversion"));
        QCOMPARE(window.CurrentSettings().language, Language::English);
        // A new caption does not take a button's shortcut with it.
        QCOMPARE(ui.btnConvert->shortcut(), QKeySequence(QStringLiteral("Ctrl+Return")));

        ChooseByName(*ui.cbxLanguage, QStringLiteral("ko"));
        QTRY_COMPARE(ui.btnConvert->text(), QStringLiteral("변환"));
        QCOMPARE(ui.Label3->text(), QStringLiteral("HTML 변환시 HEADER 설정"));
        QCOMPARE(window.CurrentSettings().language, Language::Korean);
    }
};

QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
