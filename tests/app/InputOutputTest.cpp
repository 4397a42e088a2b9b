// How source text gets into the window (dropped files, the clipboard) and
// how the result leaves it (the clipboard, the web browser).
#include "EditorText.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>

#include <cstring>
#include <sys/stat.h>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Delivers a drop of paths on target the way Qt delivers a file manager's
// drop; false when the window did not take it.
bool DropFiles(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF position = QRectF(target->rect()).center();
    QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

}  // namespace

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
        TfrmKestrin& window = fixture.Window();
        const QString first = fixture.ScratchPath(QStringLiteral("first.c"));
        const QString second = fixture.ScratchPath(QStringLiteral("second.c"));
        WriteBytes(first, "int first;\n");
        WriteBytes(second, "int second;\n");
        QWidget* widget = window.findChild<QWidget*>(target);
        if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) widget = editor->viewport();
        if (widget->focusProxy() != nullptr) widget = widget->focusProxy();

        QVERIFY(DropFiles(widget, {first, second}));

        QTRY_COMPARE(EditorText(*window.redtSource), QStringLiteral("int second;\n"));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // A file that cannot be read stops the list: the one before it stays,
    // the one after it is not loaded.
    void aBadFileInADropStopsThere_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("missing") << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("a directory") << QStringLiteral("directory") << QString::fromLocal8Bit(std::strerror(EISDIR));
        QTest::newRow("NUL bytes") << QStringLiteral("binary") << QStringLiteral("NUL");
        QTest::newRow("neither UTF-8 nor CP949") << QStringLiteral("undecodable") << QStringLiteral("neither UTF-8 nor CP949");
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    }

    void aBadFileInADropStopsThere() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        const QString before = fixture.ScratchPath(QStringLiteral("before.c"));
        const QString bad = fixture.ScratchPath(QStringLiteral("bad-") + kind);
        const QString after = fixture.ScratchPath(QStringLiteral("after.c"));
        WriteBytes(before, "int before;\n");
        WriteBytes(after, "int after;\n");
        if (kind == QLatin1String("directory")) QVERIFY(QDir().mkdir(bad));
        if (kind == QLatin1String("binary")) WriteBytes(bad, QByteArray("int a;\0\x01\x02", 9));
        if (kind == QLatin1String("undecodable")) WriteBytes(bad, "int \x80\xFF;\n");
        if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);

        QVERIFY(DropFiles(window.redtSource->viewport(), {before, bad, after}));

        QTRY_COMPARE(fixture.Shell().messages.size(), 1);
        const Message message = fixture.Shell().messages.first();
        QCOMPARE(message.caption, Ui("에러"));
        QVERIFY2(message.text.contains(bad) && message.text.contains(reason), qPrintable(message.text));
        QCOMPARE(EditorText(*window.redtSource), QStringLiteral("int before;\n"));
    }

    void filesAreReadAsUtf8OrCp949_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("// \xED\x95\x9C\xEA\xB8\x80\nint a;\n")
                               << QStringLiteral("// 한글\nint a;\n");
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBFint a; // \xED\x95\x9C\n")
                                                      << QStringLiteral("int a; // 한\n");
        QTest::newRow("CP949") << QByteArray("// \xC7\xD1\xB1\xDB \xB5\xA5\xC0\xCC\xC5\xCD\nint a;\n")
                               << QStringLiteral("// 한글 데이터\nint a;\n");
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
        fixture.Window().redtSource->setPlainText(QStringLiteral("replace me"));

        QVERIFY(DropFiles(fixture.Window().redtSource->viewport(), {path}));

        QTRY_COMPARE(EditorText(*fixture.Window().redtSource), text);
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    void importReplacesTheSourceWithTheClipboard_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("text") << QStringLiteral("int fromClipboard;\n\tx = 1;");
        QTest::newRow("empty clipboard") << QString();
    }

    void importReplacesTheSourceWithTheClipboard() {
        QFETCH(QString, clipboard);
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        window.redtSource->setPlainText(QStringLiteral("int old;"));
        if (clipboard.isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(clipboard);

        QTest::mouseClick(window.btnGetFromClipboard, Qt::LeftButton);

        QCOMPARE(EditorText(*window.redtSource), clipboard);
    }

    void exportTakesTheHtmlSourceAsTheUserLeftIt() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        fixture.Convert(QStringLiteral("int a;"));
        window.redtOutput->setFocus();
        window.redtOutput->moveCursor(QTextCursor::End);
        QTest::keyClicks(window.redtOutput, QStringLiteral("<!-- edited by hand -->"));
        const QString edited = EditorText(*window.redtOutput);
        QVERIFY(edited.endsWith(QStringLiteral("</TABLE><!-- edited by hand -->")));

        QTest::mouseClick(window.btnSendToClipboard, Qt::LeftButton);

        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->text(), edited);
        QVERIFY(data->hasHtml());
        QCOMPARE(data->html(), edited);
    }

    void browserButtonBeforeAnyConversionShowsTheMessage() {
        WindowFixture fixture;

        QTest::mouseClick(fixture.Window().btnOpenWithExplorer, Qt::LeftButton);

        QCOMPARE(fixture.Shell().messages.size(), 1);
        const Message message = fixture.Shell().messages.first();
        QCOMPARE(message.text, Ui("변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. "));
        QCOMPARE(message.caption, Ui("에러"));
        QCOMPARE(message.icon, QMessageBox::NoIcon);
        QVERIFY(fixture.Shell().openedUrls.isEmpty());
    }

    void browserButtonOpensTheResultFile() {
        WindowFixture fixture;
        fixture.Convert(QStringLiteral("int a;"));

        QTest::mouseClick(fixture.Window().btnOpenWithExplorer, Qt::LeftButton);

        QCOMPARE(fixture.Shell().openedUrls, QList<QUrl>{QUrl::fromLocalFile(fixture.Window().OutputTempPath())});
        QVERIFY(fixture.Shell().messages.isEmpty());
    }
};

QTEST_MAIN(InputOutputTest)
#include "InputOutputTest.moc"
