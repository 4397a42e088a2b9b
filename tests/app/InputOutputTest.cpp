// How source text gets into the window (dropped files, Open, the clipboard)
// and how the result leaves it (the clipboard, Save, the web browser), and
// the shortcuts and the one-click conversion that do both at once.
#include "Document.h"
#include "EditorText.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Delivers a drop of paths on target the way Qt delivers a file manager's
// drop; false when the window did not take it.
bool DropFiles(QWidget* target, const QStringList& paths) {
    // Both events only borrow this mime data by pointer. sendEvent returns after delivery is over,
    // so a local object lives long enough.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // The position is in target's own coordinates, because sendEvent hands the event over without
    // mapping it. The centre lies inside the widget whatever size the layout gave it.
    const QPointF position = QRectF(target->rect()).center();
    QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter has to go first: Qt delivers a drop to the widget that accepted the enter before
    // it, and with none the drop reaches nobody.
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Runs the converter directly, with UTF-8 in and out, so a test can compare what the window shows
// with the converter's own result for the same options instead of a fixed piece of HTML.
QString DocumentOf(const QString& source, const ConversionOptions& options) {
    return QString::fromStdString(ConvertToDocument(source.toStdString(), options));
}

// Follows a link to its target, since it calls stat and not lstat. The mask drops the file type
// and keeps the permission bits: a regular file's 0100640 becomes 0640. A failed stat gives 0,
// which no test here expects, so a missing file fails the comparison.
mode_t PermissionsOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

mode_t CurrentUmask() {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process: nothing may create a file between the two calls.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Hidden entries are counted too, so a temporary file left behind by a save shows up in the number
// even when its name starts with a dot.
QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

}  // namespace

// Each test builds its own window through WindowFixture, so no editor text or recorded message
// carries over to the next. The clipboard is shared by the whole process, so a test that reads it
// first sets it, clears it or has the window fill it. A slot ending in _data supplies the rows for
// the slot of the same name, and QFETCH picks the values by column name.
class InputOutputTest : public QObject {
    Q_OBJECT

private slots:
    // Wherever on the window the files land, the last one ends up in the editor.
    void droppingTwoFilesLoadsTheSecond_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the source editor") << QStringLiteral("redtSource");
        QTest::newRow("on a button") << QStringLiteral("btnConvert");
        QTest::newRow("on the preview") << QStringLiteral("CppWebBrowser1");
    }

    void droppingTwoFilesLoadsTheSecond() {
        QFETCH(QString, target);
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        const QString first = fixture.ScratchPath(QStringLiteral("first.c"));
        const QString second = fixture.ScratchPath(QStringLiteral("second.c"));
        WriteBytes(first, "int first;\n");
        WriteBytes(second, "int second;\n");
        // The row's target must be the object name of a widget in this window, because the pointer
        // is used below without a check.
        QWidget* widget = window.findChild<QWidget*>(target);
        // A text edit is a scroll area whose visible surface is its viewport, so that child is
        // what a real drop lands on.
        if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) widget = editor->viewport();
        // A web view hands its focus to an inner widget that draws the page and takes the input.
        // Dropping there checks that the page does not keep the files for itself.
        if (widget->focusProxy() != nullptr) widget = widget->focusProxy();

        QVERIFY(DropFiles(widget, {first, second}));

        // Polled, so the test holds whether the files are loaded during the drop event or shortly
        // after it.
        QTRY_COMPARE(EditorText(*ui.redtSource), QStringLiteral("int second;\n"));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // A file that cannot be read stops the list: the one before it stays,
    // the one after it is not loaded.
    void aBadFileInADropStopsThere_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The expected reason is the C library's own text for the error, taken at run time, so the
        // row does not depend on how the system words it.
        QTest::newRow("missing") << QStringLiteral("missing") << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("a directory") << QStringLiteral("directory") << QString::fromLocal8Bit(std::strerror(EISDIR));
        QTest::newRow("NUL bytes") << QStringLiteral("binary") << QStringLiteral("NUL");
        QTest::newRow("neither UTF-8 nor CP949")
            << QStringLiteral("undecodable") << QStringLiteral("neither UTF-8 nor CP949");
        // Opening a FIFO for reading normally blocks until something opens it for writing, and
        // nothing does here. The row therefore also shows that the window does not hang on such a
        // path.
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    }

    void aBadFileInADropStopsThere() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        const QString before = fixture.ScratchPath(QStringLiteral("before.c"));
        const QString bad = fixture.ScratchPath(QStringLiteral("bad-") + kind);
        const QString after = fixture.ScratchPath(QStringLiteral("after.c"));
        WriteBytes(before, "int before;\n");
        WriteBytes(after, "int after;\n");
        // The "missing" kind matches none of these four branches, so its path is never created.
        if (kind == QLatin1String("directory")) QVERIFY(QDir().mkdir(bad));
        // The length is given because the text holds a NUL: six characters of "int a;" and three
        // more bytes make 9. Without it the array would end before the NUL and the file would be
        // plain text.
        if (kind == QLatin1String("binary")) WriteBytes(bad, QByteArray("int a;\0\x01\x02", 9));
        // 0x80 can start a character neither in UTF-8, where it is a continuation byte, nor in
        // CP949, where lead bytes begin at 0x81. Both decodings must fail on it.
        if (kind == QLatin1String("undecodable")) WriteBytes(bad, "int \x80\xFF;\n");
        if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);

        QVERIFY(DropFiles(ui.redtSource->viewport(), {before, bad, after}));

        QTRY_COMPARE(fixture.Shell().messages.size(), 1);
        const Message message = fixture.Shell().messages.first();
        QCOMPARE(message.caption, Ui("에러"));
        // The message has to name the file as well as the reason, since the user dropped several
        // at once.
        QVERIFY2(message.text.contains(bad) && message.text.contains(reason), qPrintable(message.text));
        QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("int before;\n"));
    }

    void filesAreReadAsUtf8OrCp949_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("// \xED\x95\x9C\xEA\xB8\x80\nint a;\n")
                               << QStringLiteral("// 한글\nint a;\n");
        // The mark must be dropped, not kept as an invisible first character: the expected text
        // starts directly with "int".
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBFint a; // \xED\x95\x9C\n") << QStringLiteral("int a; // 한\n");
        // These bytes are not valid UTF-8: C7 needs a continuation byte from 80 to BF after it,
        // and D1 is outside that range. That is what brings CP949 into play.
        QTest::newRow("CP949") << QByteArray("// \xC7\xD1\xB1\xDB \xB5\xA5\xC0\xCC\xC5\xCD\nint a;\n")
                               << QStringLiteral("// 한글 데이터\nint a;\n");
        // The second character has the trail byte 63, an ASCII letter. EUC-KR uses only bytes from
        // A1 up for its two-byte characters, so a plain EUC-KR decoder would fail here.
        QTest::newRow("CP949 beyond EUC-KR") << QByteArray("/* \xB6\xC8 \x8C\x63 */") << QStringLiteral("/* 똑 똠 */");
        QTest::newRow("CR LF line ends") << QByteArray("int a;\r\nint b;\r\n") << QStringLiteral("int a;\nint b;\n");
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void filesAreReadAsUtf8OrCp949() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        WindowFixture fixture;
        const QString path = fixture.ScratchPath(QStringLiteral("source.c"));
        WriteBytes(path, bytes);
        // Gives the editor something to lose. Without it the "empty" row would pass even if the
        // drop had loaded nothing.
        fixture.Components().redtSource->setPlainText(QStringLiteral("replace me"));

        QVERIFY(DropFiles(fixture.Components().redtSource->viewport(), {path}));

        QTRY_COMPARE(EditorText(*fixture.Components().redtSource), text);
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    void importReplacesTheSourceWithTheClipboard_data() {
        QTest::addColumn<QString>("clipboard");
        // The tab must arrive unchanged: importing only fetches the text, while the one-click
        // conversion below replaces tabs with spaces.
        QTest::newRow("text") << QStringLiteral("int fromClipboard;\n\tx = 1;");
        QTest::newRow("empty clipboard") << QString();
    }

    void importReplacesTheSourceWithTheClipboard() {
        QFETCH(QString, clipboard);
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ui.redtSource->setPlainText(QStringLiteral("int old;"));
        // The null string stands for a clipboard with no data at all. Setting an empty text
        // instead would still offer a text format, which is a different case.
        if (clipboard.isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(clipboard);

        QTest::mouseClick(ui.btnGetFromClipboard, Qt::LeftButton);

        QCOMPARE(EditorText(*ui.redtSource), clipboard);
    }

    void exportTakesTheHtmlSourceAsTheUserLeftIt() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        fixture.Convert(QStringLiteral("int a;"));
        ui.redtOutput->setFocus();
        // Keys go in at the cursor, so it is moved behind the last character first. The check
        // below needs the edit to follow the closing table tag directly.
        ui.redtOutput->moveCursor(QTextCursor::End);
        QTest::keyClicks(ui.redtOutput, QStringLiteral("<!-- edited by hand -->"));
        const QString edited = EditorText(*ui.redtOutput);
        QVERIFY(edited.endsWith(QStringLiteral("</TABLE><!-- edited by hand -->")));

        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        // The clipboard owns this object, so it is not deleted here, and the pointer must not be
        // used once the clipboard has changed.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->text(), edited);
        // The HTML is the paste format of the converted source, which hand edits do not reach.
        QVERIFY(data->hasHtml());
        QVERIFY(!data->html().contains(QLatin1String("edited by hand")));
    }

    void browserButtonBeforeAnyConversionShowsTheMessage() {
        WindowFixture fixture;

        QTest::mouseClick(fixture.Components().btnOpenWithExplorer, Qt::LeftButton);

        QCOMPARE(fixture.Shell().messages.size(), 1);
        const Message message = fixture.Shell().messages.first();
        // The text is compared whole, so the space at its end counts as well.
        QCOMPARE(message.text, Ui("변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. "));
        QCOMPARE(message.caption, Ui("에러"));
        QCOMPARE(message.icon, QMessageBox::NoIcon);
        QVERIFY(fixture.Shell().openedUrls.isEmpty());
    }

    // One click: the clipboard's text in, converted, the document back on the
    // clipboard as text (the HTML source) and as HTML (the paste format), and
    // shown in the window as by Convert.
    void oneClickConvertsTheClipboardBackToTheClipboard() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        // Line numbers do not go with the font format, so inline is chosen along with them. The
        // choice also sets the document apart from the paste format, which is expected without
        // numbers.
        ChooseByName(*ui.cbxFormat, QStringLiteral("inline"));
        ui.chkLineNumbers->setChecked(true);
        QApplication::clipboard()->setText(QStringLiteral("int\tcopied = 1;\n"));

        QVERIFY(fixture.WaitForPreview([&] { QTest::mouseClick(ui.btnClipboardConvert, Qt::LeftButton); }));

        // The tab has become four spaces, although it stands at column 3: a tab stop every 4
        // columns would have given one space, so the replacement is of fixed width.
        const QString document = DocumentOf(QStringLiteral("int    copied = 1;\n"), window.ChosenOptions());
        QVERIFY(document.contains(QLatin1String("<span")));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), document);
        // Starts from a copy of the window's choices and changes two fields, so the remaining
        // options must reach the clipboard's HTML as the user chose them.
        ConversionOptions paste = window.ChosenOptions();
        paste.format = FindFormat("paste");
        paste.lineNumbers = false;
        // Compares the raw bytes under the MIME type. Reading them through html() would decode
        // them first and could hide a difference in encoding.
        QCOMPARE(data->data(QStringLiteral("text/html")),
                 QByteArray::fromStdString(ConvertToDocument("int    copied = 1;\n", paste)));
        QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("int    copied = 1;\n"));
        QCOMPARE(EditorText(*ui.redtOutput), document);
        QCOMPARE(ReadBytes(window.OutputTempPath()), document.toUtf8());
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    void oneClickWithNoTextOnTheClipboardSaysSo() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ui.redtSource->setPlainText(QStringLiteral("int kept;"));
        QApplication::clipboard()->clear();

        QTest::mouseClick(ui.btnClipboardConvert, Qt::LeftButton);

        QCOMPARE(fixture.Shell().messages.size(), 1);
        QCOMPARE(fixture.Shell().messages[0].text, Ui("클립보드에 변환할 텍스트가 없습니다."));
        // The check for text has to come before the source is replaced: the old source stays,
        // nothing is converted, and the clipboard is not written to.
        QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("int kept;"));
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());
        QVERIFY(QApplication::clipboard()->text().isEmpty());
    }

    // Each shortcut does what its button does, from wherever the focus is
    // on the main page, the source editor included.
    void shortcutsPressTheirButtons_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("button");
        QTest::newRow("Ctrl+Shift+V") << QKeySequence(QStringLiteral("Ctrl+Shift+V"))
                                      << QStringLiteral("btnClipboardConvert");
        QTest::newRow("Ctrl+Return") << QKeySequence(QStringLiteral("Ctrl+Return")) << QStringLiteral("btnConvert");
        QTest::newRow("Ctrl+Shift+C") << QKeySequence(QStringLiteral("Ctrl+Shift+C"))
                                      << QStringLiteral("btnSendToClipboard");
        QTest::newRow("Ctrl+O") << QKeySequence(QStringLiteral("Ctrl+O")) << QStringLiteral("btnOpenSource");
        QTest::newRow("Ctrl+S") << QKeySequence(QStringLiteral("Ctrl+S")) << QStringLiteral("btnSaveResult");
    }

    void shortcutsPressTheirButtons() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, button);
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        auto* target = window.findChild<QPushButton*>(button);
        // The spy must be connected before the keys are sent. Counting the button's own signal
        // shows that the shortcut goes through the button, so both share one path.
        const QSignalSpy clicked(target, &QPushButton::clicked);
        window.activateWindow();
        ui.redtSource->setFocus();
        // Activation and focus can arrive late from the window system, and keys sent before then
        // might not trigger the shortcut.
        QTRY_VERIFY(ui.redtSource->hasFocus());
        QApplication::clipboard()->setText(QStringLiteral("int fromClipboard;"));
        ui.redtSource->setPlainText(QStringLiteral("int typed;"));

        QTest::keySequence(ui.redtSource, keys);

        QTRY_COMPARE(clicked.size(), 1);
        // Ctrl+Shift+V may replace the source with the clipboard's text. Both texts start with
        // "int ", so one check serves every row.
        QCOMPARE(EditorText(*ui.redtSource).startsWith(QLatin1String("int ")), true);
        QVERIFY(!EditorText(*ui.redtSource).contains(QLatin1Char('\n')));  // no line break typed
    }

    // Open reads the file as a drop does; the dialog starts where the last file was.
    void openReadsTheChosenFileAsADropDoes() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        const QString path = fixture.ScratchPath(QStringLiteral("korean.c"));
        WriteBytes(path, "// \xC7\xD1\xB1\xDB\r\nint a;\r\n");  // CP949 with CR LF line ends
        fixture.Shell().openAnswer = path;

        QTest::mouseClick(ui.btnOpenSource, Qt::LeftButton);
        // The second click is needed for the folder check: only after a file has been opened is
        // there a last folder for the dialog to start in.
        QTest::mouseClick(ui.btnOpenSource, Qt::LeftButton);

        QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("// 한글\nint a;\n"));
        QCOMPARE(fixture.Shell().openQuestions.size(), 2);
        QCOMPARE(fixture.Shell().openQuestions[0].caption, Ui("소스 파일 열기"));
        QCOMPARE(fixture.Shell().openQuestions[1].start, QFileInfo(path).absolutePath());
        QVERIFY(fixture.Shell().messages.isEmpty());
        // The page title of an HTML5 document is the file's name.
        ChooseByName(*ui.cbxFormat, QStringLiteral("classes"));
        QCOMPARE(window.ChosenOptions().title, std::string("korean.c"));

        // A failed open must leave the earlier text alone, which the comparison below checks.
        fixture.Shell().openAnswer = fixture.ScratchPath(QStringLiteral("missing.c"));
        QTest::mouseClick(ui.btnOpenSource, Qt::LeftButton);
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QVERIFY(fixture.Shell().messages[0].text.contains(fixture.Shell().openAnswer));
        QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("// 한글\nint a;\n"));

        fixture.Shell().openAnswer.clear();  // cancelled
        QTest::mouseClick(ui.btnOpenSource, Qt::LeftButton);
        // The count is still 1 from the missing file, so cancelling added no message.
        QCOMPARE(fixture.Shell().messages.size(), 1);
    }

    // Files on the command line ("Open with"): the first is read as Open
    // reads it and the others are named; one that cannot be read is said.
    void filesFromTheCommandLine() {
        // The paths are arguments of the fixture's constructor, so they cannot come from its own
        // scratch folder. This folder is declared first and outlives both windows.
        const QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.c"));
        const QString second = folder.filePath(QStringLiteral("second.c"));
        WriteBytes(first, "int first;\r\n");
        WriteBytes(second, "int second;\n");
        {
            // The block ends this window's life before the second one is built.
            WindowFixture fixture({}, {}, {}, {first, second});
            const WindowComponents& ui = fixture.Components();
            // Compared without polling: the file has been read by the time the fixture is
            // constructed.
            QCOMPARE(EditorText(*ui.redtSource), QStringLiteral("int first;\n"));
            QCOMPARE(fixture.Window().ChosenOptions().title, std::string("first.c"));
            QCOMPARE(fixture.Shell().messages.size(), 1);
            QVERIFY(fixture.Shell().messages[0].text.contains(second));
            QVERIFY(!fixture.Shell().messages[0].text.contains(first));
        }
        const QString missing = folder.filePath(QStringLiteral("missing.c"));
        WindowFixture fixture({}, {}, {}, {missing});
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QVERIFY(fixture.Shell().messages[0].text.contains(missing));
        QCOMPARE(fixture.Shell().messages[0].caption, Ui("에러"));
        QVERIFY(EditorText(*fixture.Components().redtSource).isEmpty());
    }

    // Save writes the HTML view as the user left it: a new file with the
    // usual permissions, an existing one replaced with its own, a link kept.
    void saveWritesTheHtmlViewAsTheUserLeftIt_data() {
        QTest::addColumn<QString>("existing");
        QTest::newRow("a new file") << QString();
        QTest::newRow("an existing file") << QStringLiteral("file");
        QTest::newRow("a link to a file") << QStringLiteral("link");
    }

    void saveWritesTheHtmlViewAsTheUserLeftIt() {
        QFETCH(QString, existing);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        // A folder of its own lets the entry count at the end see only what the save left there.
        const QString folder = fixture.ScratchPath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/result.html");
        const QString target = folder + QStringLiteral("/target.html");
        if (existing == QLatin1String("file")) {
            WriteBytes(path, "old");
            // Sets 0640, which a fresh file would not get under the common mask 022 (that gives
            // 0644), so kept permissions can be told from new ones.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        if (existing == QLatin1String("link")) {
            WriteBytes(target, "old");
            // The link is relative, and the system resolves it from the link's own folder, where
            // the target lies.
            QVERIFY(QFile::link(QStringLiteral("target.html"), path));
        }
        fixture.Convert(QStringLiteral("int saved; // 한\n"));
        ui.redtOutput->moveCursor(QTextCursor::End);
        ui.redtOutput->insertPlainText(QStringLiteral("<!-- 손으로 -->"));
        fixture.Shell().saveAnswer = path;

        QTest::mouseClick(ui.btnSaveResult, Qt::LeftButton);

        QVERIFY(fixture.Shell().messages.isEmpty());
        // For a link the bytes are read from the target itself, which shows that the save went
        // through the link.
        const QString written = existing == QLatin1String("link") ? target : path;
        QCOMPARE(ReadBytes(written), EditorText(*ui.redtOutput).toUtf8());
        QVERIFY(ReadBytes(written).endsWith("<!-- 손으로 -->"));
        if (existing == QLatin1String("file")) QCOMPARE(PermissionsOf(path), mode_t{0640});
        // A new file gets 0666 less the mask: with 022 that is 0644. A temporary file renamed into
        // place with owner-only permissions would fail here.
        if (existing.isEmpty()) QCOMPARE(PermissionsOf(path), mode_t(0666 & ~CurrentUmask()));
        if (existing == QLatin1String("link")) QVERIFY(QFileInfo(path).isSymLink());
        // The link row has two entries, the link and its target; the others have one. Anything
        // more is a leftover of the save.
        QCOMPARE(Entries(folder).size(), existing == QLatin1String("link") ? 2 : 1);
        QCOMPARE(fixture.Shell().saveQuestions.size(), 1);
        QCOMPARE(fixture.Shell().saveQuestions[0].caption, Ui("결과 저장"));
    }

    void saveSuggestsTheSourceNameBesideIt() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        const QString source = fixture.ScratchPath(QStringLiteral("list.cpp"));
        WriteBytes(source, "int list;\n");
        fixture.Shell().openAnswer = source;
        QTest::mouseClick(ui.btnOpenSource, Qt::LeftButton);
        fixture.Convert(EditorText(*ui.redtSource));

        QTest::mouseClick(ui.btnSaveResult, Qt::LeftButton);  // cancelled

        QCOMPARE(fixture.Shell().saveQuestions.size(), 1);
        // The folder of the opened source is kept and only the extension changes, from list.cpp to
        // list.html.
        QCOMPARE(fixture.Shell().saveQuestions[0].start, fixture.ScratchPath(QStringLiteral("list.html")));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    void saveBeforeAnyConversionSaysSo() {
        WindowFixture fixture;

        QTest::mouseClick(fixture.Components().btnSaveResult, Qt::LeftButton);

        QCOMPARE(fixture.Shell().messages.size(), 1);
        QCOMPARE(fixture.Shell().messages[0].text, Ui("저장할 변환 결과가 없습니다. 먼저 변환을 하세요."));
        // The check for a result comes before the dialog, so the user is not asked for a file name
        // in vain.
        QVERIFY(fixture.Shell().saveQuestions.isEmpty());
    }

    void browserButtonOpensTheResultFile() {
        WindowFixture fixture;
        fixture.Convert(QStringLiteral("int a;"));

        QTest::mouseClick(fixture.Components().btnOpenWithExplorer, Qt::LeftButton);

        // Comparing the whole list also checks that the browser is asked just once. The address
        // must be a file URL, since a bare path has no scheme.
        QCOMPARE(fixture.Shell().openedUrls, QList<QUrl>{QUrl::fromLocalFile(fixture.Window().OutputTempPath())});
        QVERIFY(fixture.Shell().messages.isEmpty());
    }
};

// Creates the application object the widgets need and runs the private slots. The .moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(InputOutputTest)
#include "InputOutputTest.moc"
