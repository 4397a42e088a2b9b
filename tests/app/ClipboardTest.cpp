// What Send to clipboard puts there: the HTML source as text, the paste
// format as HTML, byte for byte what kestrin-convert --format paste writes,
// and a picture of the code; all in the theme chosen for copying, which the
// window remembers apart from its own. Save as picture writes that picture.
#include "ClonePaths.h"
#include "CodePicture.h"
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

    void theThemeForCopyingIsRemembered() {
        QTemporaryDir folder;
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
