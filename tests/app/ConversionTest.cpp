// Convert through the real window: the editors, the two temporary files, the
// HTML source view and the preview.
#include "Document.h"
#include "DocumentDefaults.h"
#include "EditorText.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QWebEngineView>

#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Checks the conversion window from its controls to the bytes it writes. A test builds its own
// WindowFixture, sets editors and options, converts, then compares the temporary files, the views
// and the recorded message boxes. Expected documents come from two places: HTML written out by
// hand, which pins the markup itself, and ConvertToDocument called with OptionsFor, which shows
// that the window passes its choices on to the engine. A test that asks the page for a value must
// first use ConvertAndWaitForPreview; one that needs just files and editors can use Convert. The
// last two tests spoil the temporary directory or a file in it and expect a refusal.
QByteArray Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// The document the default header and footer give around tokens.
QByteArray DefaultDocument(const QByteArray& tokens) {
    // The generator comment stands between header and tokens and belongs to neither constant, so a
    // test with its own header has to add it as well.
    return Bytes(kDefaultHeader) + Bytes(kGeneratorComment) + tokens + Bytes(kDefaultFooter);
}

// Serves as both user and group id for chown. The test that uses it runs that step as root, so the
// id only has to differ from root's.
constexpr uid_t kNobody = 65534;

// About 470 lines of mixed code, about six colour changes a line, and at
// the end one string literal to find.
QString ColourfulProgram() {
    QString program;
    // 43 blocks of 11 lines make 473 lines, and the closing literal makes 474. Only %1 is a place
    // marker for arg(); the %d inside printf has no digit after the percent sign and stays as it
    // is.
    for (int block = 0; block < 43; ++block)
        program += QStringLiteral(
                       "#include <stdio.h>\n"
                       "/* block %1: a comment */\n"
                       "static int counter_%1 = 42; // trailing comment\n"
                       "const char* name_%1 = \"string %1\";\n"
                       "char c_%1 = 'x';\n"
                       "float f_%1 = 3.14f + 0x1F;\n"
                       "int v_%1[] = {1, 'a', 2, 'b', 3, \"s\"[0], 4}; /* mixed */\n"
                       "int main_%1(void) {\n"
                       "    if (counter_%1 > 0) return printf(\"%d\\n\", counter_%1);\n"
                       "    return 0;\n"
                       "}\n")
                       .arg(block);
    // The marker text occurs once, on the last line, so the page script can find this literal by
    // its content.
    return program + QStringLiteral("const char* last = \"LAST_STRING\";\n");
}

// The computed colour and weight of the last string literal on the page.
const QString kLastStringStyle = QStringLiteral(
    "(() => {"
    "  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
    "  let last = null;"
    "  for (let node = walker.nextNode(); node; node = walker.nextNode())"
    "    if (node.data.includes('\"LAST_STRING\"')) last = node;"
    "  if (!last) return 'not found';"
    "  const style = getComputedStyle(last.parentElement);"
    "  return style.color + ' ' + style.fontWeight;"
    "})()");

// Spells a colour as getComputedStyle reports it, blanks after the commas included, so the two can
// be compared as strings. The shifts bind tighter than the masks: 0xFF8040 gives "rgb(255, 128,
// 64)".
QString CssColor(Rgb color) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(color >> 16 & 0xFF).arg(color >> 8 & 0xFF).arg(color & 0xFF);
}

// What the settings page's choices ask of the engine.
ConversionOptions OptionsFor(const QString& format, const QString& theme, bool lineNumbers) {
    // Format and theme must be names the engine knows, because both lookups are dereferenced
    // below. Lexer and tab width keep the defaults of ConversionOptions; a test that varies them
    // sets them afterwards.
    ConversionOptions options;
    options.format = FindFormat(format.toStdString());
    options.theme = FindTheme(theme.toStdString());
    options.lineNumbers = lineNumbers;
    // The header is made from the theme, so the theme has to be set first. A format without header
    // and footer keeps both fields as ConversionOptions starts them.
    if (options.format->headerFooter) {
        options.header = DefaultHeader(*options.theme);
        options.footer = std::string(kDefaultFooter);
    }
    return options;
}

mode_t PermissionsOf(const QString& path) {
    struct stat info {};
    // lstat reports on a link itself, not on what it points to. A failed call gives 0, which
    // cannot pass for the 0600 the tests expect.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100600
    // becomes 0600.
    return info.st_mode & 07777;
}

}  // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data is not a test: it
// fills the rows for the slot of the same name without the suffix, which then runs once per row.
// QFETCH finds a column by its name and type, so the two slots must agree on both.
class ConversionTest : public QObject {
    Q_OBJECT

private slots:
    // Compares against markup spelled out by hand instead of asking the engine, so a change in the
    // engine's output shows up here.
    void convertsTheSixLineExample() {
        WindowFixture fixture;
        const QString source = QStringLiteral(
            "#include <stdio.h>\n"
            "int main(void)\n"
            "{\n"
            "    /* say hi */\n"
            "    return 0; // done\n"
            "}\n");
        // White space after a token belongs to that token's colour: the line break after the
        // #include and the indent after the comment both stand before the closing tag. Dropping or
        // moving one changes the bytes compared below.
        const QByteArray document = DefaultDocument(
            "<FONT COLOR=#008000></B>#include &lt;stdio.h&gt;\n"
            "</FONT><FONT COLOR=#0000FF>int </FONT><FONT COLOR=#000000>main(</FONT><FONT COLOR=#0000FF>void</FONT>"
            "<FONT COLOR=#000000>)\n"
            "{\n"
            "    </FONT><FONT COLOR=#008000>/* say hi */\n"
            "    </FONT><FONT COLOR=#0000FF>return </FONT><FONT COLOR=#FF00FF>0</FONT><FONT COLOR=#000000>; </FONT>"
            "<FONT COLOR=#008000>// done\n"
            "</FONT><FONT COLOR=#000000>}\n</FONT>");

        // The web view loads in the background, so the page may be questioned only after this wait
        // has succeeded.
        QVERIFY(fixture.ConvertAndWaitForPreview(source));

        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        QCOMPARE(ReadBytes(window.OutputTempPath()), document);
        QCOMPARE(EditorText(*ui.redtOutput), QString::fromUtf8(document));
        QCOMPARE(ReadBytes(window.SourceTempPath()), source.toUtf8());
        // The preview has to load the result file itself, so its address is compared as well as
        // its content.
        QCOMPARE(ui.CppWebBrowser1->url(), QUrl::fromLocalFile(window.OutputTempPath()));
        // innerText drops the tags and turns &lt; back into <, so getting the exact source back
        // shows that escaping and colouring lost nothing.
        QCOMPARE(fixture.PreviewValue(QStringLiteral("document.querySelector('pre').innerText")).toString(), source);
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // Convert, both views, the file the browser button opens and Send to
    // clipboard all carry the format, theme and line numbers chosen.
    void convertsWithTheChosenFormatThemeAndLineNumbers_data() {
        // The rows use each of the three formats and each of the three themes once, not every
        // pairing; one row turns line numbers on.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("lineNumbers");
        QTest::newRow("font, dark") << QStringLiteral("font") << QStringLiteral("dark") << false;
        QTest::newRow("inline, light, line numbers") << QStringLiteral("inline") << QStringLiteral("light") << true;
        QTest::newRow("classes, classic") << QStringLiteral("classes") << QStringLiteral("classic") << false;
    }

    void convertsWithTheChosenFormatThemeAndLineNumbers() {
        QFETCH(QString, format);
        QFETCH(QString, theme);
        QFETCH(bool, lineNumbers);
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        // The choices are made before converting, since the output is expected to reflect them.
        // The lexer is left alone, so the window's starting lexer must give the same result as the
        // default in ConversionOptions.
        ChooseByName(*ui.cbxFormat, format);
        ChooseByName(*ui.cbxTheme, theme);
        ui.chkLineNumbers->setChecked(lineNumbers);
        const QString source = QStringLiteral("int main(void)\n{\n    return 0; // done\n}\n");

        QVERIFY(fixture.ConvertAndWaitForPreview(source));
        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        // The engine builds the expected document from the same choices, so a mismatch points to
        // the window's wiring and not to the markup.
        const QByteArray document =
            QByteArray::fromStdString(ConvertToDocument(source.toStdString(), OptionsFor(format, theme, lineNumbers)));
        QCOMPARE(ReadBytes(window.OutputTempPath()), document);
        QCOMPARE(EditorText(*ui.redtOutput), QString::fromUtf8(document));
        QCOMPARE(QApplication::clipboard()->mimeData()->text(), QString::fromUtf8(document));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // Convert widens the editor's tabs as the chosen lexer does: the classic
    // one to four blanks, the modern one to the next stop of the tab width.
    void convertWidensTabsAsTheLexerDoes_data() {
        QTest::addColumn<QString>("lexer");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<QString>("expanded");
        // The classic row sets a width of 8 and still expects four blanks, which shows that the
        // width is ignored there. With the modern lexer "int" ends at column 3: width 8 adds five
        // blanks to reach 8, while width 3 is already on a stop and adds three to reach 6. "ab"
        // ends at column 2, so width 3 adds one.
        QTest::newRow("classic") << QStringLiteral("classic") << 8 << QStringLiteral("int    a;\nab    c;");
        QTest::newRow("modern, 8") << QStringLiteral("modern") << 8 << QStringLiteral("int     a;\nab      c;");
        QTest::newRow("modern, 3") << QStringLiteral("modern") << 3 << QStringLiteral("int   a;\nab c;");
    }

    // Checks the widening twice, in the source editor and in the result file, so that what the
    // user sees and what is converted cannot drift apart.
    void convertWidensTabsAsTheLexerDoes() {
        QFETCH(QString, lexer);
        QFETCH(int, tabWidth);
        QFETCH(QString, expanded);
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxLexer, lexer);
        ui.spnTabWidth->setValue(tabWidth);
        const QString typed = QStringLiteral("int\ta;\nab\tc;");

        fixture.Convert(typed);

        QCOMPARE(EditorText(*ui.redtSource), expanded);
        ConversionOptions options = OptionsFor(QStringLiteral("font"), QStringLiteral("classic"), false);
        options.lexer = FindLexer(lexer.toStdString());
        // The classic lexer takes no width, so the option stays at its default even though the
        // spin box was set.
        if (options.lexer->TakesTabWidth()) options.tabWidth = tabWidth;
        // The engine gets the text with its tabs still in. Its own widening must therefore match
        // what the window did for the editor.
        QCOMPARE(ReadBytes(window.OutputTempPath()),
                 QByteArray::fromStdString(ConvertToDocument(typed.toStdString(), options)));
    }

    // Thousands of colour changes: the last string literal on the page still
    // shows the string colour and weight in the window's own preview (the
    // FONT writer once left every FONT open, and past 512 levels of nesting
    // the preview gave later text the wrong colours).
    void theLastStringLiteralKeepsItsColour_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("theme");
        QTest::newRow("font, classic") << QStringLiteral("font") << QStringLiteral("classic");
        QTest::newRow("inline, dark") << QStringLiteral("inline") << QStringLiteral("dark");
        QTest::newRow("classes, light") << QStringLiteral("classes") << QStringLiteral("light");
    }

    // Asks the page for the computed style instead of reading the markup, since correct looking
    // HTML could still be displayed in the wrong colour.
    void theLastStringLiteralKeepsItsColour() {
        QFETCH(QString, format);
        QFETCH(QString, theme);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, format);
        ChooseByName(*ui.cbxTheme, theme);
        const QString program = ColourfulProgram();
        // Guards the test's own input: a shorter program would have too few colour changes to
        // prove anything.
        QVERIFY(program.count(QLatin1Char('\n')) > 400);

        QVERIFY(fixture.ConvertAndWaitForPreview(program));

        // Only the font format writes FONT tags. Over 2000 of them is well past the 512 levels at
        // which nesting would matter if they were left open.
        if (format == QLatin1String("font")) QVERIFY(EditorText(*ui.redtOutput).count(QLatin1String("<FONT")) > 2000);
        const Style string = FindTheme(theme.toStdString())->StyleOf(tkString);
        // Computed weights are numbers, 700 for bold and 400 for normal. A bold 0xFF8040 would be
        // expected as "rgb(255, 128, 64) 700". If the script finds no literal it returns "not
        // found", which fails here too.
        QCOMPARE(fixture.PreviewValue(kLastStringStyle).toString(),
                 CssColor(string.color) + (string.bold ? QStringLiteral(" 700") : QStringLiteral(" 400")));
    }

    // The header ends right after <pre> with no line break, and the expected bytes have none
    // either. The generator comment is still put in after a header the user typed.
    void usesTheHeaderAndFooterAsTheyStand() {
        WindowFixture fixture;
        fixture.Components().redtTop->setPlainText(QStringLiteral("<html><body>\n<pre>"));
        fixture.Components().redtBottom->setPlainText(QStringLiteral("</pre>\n</body></html>\n"));

        fixture.Convert(QStringLiteral("int a;"));

        QCOMPARE(ReadBytes(fixture.Window().OutputTempPath()),
                 "<html><body>\n<pre>" + Bytes(kGeneratorComment) +
                     "<FONT COLOR=#0000FF></B>int </FONT><FONT COLOR=#000000>a;</FONT></pre>\n</body></html>\n");
    }

    // What the editor shows after Convert and what reaches the temporary
    // source file: tabs as four blanks, everything else exactly.
    void writesTheSourceAsUtf8WithTabsExpanded_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QByteArray>("tokens");

        // One tab follows a word, one starts a line and one follows a semicolon. Each becomes
        // exactly four blanks, whatever its column.
        QTest::newRow("tabs") << QStringLiteral("int\ta;\n\tx = 1;\t// c\n")
                              << QStringLiteral("int    a;\n    x = 1;    // c\n")
                              << QByteArray(
                                     "<FONT COLOR=#0000FF></B>int    </FONT><FONT COLOR=#000000>a;\n"
                                     "    x = </FONT><FONT COLOR=#FF00FF>1</FONT><FONT COLOR=#000000>;    "
                                     "</FONT><FONT COLOR=#008000>// c\n</FONT>");
        // Qt's plain text getters turn a no-break space into an ordinary one, so this row catches
        // any path that reads the editor that way. A weight tag is expected only where boldness
        // changes, the first token included. The comment ends the input without a line break, and
        // the expected bytes then close with an empty FONT pair.
        QTest::newRow("Korean and a no-break space, after a tab")
            << QStringLiteral("s = \"한글\u00A0텍스트\";\t// 주석")
            << QStringLiteral("s = \"한글\u00A0텍스트\";    // 주석")
            << QByteArray(
                   "<FONT COLOR=#000000></B>s = </FONT><FONT COLOR=#FF8040><B>\"한글\u00A0텍스트\""
                   "</FONT><FONT COLOR=#000000></B>;    </FONT><FONT COLOR=#008000>// 주석</FONT>"
                   "<FONT COLOR=#000000></FONT>");
        // With no tokens the document is just header, generator comment and footer. Both files are
        // still written and no message appears.
        QTest::newRow("empty source") << QString() << QString() << QByteArray();
    }

    void writesTheSourceAsUtf8WithTabsExpanded() {
        QFETCH(QString, typed);
        QFETCH(QString, expanded);
        QFETCH(QByteArray, tokens);
        WindowFixture fixture;

        fixture.Convert(typed);

        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        QCOMPARE(EditorText(*ui.redtSource), expanded);
        // The source file holds the widened text in UTF-8, not the text as typed.
        QCOMPARE(ReadBytes(window.SourceTempPath()), expanded.toUtf8());
        QCOMPARE(ReadBytes(window.OutputTempPath()), DefaultDocument(tokens));
        QVERIFY(fixture.Shell().messages.isEmpty());

        // The expansion is one step the user can take back.
        ui.redtSource->undo();
        // A single undo must bring back all the tabs at once; an expansion made of several edits
        // would leave some of them widened.
        QCOMPARE(EditorText(*ui.redtSource), typed);
    }

    void convertingTwiceOverwritesTheSameFiles() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        QVERIFY(fixture.ConvertAndWaitForPreview(QStringLiteral("int first;\n")));
        // The paths are kept from before the second conversion, so the comparisons below show that
        // no new names were chosen.
        const QString sourcePath = window.SourceTempPath();
        const QString outputPath = window.OutputTempPath();

        QVERIFY(fixture.ConvertAndWaitForPreview(QStringLiteral("long second;\n")));

        const QByteArray second =
            DefaultDocument("<FONT COLOR=#0000FF></B>long </FONT><FONT COLOR=#000000>second;\n</FONT>");
        QCOMPARE(window.SourceTempPath(), sourcePath);
        QCOMPARE(window.OutputTempPath(), outputPath);
        QCOMPARE(ReadBytes(sourcePath), QByteArray("long second;\n"));
        QCOMPARE(ReadBytes(outputPath), second);
        QCOMPARE(EditorText(*ui.redtOutput), QString::fromUtf8(second));
        // Trimmed because the text of the whole body may carry white space from around the source.
        QCOMPARE(fixture.PreviewValue(QStringLiteral("document.body.innerText")).toString().trimmed(),
                 QStringLiteral("long second;"));
        // One source file and one result file, however many conversions were run.
        QCOMPARE(QDir(fixture.TempDir()).entryList(QDir::Files).size(), 2);
    }

    // The default header declares no character set.
    void previewShowsKoreanText() {
        WindowFixture fixture;

        QVERIFY(fixture.ConvertAndWaitForPreview(QStringLiteral("int a; // 한\n")));

        // The encoding has to reach the page by some way other than the header. Without it the
        // three UTF-8 bytes of the Korean letter could be decoded as separate characters.
        QCOMPARE(fixture.PreviewValue(QStringLiteral("document.characterSet")).toString(), QStringLiteral("UTF-8"));
        QCOMPARE(fixture.PreviewValue(QStringLiteral("document.body.innerText")).toString().trimmed(),
                 QStringLiteral("int a; // 한"));
    }

    void tempFilesArePrivateAndNamedByPrefix() {
        WindowFixture fixture;
        // The second window shares the first one's directory, so only the eight hexadecimal digits
        // can keep their files apart.
        WindowFixture secondWindow(fixture.TempDir());
        // Escaped because a directory name may hold characters, such as a dot or a plus sign, that
        // mean something in a pattern.
        const QString directory = QRegularExpression::escape(fixture.TempDir());
        const QRegularExpression sourceName(QStringLiteral("^%1/SWC[0-9A-F]{8}\\.TMP$").arg(directory));
        const QRegularExpression outputName(QStringLiteral("^%1/OWC[0-9A-F]{8}\\.TMP\\.html$").arg(directory));

        const QStringList paths = {fixture.Window().SourceTempPath(), fixture.Window().OutputTempPath(),
                                   secondWindow.Window().SourceTempPath(), secondWindow.Window().OutputTempPath()};
        QVERIFY2(sourceName.match(paths[0]).hasMatch(), qPrintable(paths[0]));
        QVERIFY2(outputName.match(paths[1]).hasMatch(), qPrintable(paths[1]));
        // A set drops duplicates, so a size of 4 means that all four paths differ.
        QCOMPARE(std::set<QString>(paths.begin(), paths.end()).size(), std::size_t{4});
        // Nothing has been converted yet: the files must exist, and be closed to other users, from
        // the time the window is up.
        for (const QString& path : paths) {
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            QCOMPARE(PermissionsOf(path), mode_t{0600});
        }

        fixture.Convert(QStringLiteral("int a;"));
        // Writing the result must not loosen the mode, for instance by replacing a file with one
        // made under the default permissions.
        QCOMPARE(PermissionsOf(paths[0]), mode_t{0600});
        QCOMPARE(PermissionsOf(paths[1]), mode_t{0600});
    }

    // As root, permissions stop nothing: a directory that is missing or is a
    // file is what gives no file.
    void tempDirectoryThatGivesNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        // The error number does two jobs: it decides what the test sets up at the path, and its
        // strerror text is what the message box must contain.
        QTest::newRow("missing") << QStringLiteral("no-such-dir") << ENOENT;
        QTest::newRow("a regular file") << QStringLiteral("plain-file") << ENOTDIR;
    }

    void tempDirectoryThatGivesNoFile() {
        QFETCH(QString, name);
        QFETCH(int, error);
        const QTemporaryDir scratch;
        // This only puts the name together and creates nothing, so for the ENOENT row the
        // directory really is missing.
        const QString tempDir = scratch.filePath(name);
        if (error == ENOTDIR) WriteBytes(tempDir, "not a directory");
        const QString reason = QString::fromLocal8Bit(std::strerror(error));

        WindowFixture fixture(tempDir);
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        // The first message comes from opening the window, before anything is converted.
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QVERIFY2(fixture.Shell().messages[0].text.contains(tempDir), qPrintable(fixture.Shell().messages[0].text));
        QVERIFY2(fixture.Shell().messages[0].text.contains(reason), qPrintable(fixture.Shell().messages[0].text));
        QVERIFY(window.SourceTempPath().isEmpty());

        fixture.Convert(QStringLiteral("int a;"));

        // Convert reports the failure again instead of going on silently without files, and leaves
        // both the HTML view and the preview empty.
        QCOMPARE(fixture.Shell().messages.size(), 2);
        QCOMPARE(fixture.Shell().messages[1].caption, Ui("에러"));
        QVERIFY(fixture.Shell().messages[1].text.contains(tempDir));
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());
        QVERIFY(ui.CppWebBrowser1->url().isEmpty());
        // Neither step may create the missing directory or add anything beside the plain file.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 error == ENOTDIR ? QStringList{name} : QStringList{});
    }

    // Something planted where a temporary file was is refused and left as it
    // is; once it is gone, Convert makes the file anew and works.
    void refusesWhatReplacedATempFile_data() {
        QTest::addColumn<bool>("sourceFile");
        QTest::addColumn<QString>("planted");
        QTest::newRow("source file became a link") << true << QStringLiteral("link");
        QTest::newRow("result file became a link") << false << QStringLiteral("link");
        QTest::newRow("result file became another user's file") << false << QStringLiteral("file");
        QTest::newRow("source file became a FIFO") << true << QStringLiteral("fifo");
    }

    void refusesWhatReplacedATempFile() {
        QFETCH(bool, sourceFile);
        QFETCH(QString, planted);
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        const QString path = sourceFile ? window.SourceTempPath() : window.OutputTempPath();
        const QString victim = fixture.ScratchPath(QStringLiteral("victim"));
        WriteBytes(victim, "keep me");
        // The real file has to go first: link and mkfifo both fail if the name is taken.
        QVERIFY(QFile::remove(path));
        if (planted == QLatin1String("link")) QVERIFY(QFile::link(victim, path));
        if (planted == QLatin1String("file")) {
            // Changing a file's owner needs root, so under any other user this row is skipped, not
            // failed.
            if (::geteuid() != 0) QSKIP("giving a file to another user needs root");
            WriteBytes(path, "someone else's");
            QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        }
        // Opening a FIFO plainly for writing waits until a reader appears. Nobody reads this one,
        // so a Convert that did so would hang instead of reporting.
        if (planted == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        const QByteArray plantedBytes = planted == QLatin1String("file") ? "someone else's" : "";

        fixture.Convert(QStringLiteral("int a;"));

        QCOMPARE(fixture.Shell().messages.size(), 1);
        const QString text = fixture.Shell().messages[0].text;
        QVERIFY2(text.contains(path) && text.contains(QLatin1String("replaced")), qPrintable(text));
        // Writing through the planted link would have changed this file.
        QCOMPARE(ReadBytes(victim), QByteArray("keep me"));
        // Read back only for the plain file. Reading the FIFO here could wait forever, and a
        // link's target has just been checked.
        if (planted == QLatin1String("file")) QCOMPARE(ReadBytes(path), plantedBytes);
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());

        // Removing a link takes away the link itself and leaves its target.
        QVERIFY(QFile::remove(path));
        fixture.Convert(QStringLiteral("int a;"));
        // Still one message in total, so the second conversion succeeded without a complaint.
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QCOMPARE(PermissionsOf(path), mode_t{0600});
        QVERIFY(EditorText(*ui.redtOutput).contains(QLatin1String("<FONT COLOR=#0000FF></B>int")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include has to come after
// the class, because the class is declared in this source file and the generated code needs its
// full definition.
QTEST_MAIN(ConversionTest)
#include "ConversionTest.moc"
