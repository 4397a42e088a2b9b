// The semantic lexer in the window: offered where libclang is, with a field
// for clang's options; names coloured by meaning while typing and on Convert,
// clang reading off the window's thread in both, a stale reading dropped; the
// copy keeps their colours; what clang could not resolve is noted beside Convert.
#include "EditorText.h"
#include "LibrarySearch.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace kestrin;
using namespace kestrin::test;

namespace {

QLineEdit* ClangOptionsEdit(WindowFixture& fixture) {
    return FindComponent<QLineEdit>(fixture.Window(), "edtClangOptions");
}

bool Shows(const QString& html, const char* cls, const char* name) {
    return html.contains(QStringLiteral("<span class=\"%1\">%2</span>").arg(QLatin1String(cls), QLatin1String(name)));
}

// Clicks Convert, which returns while clang reads (the window goes on), and
// waits for the result.
bool ConvertAndWait(WindowFixture& fixture, const QString& source) {
    fixture.StartConverting(source);
    if (!fixture.Window().IsReadingWithClang()) return false;
    return QTest::qWaitFor([&] { return !fixture.Window().IsReadingWithClang(); }, 60000);
}

// Every reading has ended, wanted or not, and what it sent has arrived.
void LetEveryReadingEnd() {
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);
}

const QString kSource = QStringLiteral(
    "struct Shape { int width; };\n"
    "#ifdef WIDE\n"
    "int wide;\n"
    "#endif\n"
    "int Area(const Shape& shape) { return shape.width; }\n");

}  // namespace

class SemanticWindowTest : public QObject {
    Q_OBJECT

private slots:
    void offeredWithAFieldForClangsOptions() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        if (!qEnvironmentVariableIsEmpty("KESTRIN_LIBCLANG")) QSKIP("run with libclang where the system has it");
        QVERIFY(ui.cbxLexer->findData(QStringLiteral("semantic")) >= 0);
        QVERIFY(!ClangOptionsEdit(fixture)->isHidden());
        ChooseByName(*ui.cbxLexer, QStringLiteral("modern"));
        QVERIFY(!ClangOptionsEdit(fixture)->isEnabled());
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        QVERIFY(ClangOptionsEdit(fixture)->isEnabled());
    }

    // Whether libclang is there is looked up as the loader would, without
    // loading it (which would cost the window's start a good part of a second).
    void theLibraryIsLookedForAsTheLoaderDoes() {
        const QTemporaryDir folder;
        WriteBytes(folder.filePath(QStringLiteral("libkestrin-probe.so.1")), "not a library");
        const QByteArray saved = qgetenv("LD_LIBRARY_PATH");
        qputenv("LD_LIBRARY_PATH", "/nowhere:" + QFile::encodeName(folder.path()));
        const bool inLibraryPath = LoaderFinds("libkestrin-probe.so.1");
        if (saved.isNull())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", saved);
        QVERIFY(inLibraryPath);
        QVERIFY(!LoaderFinds("libkestrin-probe.so.1"));
        QVERIFY(LoaderFinds("libc.so.6"));  // in a folder /etc/ld.so.conf.d names
        QVERIFY(LoaderFinds(QFile::encodeName(folder.filePath(QStringLiteral("libkestrin-probe.so.1"))).toStdString()));
        QVERIFY(!LoaderFinds("/nonexistent/libclang.so.1"));
    }

    // Where libclang cannot be loaded (CTest points KESTRIN_LIBCLANG at a file
    // that is not there) the other lexers work and neither the lexer nor its
    // field is offered.
    void notOfferedWithoutLibclang() {
        if (qEnvironmentVariableIsEmpty("KESTRIN_LIBCLANG")) QSKIP("run with libclang hidden");
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        QCOMPARE(ui.cbxLexer->findData(QStringLiteral("semantic")), -1);
        QVERIFY(ClangOptionsEdit(fixture)->isHidden());
        ChooseByName(*ui.cbxFormat, QStringLiteral("classes"));
        for (const char* lexer : {"classic", "modern"}) {
            ChooseByName(*ui.cbxLexer, QLatin1String(lexer));
            fixture.Convert(QStringLiteral("int answer;\n"));
            QVERIFY2(EditorText(*ui.redtOutput).contains(QStringLiteral("answer")), lexer);
        }
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // While typing, with the options typed into the settings.
    void typingColoursNamesByMeaning() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("classes"));
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        ClangOptionsEdit(fixture)->setText(QStringLiteral("-DWIDE"));
        ui.redtSource->setPlainText(kSource);
        ui.chkConvertWhileTyping->setChecked(true);

        QVERIFY(QTest::qWaitFor([&] { return Shows(EditorText(*ui.redtOutput), "kn-ty", "Shape"); }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return !window.IsLiveConversionBusy(); }, 60000));
        const QString html = EditorText(*ui.redtOutput);
        QVERIFY2(Shows(html, "kn-fi", "width"), qPrintable(html));
        QVERIFY2(Shows(html, "kn-fn", "Area"), qPrintable(html));
        QVERIFY2(Shows(html, "kn-pa", "shape"), qPrintable(html));
        QVERIFY2(Shows(html, "kn-va", "wide"), qPrintable(html));  // -DWIDE reached clang
        QVERIFY(ui.lblLiveNote->text().isEmpty());
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // Convert shows the kinds, and the copy for editors carries their colours.
    void convertAndTheCopyKeepTheKinds() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        ChooseByName(*ui.cbxTheme, QStringLiteral("light"));
        QVERIFY(ConvertAndWait(fixture, kSource));
        QVERIFY(EditorText(*ui.redtOutput).contains(QStringLiteral("#0E6B74")));  // light's type colour

        QTest::mouseClick(ui.btnSendToClipboard, Qt::LeftButton);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (data == nullptr) QFAIL("the clipboard holds nothing");
        QVERIFY(QString::fromUtf8(data->data(QStringLiteral("text/html"))).contains(QStringLiteral("#0E6B74")));
    }

    // A name clang cannot resolve keeps its plain colour, and the note says so.
    void whatClangCannotResolveIsNoted() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("classes"));
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        QVERIFY(ConvertAndWait(fixture, QStringLiteral("int f() { return missing_name(); }\n")));
        QVERIFY(Shows(EditorText(*ui.redtOutput), "kn-fn", "f"));
        const QString note = ui.lblLiveNote->toolTip();
        QVERIFY2(note.contains(QStringLiteral("missing_name")), qPrintable(note));
        // What to do about it, said in the window's terms.
        QVERIFY2(note.contains(QStringLiteral("clang options field")) && !note.contains(QStringLiteral("--clang-arg")),
                 qPrintable(note));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // Convert then an edit, or Convert then another lexer's Convert: the
    // reading for what is no longer there never reaches the views.
    void aStaleReadingIsDropped() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("classes"));
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        fixture.StartConverting(kSource);
        QVERIFY(fixture.Window().IsReadingWithClang());
        QCOMPARE(ui.lblLiveNote->toolTip(), Ui("clang이 소스를 읽고 있습니다…"));
        ui.redtSource->appendPlainText(QStringLiteral("int more;"));
        QVERIFY(!fixture.Window().IsReadingWithClang());
        QVERIFY(ui.lblLiveNote->text().isEmpty());
        LetEveryReadingEnd();
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());

        fixture.StartConverting(kSource);
        ChooseByName(*ui.cbxLexer, QStringLiteral("modern"));
        QTest::mouseClick(ui.btnConvert, Qt::LeftButton);
        LetEveryReadingEnd();
        const QString html = EditorText(*ui.redtOutput);
        QVERIFY2(html.contains(QStringLiteral("Shape")) && !html.contains(QStringLiteral("class=\"kn-ty\"")),
                 qPrintable(html));
        QVERIFY(fixture.Shell().messages.isEmpty());
    }

    // Convert and copy: the copy is made once clang's result is shown.
    void convertAndCopyWaitsForTheReading() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        ChooseByName(*ui.cbxTheme, QStringLiteral("light"));
        QApplication::clipboard()->setText(kSource);
        QTest::mouseClick(ui.btnClipboardConvert, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !fixture.Window().IsReadingWithClang(); }, 60000));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QVERIFY(QString::fromUtf8(data->data(QStringLiteral("text/html"))).contains(QStringLiteral("#0E6B74")));
    }

    // Options clang cannot take: Convert says why in a box, and shows nothing.
    void unusableOptionsAreReported() {
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxLexer, QStringLiteral("semantic"));
        ClangOptionsEdit(fixture)->setText(QStringLiteral("-DNAME='unclosed"));
        QVERIFY(ConvertAndWait(fixture, kSource));
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QVERIFY2(fixture.Shell().messages[0].text.contains(QStringLiteral("quote")),
                 qPrintable(fixture.Shell().messages[0].text));
        QVERIFY(EditorText(*ui.redtOutput).isEmpty());
    }
};

QTEST_MAIN(SemanticWindowTest)
#include "SemanticWindowTest.moc"
