// The window as designed: its components, places, captions, fonts, pages,
// tab order, and how it behaves when resized.
#include "DocumentDefaults.h"
#include "EditorText.h"
#include "MainPageRows.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSpinBox>
#include <QTest>
#include <QWebEngineView>

#include <climits>
#include <set>

using namespace kestrin;
using namespace kestrin::test;

namespace {

QString Caption(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

// The components below the source editor on the main page: those that keep
// to its bottom edge.
QList<QWidget*> BelowTheEditor(TfrmKestrin& window) {
    QList<QWidget*> below;
    for (const ComponentRow& row : MainPageRows())
        if (row.fills == nullptr && row.anchors == kAnchorBottomLeft) below << ComponentOf(window, row);
    return below;
}

// The components placed on a page: not the views that fill a panel, nor the
// notes laid over the editors when a format does not use them.
QList<QWidget*> PlacedOn(TfrmKestrin& window, QWidget* page) {
    QList<QWidget*> placed = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    placed.removeAll(window.lblHeaderNote);
    placed.removeAll(window.lblFooterNote);
    return placed;
}

// Everything on the main and settings pages but the source editor, as designed.
QMap<QWidget*, QRect> DesignedFixedComponents(TfrmKestrin& window) {
    return {{window.Label1, {16, 8, 492, 12}},
            {window.btnGetFromClipboard, {16, 32, 145, 25}},
            {window.Label5, {16, 240, 234, 12}},
            {window.btnConvert, {16, 256, 64, 25}},
            {window.Label2, {16, 288, 36, 12}},
            {window.Label6, {288, 288, 66, 12}},
            {window.Panel1, {16, 304, 257, 193}},
            {window.Panel3, {288, 304, 257, 193}},
            {window.Label7, {16, 512, 204, 12}},
            {window.btnSendToClipboard, {16, 528, 145, 25}},
            {window.btnOpenWithExplorer, {168, 528, 145, 25}},
            {window.Label3, {16, 8, 433, 13}},
            {window.redtTop, {16, 28, 524, 157}},
            {window.Label4, {16, 240, 433, 13}},
            {window.redtBottom, {16, 260, 524, 301}}};
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void componentsCarryTheirNames() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        QList<QPair<QWidget*, const char*>> components = {
            {window.Panel2, "QFrame"},
            {window.PageControl1, "QTabWidget"},
            {window.TabSheet1, "QWidget"},
            {window.TabSheet2, "QWidget"},
            {window.TabSheet3, "QWidget"},
            {window.Label1, "QLabel"},
            {window.Label2, "QLabel"},
            {window.Label3, "QLabel"},
            {window.Label4, "QLabel"},
            {window.Label5, "QLabel"},
            {window.Label6, "QLabel"},
            {window.Label7, "QLabel"},
            {window.btnGetFromClipboard, "QPushButton"},
            {window.btnConvert, "QPushButton"},
            {window.btnSendToClipboard, "QPushButton"},
            {window.btnOpenWithExplorer, "QPushButton"},
            {window.redtSource, "QPlainTextEdit"},
            {window.redtOutput, "QPlainTextEdit"},
            {window.redtTop, "QPlainTextEdit"},
            {window.redtBottom, "QPlainTextEdit"},
            {window.RichEdit1, "QPlainTextEdit"},
            {window.Panel1, "QFrame"},
            {window.Panel3, "QFrame"},
            {window.CppWebBrowser1, "QWebEngineView"},
            // Added beside the designed ones.
            {window.btnClipboardConvert, "QPushButton"},
            {window.btnOpenSource, "QPushButton"},
            {window.btnSaveResult, "QPushButton"},
            {window.lblLiveNote, "QLabel"},
            {window.lblFormat, "QLabel"},
            {window.cbxFormat, "QComboBox"},
            {window.chkLineNumbers, "QCheckBox"},
            {window.lblTheme, "QLabel"},
            {window.cbxTheme, "QComboBox"},
            {window.lblLexer, "QLabel"},
            {window.cbxLexer, "QComboBox"},
            {window.lblTabWidth, "QLabel"},
            {window.spnTabWidth, "QSpinBox"},
            {window.lblHeaderNote, "QLabel"},
            {window.lblFooterNote, "QLabel"},
            {window.chkConvertWhileTyping, "QCheckBox"},
            {window.lblLanguage, "QLabel"},
            {window.cbxLanguage, "QComboBox"},
            {window.btnRestoreDefaults, "QPushButton"},
        };
        QCOMPARE(window.objectName(), QStringLiteral("frmKestrin"));
        std::set<QString> names;
        for (const auto& [component, className] : components) {
            QVERIFY(component != nullptr);
            QCOMPARE(component->metaObject()->className(), className);
            QCOMPARE(window.findChild<QWidget*>(component->objectName()), component);
            names.insert(component->objectName());
        }
        QCOMPARE(names.size(), std::size_t(components.size()));
        QCOMPARE(window.CppWebBrowser1->parentWidget(), window.Panel1);
        QCOMPARE(window.redtOutput->parentWidget(), window.Panel3);
        // Every row of the main page made its component under its name.
        for (const ComponentRow& row : MainPageRows()) {
            QWidget* component = ComponentOf(window, row);
            QVERIFY2(component != nullptr, row.name);
            QCOMPARE(component->objectName(), QLatin1String(row.name));
            QVERIFY(names.contains(component->objectName()));
        }
    }

    void windowIsPlacedAndFramedAsDesigned() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();

        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrin v1.0 (Orvane's Code to HTML)"));
        QCOMPARE(window.windowTitle(), Ui("Kestrin v1.0 (Orvane's Code to HTML)"));
        // Xvfb runs no window manager, so the outer size is the window's own.
        QCOMPARE(window.frameGeometry(), QRect(464, 225, 580, 640));
        QCOMPARE(window.minimumSize(), QSize(580, 640));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(window.PageControl1->currentWidget(), window.TabSheet1);
        QCOMPARE(window.PageControl1->count(), 3);
        QCOMPARE(window.PageControl1->tabText(0), Ui("메인"));
        QCOMPARE(window.PageControl1->tabText(1), Ui("설정"));
        QCOMPARE(window.PageControl1->tabText(2), Ui("About"));
        QCOMPARE(window.Panel2->geometry(), window.rect());
    }

    void componentsSitAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, QRect designed, const char* caption) {
            QTest::newRow(name) << QString::fromLatin1(name) << designed << QString::fromUtf8(caption);
        };
        // The doubled ampersand of the design shows as one.
        row("Label1", {16, 8, 492, 12}, "1. 변환할 소스 내용을 아래에 넣어주세요. (파일 Drag  & Drop, 클립보드 가져오기 등)");
        row("btnGetFromClipboard", {16, 32, 145, 25}, "클립보드에서 가져오기");
        row("redtSource", {16, 72, 524, 161}, "");
        row("Label5", {16, 240, 234, 12}, "2. 변환을 누르세요. 결과물이 출력됩니다");
        row("btnConvert", {16, 256, 64, 25}, "변환");
        row("Label2", {16, 288, 36, 12}, "결과창");
        row("Label6", {288, 288, 66, 12}, "HTML 소스창");
        row("Panel1", {16, 304, 257, 193}, "");
        row("Panel3", {288, 304, 257, 193}, "");
        row("Label7", {16, 512, 204, 12}, "3. 소스 보기의 결과물을 가져가세요");
        row("btnSendToClipboard", {16, 528, 145, 25}, "클립보드로 내보내기");
        row("btnOpenWithExplorer", {168, 528, 145, 25}, "익스플러로 보기");
        row("Label3", {16, 8, 433, 13}, "HTML 변환시 HEADER 설정");
        row("redtTop", {16, 28, 524, 157}, "");
        row("Label4", {16, 240, 433, 13}, "HTML 변환시 TAIL 설정");
        row("redtBottom", {16, 260, 524, 301}, "");
    }

    // In Korean the designed captions exactly; in English their translations,
    // in the same places.
    void componentsSitAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, designed);
        QFETCH(QString, caption);
        WindowFixture fixture;

        const QWidget* component = fixture.Window().findChild<QWidget*>(name);
        QVERIFY(component != nullptr);
        QCOMPARE(component->geometry(), designed);
        const QString shown = caption.isEmpty() ? QString() : Ui(caption.toUtf8().constData());
        if (TestLanguage() == Language::Korean) QCOMPARE(shown, caption);
        QCOMPARE(Caption(component), shown);
    }

    // The new components take free room: inside their page, over nothing else.
    void addedComponentsCoverNothing() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        for (QWidget* page : {window.TabSheet1, window.TabSheet2}) {
            window.PageControl1->setCurrentWidget(page);
            QTRY_VERIFY(page->isVisible());
            const QList<QWidget*> placed = PlacedOn(window, page);
            QVERIFY(placed.size() >= 9);
            for (QWidget* component : placed) {
                QVERIFY2(page->rect().contains(component->geometry()), qPrintable(component->objectName()));
                for (QWidget* other : placed)
                    QVERIFY2(other == component || !other->geometry().intersects(component->geometry()),
                             qPrintable(component->objectName() + QLatin1String(" covers ") + other->objectName()));
            }
        }
    }

    // Every caption is whole on screen, in either language.
    void captionsFitTheirComponents() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        window.lblHeaderNote->show();  // laid over the header editor when a format does not use it
        int checked = 0;
        for (QWidget* page : {window.TabSheet1, window.TabSheet2}) {
            for (QWidget* component : page->findChildren<QWidget*>()) {
                const QString text = Caption(component);
                if (text.isEmpty()) continue;
                const QFontMetrics metrics(component->font());
                int needed = metrics.horizontalAdvance(text);
                if (qobject_cast<QPushButton*>(component) != nullptr) needed += 8;
                if (qobject_cast<QCheckBox*>(component) != nullptr) needed = component->sizeHint().width();
                if (const auto* label = qobject_cast<QLabel*>(component); label != nullptr && label->wordWrap()) {
                    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
                    needed = metrics.boundingRect(room, Qt::TextWordWrap, text).height() <= room.height() ? 0 : INT_MAX;
                }
                QVERIFY2(needed <= component->width(),
                         qPrintable(QStringLiteral("%1 (%2 px) does not show \"%3\" whole (%4 px)")
                                        .arg(component->objectName())
                                        .arg(component->width())
                                        .arg(text)
                                        .arg(needed)));
                ++checked;
            }
        }
        QVERIFY(checked >= 20);
    }

    void fontsAskForTheDesignedFamiliesAndFindDebianOnes() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();

        QCOMPARE(window.font().families().first(), QStringLiteral("굴림체"));
        QCOMPARE(window.font().pixelSize(), 12);
        QVERIFY2(QFontInfo(window.Label1->font()).family().startsWith(QLatin1String("Nanum")),
                 qPrintable(QFontInfo(window.Label1->font()).family()));
        for (const QPlainTextEdit* editor : {window.redtSource, window.redtOutput, window.redtTop, window.redtBottom}) {
            QCOMPARE(editor->font().families().first(), QStringLiteral("Courier New"));
            QCOMPARE(editor->font().pixelSize(), 12);
            QCOMPARE(QFontInfo(editor->font()).family(), QStringLiteral("Liberation Mono"));
            QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
        }
        QCOMPARE(window.RichEdit1->font().families().first(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(window.RichEdit1->font().pixelSize(), 11);
        QCOMPARE(QFontInfo(window.RichEdit1->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void settingsAndAboutPagesHoldTheirTexts() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();

        QCOMPARE(EditorText(*window.redtTop).toStdString(), kDefaultHeader);
        QCOMPARE(EditorText(*window.redtBottom).toStdString(), kDefaultFooter);
        const QStringList about = EditorText(*window.RichEdit1).split(QLatin1Char('\n'));
        QCOMPARE(about.size(), 4);
        QCOMPARE(about[0], QStringLiteral("Kestrin v1.0 (Orvane's Code To HTML"));
        QVERIFY(about[1].startsWith(QLatin1String("Date : ")));
        QCOMPARE(about[2], Ui("제작 : Orvane (orvane@example.org)"));
        if (TestLanguage() == Language::Korean) QVERIFY(about[2].startsWith(QStringLiteral("제작 : Orvane (")));
        QVERIFY(about[2].endsWith(QLatin1String("@example.org)")));
        QVERIFY(about[3].contains(QLatin1String(".example.org")));
        QVERIFY(window.RichEdit1->isReadOnly());
    }

    // The preview makes the widget that takes its focus with its first page.
    void tabFollowsTheDesignedOrder_data() {
        QTest::addColumn<bool>("converted");
        QTest::newRow("before any conversion") << false;
        QTest::newRow("after a conversion") << true;
    }

    void tabFollowsTheDesignedOrder() {
        QFETCH(bool, converted);
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        const QList<QWidget*> order = TabOrderOf(window, MainPageRows());
        const QList<QWidget*> designed = {window.btnGetFromClipboard, window.redtSource, window.btnConvert,
                                          window.btnSendToClipboard, window.CppWebBrowser1, window.redtOutput,
                                          window.btnOpenWithExplorer};
        // The designed turns keep their order; the one-click button follows
        // the clipboard import it belongs with.
        QList<QWidget*> designedTurns = order;
        designedTurns.removeIf([&](QWidget* component) { return !designed.contains(component); });
        QCOMPARE(designedTurns, designed);
        QCOMPARE(order.indexOf(window.btnClipboardConvert), order.indexOf(window.btnGetFromClipboard) + 1);
        QCOMPARE(order.size(), 10);

        if (converted) QVERIFY(fixture.ConvertAndWaitForPreview(QStringLiteral("int a;")));
        window.activateWindow();
        order.first()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(order.first()->hasFocus());

        // Round the whole order and back to the first.
        for (qsizetype step = 1; step <= order.size(); ++step) {
            QWidget* next = order[step % order.size()];
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The browser view hands its focus to the widget that renders the
            // page, and the page gives it back only after a round trip.
            const auto reached = [&] {
                const QWidget* focused = QApplication::focusWidget();
                return focused == next || (focused != nullptr && next->isAncestorOf(focused));
            };
            QVERIFY2(QTest::qWaitFor(reached, 5000), qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }

    void resizingGrowsTheEditorAndMovesWhatIsBelowIt() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();
        const QMap<QWidget*, QRect> designed = DesignedFixedComponents(window);
        const QSize growth(200, 150);

        window.resize(window.size() + growth);
        QTRY_COMPARE(window.size(), QSize(780, 790));

        QCOMPARE(window.Panel2->geometry(), window.rect());
        QCOMPARE(window.PageControl1->geometry(), window.Panel2->contentsRect());
        QCOMPARE(window.redtSource->geometry(), QRect(16, 72, 524 + 200, 161 + 150));
        for (auto it = designed.begin(); it != designed.end(); ++it) {
            const bool below = BelowTheEditor(window).contains(it.key());
            QCOMPARE(it.key()->geometry(), below ? it.value().translated(0, 150) : it.value());
        }
        for (QWidget* component : BelowTheEditor(window)) {
            QVERIFY(!component->geometry().intersects(window.redtSource->geometry()));
            QVERIFY(window.TabSheet1->rect().contains(component->geometry()));
        }
        window.PageControl1->setCurrentWidget(window.TabSheet3);
        QTRY_COMPARE(window.RichEdit1->geometry(), window.TabSheet3->rect());
        QCOMPARE(window.TabSheet3->size(), window.TabSheet1->size());
    }

    void windowDoesNotShrinkBelowItsDesignedSize() {
        WindowFixture fixture;
        TfrmKestrin& window = fixture.Window();

        window.resize(300, 200);
        QTest::qWait(50);

        QCOMPARE(window.size(), QSize(580, 640));
        QCOMPARE(window.redtSource->geometry(), QRect(16, 72, 524, 161));
        QVERIFY(window.TabSheet1->rect().contains(window.Panel3->geometry()));
        QVERIFY(window.TabSheet1->rect().contains(window.btnOpenWithExplorer->geometry()));
        window.PageControl1->setCurrentWidget(window.TabSheet2);
        QTRY_VERIFY(window.TabSheet2->isVisible());
        QVERIFY(window.TabSheet2->rect().contains(window.redtBottom->geometry()));
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
