// What Send to clipboard puts there: the HTML source as text, the paste
// format as HTML, byte for byte what kestrin-convert --format paste writes,
// and a picture of the code; all in the theme chosen for copying, which the
// window remembers apart from its own. Save as picture writes that picture.
#include "ClonePaths.h"
#include "CodePicture.h"
#include "DesktopScheme.h"
#include "Document.h"
#include "EditorText.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

using namespace kestrin;
using namespace kestrin::test;

namespace {

const QString kSource = QStringLiteral("int main(void)\n{\n    return 0; // \"done\" <&>\n}\n");

// What the converter writes for source with options, read from its standard output.
QByteArray ConverterOutput(const QString& source, const QStringList& options) {
    QProcess converter;
    converter.start(QString::fromUtf8(kestrin::test_paths::kConverter), options + QStringList{QStringLiteral("-")});
    converter.write(source.toUtf8());
    converter.closeWriteChannel();
    if (!converter.waitForFinished(60000) || converter.exitCode() != 0)
        qFatal("kestrin-convert failed: %s", converter.readAllStandardError().constData());
    return converter.readAllStandardOutput();
}

QRgb BackgroundOf(const QString& theme) {
    return QColor::fromRgb(static_cast<QRgb>(FindTheme(theme.toStdString())->background)).rgb();
}

QComboBox* CopyThemeBox(WindowFixture& fixture) { return FindComponent<QComboBox>(fixture.Window(), "cbxCopyTheme"); }

// A source whose second line is inside a comment: a range that starts there
// must still colour it as a comment.
const QString kCommented = QStringLiteral("/* a comment\n   still the comment */ int x;\nint y = 1;\nint z;\n");
const QString kDiff = QStringLiteral(
    "--- a/x.c\n+++ b/x.c\n@@ -1,3 +1,3 @@\n /* a comment\n-   old */ int x;\n+   new */ int x;\n int y;\n");

// Selects from the second character of line first to the start of line end
// (numbered from 1), as dragging over whole lines does.
void SelectLines(QPlainTextEdit& editor, int first, int end) {
    QTextCursor cursor(editor.document()->findBlockByNumber(first - 1));
    cursor.movePosition(QTextCursor::NextCharacter);
    cursor.setPosition(editor.document()->findBlockByNumber(end - 1).position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

}  // namespace

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void copiesThePasteFormatInTheThemeForCopying_data() {
        QTest::addColumn<QString>("windowTheme");
        QTest::addColumn<QString>("copyTheme");  // empty: the result's own
        QTest::addColumn<QString>("copiedTheme");
        QTest::newRow("the result's own theme") << QStringLiteral("dark") << QString() << QStringLiteral("dark");
        QTest::newRow("a light copy of a dark window")
            << QStringLiteral("dark") << QStringLiteral("light") << QStringLiteral("light");
    }

    void copiesThePasteFormatInTheThemeForCopying() {
        QFETCH(QString, windowTheme);
        QFETCH(QString, copyTheme);
        QFETCH(QString, copiedTheme);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("inline"));
        ChooseByName(*ui.cbxTheme, windowTheme);
        ui.chkLineNumbers->setChecked(true);  // numbers never travel with the copy
        ChooseByName(*CopyThemeBox(fixture), copyTheme);
        fixture.Convert(kSource);

        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->text(), EditorText(*ui.redtOutput));
        QCOMPARE(data->data(QStringLiteral("text/html")),
                 ConverterOutput(kSource, {QStringLiteral("--format"), QStringLiteral("paste"),
                                           QStringLiteral("--theme"), copiedTheme}));
        QVERIFY(data->hasImage());
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        QVERIFY(picture.width() > 100 && picture.height() > 40);
        QCOMPARE(picture.devicePixelRatio(), fixture.Window().devicePixelRatioF());
        QCOMPARE(picture.pixel(1, 1), BackgroundOf(copiedTheme));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // The lines selected in the source, marked or converted alone (with the
    // numbers they have in the whole source) as the settings say, in the
    // result and in the copy, as the converter writes them with the same
    // options; a diff, read as one, keeps its own lines and bands.
    void selectedLinesAreMarkedOrConvertedAlone_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("readDiffs");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("converterOptions");  // of the result and the copy alike
        QTest::newRow("left as they are") << QStringLiteral("ignore") << false << kCommented << QStringList();
        QTest::newRow("marked") << QStringLiteral("mark") << false << kCommented
                                << QStringList{QStringLiteral("--mark-lines"), QStringLiteral("2-3")};
        QTest::newRow("alone") << QStringLiteral("alone") << false << kCommented
                               << QStringList{QStringLiteral("--lines"), QStringLiteral("2-3")};
        QTest::newRow("a source, diffs looked for") << QStringLiteral("alone") << true << kCommented
                                                    << QStringList{QStringLiteral("--lines"), QStringLiteral("2-3")};
        QTest::newRow("a diff") << QStringLiteral("mark") << true << kDiff
                                << QStringList{QStringLiteral("--diff=auto")};
    }

    void selectedLinesAreMarkedOrConvertedAlone() {
        QFETCH(QString, use);
        QFETCH(bool, readDiffs);
        QFETCH(QString, source);
        QFETCH(QStringList, converterOptions);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("inline"));
        ChooseByName(*ui.cbxTheme, QStringLiteral("light"));
        ui.chkLineNumbers->setChecked(true);
        ChooseByName(*FindComponent<QComboBox>(fixture.Window(), "cbxSelectedLines"), use);
        FindComponent<QCheckBox>(fixture.Window(), "chkReadDiffs")->setChecked(readDiffs);
        ui.redtSource->setPlainText(source);
        SelectLines(*ui.redtSource, 2, 4);

        QVERIFY(fixture.WaitForPreview([&] { QTest::mouseClick(ui.btnConvert, Qt::LeftButton); }));
        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        const QStringList theme = {QStringLiteral("--theme"), QStringLiteral("light")};
        QCOMPARE(ReadBytes(fixture.Window().OutputTempPath()),
                 ConverterOutput(source, QStringList{QStringLiteral("--format"), QStringLiteral("inline"),
                                                     QStringLiteral("--line-numbers")} +
                                             theme + converterOptions));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->data(QStringLiteral("text/html")),
                 ConverterOutput(source, QStringList{QStringLiteral("--format"), QStringLiteral("paste")} + theme +
                                             converterOptions));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // The auto theme: the classes format's page carries the light and the
    // dark colours and the preview picks; a format of fixed colours, and a
    // copy, take the desktop's.
    void theAutoThemeTakesTheDesktopsColoursWhereTheyAreFixed_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("resultTheme");
        const QString desktops = QString::fromUtf8(SchemeShown(*FindTheme("auto"), DesktopIsDark()).name.data());
        QTest::newRow("classes") << QStringLiteral("classes") << QStringLiteral("auto");
        QTest::newRow("inline") << QStringLiteral("inline") << desktops;
    }

    void theAutoThemeTakesTheDesktopsColoursWhereTheyAreFixed() {
        QFETCH(QString, format);
        QFETCH(QString, resultTheme);
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, format);
        ChooseByName(*ui.cbxTheme, QStringLiteral("auto"));

        QVERIFY(fixture.ConvertAndWaitForPreview(kSource));
        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        const QString desktops = QString::fromUtf8(SchemeShown(*FindTheme("auto"), DesktopIsDark()).name.data());
        const QStringList formatOption = {QStringLiteral("--format"), format};
        QCOMPARE(ReadBytes(fixture.Window().OutputTempPath()),
                 ConverterOutput(kSource, formatOption + QStringList{QStringLiteral("--theme"), resultTheme}));
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/html")),
                 ConverterOutput(kSource, {QStringLiteral("--format"), QStringLiteral("paste"),
                                           QStringLiteral("--theme"), desktops}));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    void theThemeForCopyingIsRemembered() {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kestrin.conf"));
        {
            WindowFixture fixture({}, path);
            QCOMPARE(CopyThemeBox(fixture)->currentData().toString(), QString());
            ChooseByName(*CopyThemeBox(fixture), QStringLiteral("light"));
            fixture.Close();
        }
        WindowFixture fixture({}, path);
        QCOMPARE(CopyThemeBox(fixture)->currentData().toString(), QStringLiteral("light"));
        QCOMPARE(fixture.Window().CurrentSettings().copyTheme, QStringLiteral("light"));
    }

    // The picture takes the screen's scale: twice as many pixels each way at
    // a scale of 2, which keeps it as sharp there as at 1.
    void thePictureIsDrawnAtTheScreensScale() {
        ConversionOptions options;
        options.format = FindFormat("paste");
        const std::string document = ConvertToDocument(kSource.toStdString(), options);
        const std::optional<QImage> single = DrawCodePicture(document, DefaultTheme(), 1.0);
        const std::optional<QImage> twice = DrawCodePicture(document, DefaultTheme(), 2.0);
        QVERIFY(single && twice);
        QCOMPARE(twice->devicePixelRatio(), 2.0);
        QVERIFY(std::abs(twice->width() - 2 * single->width()) <= 2);
        QVERIFY(std::abs(twice->height() - 2 * single->height()) <= 2);
        // Text is drawn: the keyword colour is in it, not just the background.
        bool keyword = false;
        for (int y = 0; y < single->height() && !keyword; ++y)
            for (int x = 0; x < single->width() && !keyword; ++x) keyword = single->pixel(x, y) == qRgb(0, 0, 0xFF);
        QVERIFY(keyword);
    }

    void aSourceTooLongToDrawIsCopiedWithoutAPicture() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        QString source;
        while (source.size() <= 300 * 1024) source += kSource;
        fixture.Convert(source);

        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);

        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(!data->hasImage());
        QVERIFY(data->data(QStringLiteral("text/html")).startsWith("<meta charset=\"utf-8\">"));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    void savePictureWritesThePngTheClipboardGets() {
        WindowFixture fixture;
        auto* save = FindComponent<QPushButton>(fixture.Window(), "btnSavePicture");
        QTest::mouseClick(save, Qt::LeftButton);  // nothing converted yet
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QCOMPARE(fixture.Shell().messages.first().text,
                 Ui("그림으로 저장할 변환 결과가 없습니다. 먼저 변환을 하세요."));

        fixture.Convert(kSource);
        const QString path = fixture.ScratchPath(QStringLiteral("code.png"));
        fixture.Shell().saveAnswer = path;
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(fixture.Components().btnSendToClipboard, Qt::LeftButton);

        QCOMPARE(fixture.Shell().messages.size(), 1);
        QVERIFY(ReadBytes(path).startsWith("\x89PNG\r\n\x1a\n"));
        const QImage saved(path);
        const QImage copied = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
        QCOMPARE(saved.size(), copied.size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), copied.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
