// Convert while typing: off until chosen; then a conversion of a copy of the
// source after a pause, shown in both views without touching the editor;
// stale results dropped; a source over the limit waits for Convert.
#include "ConversionRunner.h"
#include "ConvertWhileTyping.h"
#include "Document.h"
#include "EditorText.h"
#include "MainPage.h"
#include "ResultFiles.h"
#include "StoppableConversion.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace kestrin;
using namespace kestrin::test;

namespace {

QString DocumentOf(const QString& source, const ConversionOptions& options) {
    return QString::fromStdString(ConvertToDocument(source.toStdString(), options));
}

// Waits until the window has shown what it converted while the user typed.
bool WaitUntilLiveIsDone(MainWindow& window) {
    return QTest::qWaitFor([&] { return !window.IsLiveConversionBusy(); }, 30000);
}

}  // namespace

class LiveConversionTest : public QObject {
    Q_OBJECT

private slots:
    void offUntilChosen() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();

        QTest::keyClicks(ui.redtSource, QStringLiteral("int a;"));
        QTest::qWait(2 * ConvertWhileTyping::kPauseMs);

        QVERIFY(!window.IsLiveConversionBusy());
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());
        QVERIFY(ui.CppWebBrowser1->url().isEmpty());
    }

    // The views show the conversion of what was typed; the editor keeps its
    // tabs, and the user's cursor stays where it was.
    void convertsACopyAfterAPause() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("inline"));
        // Tab moves the focus on, so tabs come in with pasted or opened text.
        ui.redtSource->setPlainText(QStringLiteral("int\ta = "));
        ui.chkConvertWhileTyping->setChecked(true);
        ui.redtSource->setFocus();
        ui.redtSource->moveCursor(QTextCursor::End);

        const bool loaded =
            fixture.WaitForPreview([&] { QTest::keyClicks(ui.redtSource, QStringLiteral("\"live\";")); });

        QVERIFY(loaded);
        const QString typed = QStringLiteral("int\ta = \"live\";");
        QVERIFY(WaitUntilLiveIsDone(window));
        QCOMPARE(EditorText(*ui.redtSource), typed);
        QCOMPARE(ui.redtSource->textCursor().position(), typed.size());
        const QString document = DocumentOf(typed, window.ChosenOptions());
        QCOMPARE(EditorText(*ui.redtOutput), document);
        QCOMPARE(ReadBytes(window.OutputTempPath()), document.toUtf8());
        QCOMPARE(fixture.PreviewValue(QStringLiteral("document.querySelector('pre').innerText")).toString(),
                 QStringLiteral("int    a = \"live\";"));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // A later change to a setting converts again, with the new choice.
    void aChangedChoiceConvertsAgain() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        ui.chkConvertWhileTyping->setChecked(true);
        ui.redtSource->setPlainText(QStringLiteral("char c = 'x';"));
        QVERIFY(WaitUntilLiveIsDone(window));

        ChooseByName(*ui.cbxFormat, QStringLiteral("classes"));

        QVERIFY(WaitUntilLiveIsDone(window));
        QCOMPARE(EditorText(*ui.redtOutput), DocumentOf(QStringLiteral("char c = 'x';"), window.ChosenOptions()));
        QVERIFY(EditorText(*ui.redtOutput).contains(QLatin1String("class=\"kn-ch\"")));
    }

    // Over the limit, the window says why nothing happens and waits for Convert.
    void aSourceOverTheLimitWaitsForConvert() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        ui.chkConvertWhileTyping->setChecked(true);
        const QString line = QStringLiteral("// %1\n").arg(QString(60, QLatin1Char('x')));
        const QString large = line.repeated(ConvertWhileTyping::kSourceLimit / line.size() + 1);

        ui.redtSource->setPlainText(large);

        QVERIFY(!window.IsLiveConversionBusy());
        QCOMPARE(ui.lblLiveNote->toolTip(), Ui("소스가 커서 입력하면서 변환하지 않습니다. 변환을 누르세요."));
        QVERIFY(!ui.lblLiveNote->text().isEmpty());
        QTest::qWait(2 * ConvertWhileTyping::kPauseMs);
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());

        QVERIFY(fixture.WaitForPreview([&] { QTest::mouseClick(ui.btnConvert, Qt::LeftButton); }));
        QVERIFY(ui.lblLiveNote->text().isEmpty());
        QCOMPARE(EditorText(*ui.redtOutput).size(), DocumentOf(large, window.ChosenOptions()).size());

        // Back under the limit, typing converts again.
        ui.redtSource->setPlainText(QStringLiteral("int small;"));
        QVERIFY(WaitUntilLiveIsDone(window));
        QCOMPARE(EditorText(*ui.redtOutput), DocumentOf(QStringLiteral("int small;"), window.ChosenOptions()));
    }

    // The window's conversions, on a main page of their own: a newer request
    // or an edit of the source makes what is on its way stale, and it is
    // never shown; the newest request is.
    void aStaleResultIsNeverShown() {
        MainPage page;
        ResultFiles results(page.HtmlView(), page.Preview());
        ConversionRunner runner(page, results);
        int shown = 0;
        const auto request = [](const char* text) { return ConversionRequest{QString::fromLatin1(text), {}, {}}; };

        runner.Run(request("int first;"), ConversionRunner::Origin::Typing, [&] { ++shown; });
        runner.Run(request("int second;"), ConversionRunner::Origin::Convert, [&] { ++shown; });
        QVERIFY(QTest::qWaitFor([&] { return !runner.IsBusy(); }, 10000));
        QCOMPARE(shown, 1);
        QCOMPARE(EditorText(page.HtmlView()), DocumentOf(QStringLiteral("int second;"), {}));

        runner.Run(request("int third;"), ConversionRunner::Origin::Convert, [&] { ++shown; });
        page.SourceEditor().setPlainText(QStringLiteral("an edit"));
        QVERIFY(!runner.IsBusy());
        QTest::qWait(200);
        QCOMPARE(shown, 1);
        QCOMPARE(EditorText(page.HtmlView()), DocumentOf(QStringLiteral("int second;"), {}));
    }

    // Once stopped, a conversion gives nothing: a stale one, or one still
    // running as the window closes, ends at its next piece of source.
    void aStoppedConversionGivesNothing() {
        const QString source = QStringLiteral("int a; // several pieces of source\n").repeated(10000);
        const ConversionResult whole =
            ConvertUnlessStopped({source, {}, {}}, std::make_shared<std::atomic<bool>>(false));
        QCOMPARE(whole.text, DocumentOf(source, {}));
        QVERIFY(whole.error.isEmpty() && !whole.stopped);

        const ConversionResult stopped =
            ConvertUnlessStopped({source, {}, {}}, std::make_shared<std::atomic<bool>>(true));
        QVERIFY(stopped.document.empty());
        QVERIFY(stopped.text.isEmpty());
        QVERIFY(stopped.stopped);
    }

    void optionsThatDoNotGoTogetherComeBackAsAnError() {
        ConversionOptions options;
        options.lineNumbers = true;  // the font format has none
        const ConversionResult result =
            ConvertUnlessStopped({QStringLiteral("int a;"), options, {}}, std::make_shared<std::atomic<bool>>(false));
        QVERIFY(result.document.empty());
        QCOMPARE(result.error.toStdString(), CheckOptions(options));
    }
};

QTEST_MAIN(LiveConversionTest)
#include "LiveConversionTest.moc"
