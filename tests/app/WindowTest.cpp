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
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <climits>
#include <vector>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// A check box counts as a button here, so its text comes back too. Editors, panels, combo boxes
// and spin boxes give an empty string, which callers take to mean that there is no caption to
// check.
QString Caption(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

// The components placed on the main page: all but the views that fill a panel.
QList<QWidget*> PlacedOnMainPage(const MainWindow& window) {
    QList<QWidget*> placed;
    // A row whose fills is set names a view that lies on top of its panel. Leaving it out keeps
    // the overlap check of the resizing test from reporting a panel against its own content.
    for (const ComponentRow& row : MainPage::Rows())
        if (row.fills == nullptr) placed << FindComponent(window, row.name);
    return placed;
}

// The components placed on a page: not the views that fill a panel, nor the
// notes laid over the editors when a format does not use them, nor the form
// of further settings below the settings page's designed room.
QList<QWidget*> PlacedOn(const WindowComponents& ui, QWidget* page) {
    // Direct children only: a view inside a panel lies over that panel by design and would fail
    // the overlap check.
    QList<QWidget*> placed = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    placed.removeAll(ui.lblHeaderNote);
    placed.removeAll(ui.lblFooterNote);
    // On a page without such a child findChild gives null, and since the list holds no null,
    // nothing is removed.
    placed.removeAll(page->findChild<QWidget*>(QStringLiteral("moreChoices"), Qt::FindDirectChildrenOnly));
    return placed;
}

// The main page's components in the order Tab visits them.
QList<QWidget*> TabOrder(const MainWindow& window) {
    // Rows with a negative tabOrder take no turn. The list holds pointers, so sorting it leaves
    // the table itself in its own order.
    std::vector<const ComponentRow*> turns;
    for (const ComponentRow& row : MainPage::Rows())
        if (row.tabOrder >= 0) turns.push_back(&row);
    // Sorted by the tabOrder member. Two rows with the same number would come out in an
    // unspecified order, so the turns have to be distinct for this list to mean anything.
    std::ranges::sort(turns, {}, &ComponentRow::tabOrder);
    QList<QWidget*> order;
    for (const ComponentRow* row : turns) order << FindComponent(window, row->name);
    return order;
}

// Everything on the main and settings pages but the source editor, as designed.
QMap<QWidget*, QRect> DesignedFixedComponents(const WindowComponents& ui) {
    // Each rectangle is relative to the component's parent page, so Label1 and Label3 can both sit
    // at 16, 8 on different pages. The resizing test starts from this map and shifts the entries
    // that are meant to move; an entry it leaves untouched must keep these numbers in a larger
    // window.
    return {{ui.Label1, {16, 8, 492, 12}},
            {ui.btnGetFromClipboard, {16, 32, 145, 25}},
            {ui.Label5, {16, 240, 234, 12}},
            {ui.btnConvert, {16, 256, 64, 25}},
            {ui.Label2, {16, 288, 36, 12}},
            {ui.Label6, {288, 288, 66, 12}},
            {ui.Panel1, {16, 304, 257, 193}},
            {ui.Panel3, {288, 304, 257, 193}},
            {ui.Label7, {16, 512, 204, 12}},
            {ui.btnSendToClipboard, {16, 528, 145, 25}},
            {ui.btnOpenWithExplorer, {168, 528, 145, 25}},
            {ui.Label3, {16, 8, 433, 13}},
            {ui.redtTop, {16, 28, 524, 157}},
            {ui.Label4, {16, 240, 433, 13}},
            {ui.redtBottom, {16, 260, 524, 301}}};
}

}  // namespace

// QtTest runs each private slot as a test of its own, except that a slot ending in _data only
// supplies the rows for the slot named before the suffix. Each test builds its own WindowFixture,
// so pages turned, sizes changed or text converted in one test do not reach the next.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each name belongs to one component of the designed kind; the views
    // fill their panels; every row of the main page made its component.
    void componentsCarryTheirNames() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        // Pairs of object name and exact class name. A component added to the window belongs in
        // this list too; leaving it out does not fail the test, it only goes unchecked.
        const QList<QPair<const char*, const char*>> components = {
            {"Panel2", "QFrame"},
            {"PageControl1", "QTabWidget"},
            {"Label1", "QLabel"},
            {"Label2", "QLabel"},
            {"Label3", "QLabel"},
            {"Label4", "QLabel"},
            {"Label5", "QLabel"},
            {"Label6", "QLabel"},
            {"Label7", "QLabel"},
            {"btnGetFromClipboard", "QPushButton"},
            {"btnConvert", "QPushButton"},
            {"btnSendToClipboard", "QPushButton"},
            {"btnOpenWithExplorer", "QPushButton"},
            {"redtSource", "QPlainTextEdit"},
            {"redtOutput", "QPlainTextEdit"},
            {"redtTop", "QPlainTextEdit"},
            {"redtBottom", "QPlainTextEdit"},
            {"RichEdit1", "QPlainTextEdit"},
            {"Panel1", "QFrame"},
            {"Panel3", "QFrame"},
            {"CppWebBrowser1", "QWebEngineView"},
            // Added beside the designed ones.
            {"btnClipboardConvert", "QPushButton"},
            {"btnOpenSource", "QPushButton"},
            {"btnSaveResult", "QPushButton"},
            {"lblLiveNote", "QLabel"},
            {"lblFormat", "QLabel"},
            {"cbxFormat", "QComboBox"},
            {"chkLineNumbers", "QCheckBox"},
            {"lblTheme", "QLabel"},
            {"cbxTheme", "QComboBox"},
            {"lblLexer", "QLabel"},
            {"cbxLexer", "QComboBox"},
            {"lblTabWidth", "QLabel"},
            {"spnTabWidth", "QSpinBox"},
            {"lblHeaderNote", "QLabel"},
            {"lblFooterNote", "QLabel"},
            {"chkConvertWhileTyping", "QCheckBox"},
            {"lblLanguage", "QLabel"},
            {"cbxLanguage", "QComboBox"},
            {"btnRestoreDefaults", "QPushButton"},
        };
        QCOMPARE(window.objectName(), QStringLiteral("frmKestrin"));
        for (const auto& [name, className] : components) {
            // The search covers the whole window, not one page, so a missing name gives 0 and a
            // name used twice gives 2, and both fail.
            const QList<QWidget*> named = window.findChildren<QWidget*>(QLatin1String(name));
            QVERIFY2(named.size() == 1, name);
            // className is that of the object's own meta-object, and the two C strings are
            // compared by content. Replacing a QLabel by a subclass with its own Q_OBJECT
            // therefore fails here, although qobject_cast would still accept it.
            QCOMPARE(named.first()->metaObject()->className(), className);
        }
        // The pages are widgets of their own kinds, in the designed order.
        const QList<QWidget*> pages = {ui.TabSheet1, ui.TabSheet2, ui.TabSheet3};
        for (int page = 0; page < pages.size(); ++page) QCOMPARE(ui.PageControl1->widget(page), pages[page]);
        QCOMPARE(ui.CppWebBrowser1->parentWidget(), ui.Panel1);
        QCOMPARE(ui.redtOutput->parentWidget(), ui.Panel3);
        for (const ComponentRow& row : MainPage::Rows()) {
            const QWidget* parent = FindComponent(window, row.name)->parentWidget();
            // A view that fills must have a frame as its parent, while the other rows must be
            // direct children of the main page. PlacedOn relies on the latter, because it looks at
            // direct children.
            QVERIFY2(row.fills != nullptr ? qobject_cast<const QFrame*>(parent) != nullptr : parent == ui.TabSheet1,
                     row.name);
        }
    }

    void windowIsPlacedAndFramedAsDesigned() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();

        QCOMPARE(window.windowTitle(), QStringLiteral("Kestrin v1.0 (Orvane's Code to HTML)"));
        // Together with the line above this requires that the title reads the same in both
        // languages.
        QCOMPARE(window.windowTitle(), Ui("Kestrin v1.0 (Orvane's Code to HTML)"));
        // Xvfb runs no window manager, so the outer size is the window's own.
        QCOMPARE(window.frameGeometry(), QRect(464, 225, 580, 640));
        // The smallest size equals the size at opening, so the window can grow but not shrink. The
        // last test of this class tries it.
        QCOMPARE(window.minimumSize(), QSize(580, 640));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        // A window that grows can be maximized: its result's views take the room.
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(ui.PageControl1->currentWidget(), ui.TabSheet1);
        QCOMPARE(ui.PageControl1->count(), 3);
        QCOMPARE(ui.PageControl1->tabText(0), Ui("메인"));
        QCOMPARE(ui.PageControl1->tabText(1), Ui("설정"));
        QCOMPARE(ui.PageControl1->tabText(2), Ui("About"));
        // Geometry is relative to the window, so equality with its rect means that Panel2 starts
        // at 0, 0 and covers the client area.
        QCOMPARE(ui.Panel2->geometry(), window.rect());
    }

    void componentsSitAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QString>("caption");
        // The values must be streamed in the order and with the types of the three addColumn
        // calls. The caption is read as UTF-8 because it is Korean text; the name is plain ASCII
        // and also labels the row in the test output.
        const auto row = [](const char* name, QRect designed, const char* caption) {
            QTest::newRow(name) << QString::fromLatin1(name) << designed << QString::fromUtf8(caption);
        };
        // The doubled ampersand of the design shows as one.
        row("Label1", {16, 8, 492, 12},
            "1. 변환할 소스 내용을 아래에 넣어주세요. (파일 Drag  & Drop, 클립보드 가져오기 등)");
        row("btnGetFromClipboard", {16, 32, 145, 25}, "클립보드에서 가져오기");
        // An empty caption stands for a component that shows none, which matches the empty string
        // Caption returns for editors and panels.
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

        // Looked up by name in the whole window, because the rows cover two pages. The settings
        // page is not turned to here, so its components must have their places before anyone opens
        // it.
        const QWidget* component = fixture.Window().findChild<QWidget*>(name);
        QVERIFY(component != nullptr);
        QCOMPARE(component->geometry(), designed);
        // An empty caption is not passed through Ui, since there is no text to translate.
        const QString shown = caption.isEmpty() ? QString() : Ui(caption.toUtf8().constData());
        // In Korean the lookup has to return the designed text unchanged. Without this line a
        // wrong Korean entry would go unnoticed, as the next line compares the component with the
        // same lookup.
        if (TestLanguage() == Language::Korean) QCOMPARE(shown, caption);
        QCOMPARE(Caption(component), shown);
    }

    // The new components take free room: inside their page as the window
    // opens, with no scrolling, over nothing else.
    void addedComponentsCoverNothing() {
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        // The first of each pair is the tab to turn to, the second the widget that holds the
        // components. For the settings page they differ, because its components sit on a content
        // widget inside it.
        const QList<QPair<QWidget*, QWidget*>> pages = {{ui.TabSheet1, ui.TabSheet1},
                                                        {ui.TabSheet2, ui.TabSheet2Content}};
        for (const auto& [page, content] : pages) {
            ui.PageControl1->setCurrentWidget(page);
            // A hidden widget has an empty visible region, so the measuring below has to wait
            // until the page is really shown.
            QTRY_VERIFY(page->isVisible());
            // The region is in the content's own coordinates, as are the children's geometries. It
            // is clipped by the widgets around it, so a component that could be reached only by
            // scrolling falls outside. The bounding rectangle closes the holes that opaque
            // children leave in the region.
            const QRect shown = content->visibleRegion().boundingRect();
            const QList<QWidget*> placed = PlacedOn(ui, content);
            // Guards against passing with nothing checked: with an empty list the loops below
            // would succeed at once.
            QVERIFY(placed.size() >= 9);
            for (QWidget* component : placed) {
                QVERIFY2(shown.contains(component->geometry()), qPrintable(component->objectName()));
                // Each pair is met twice, once from either side, and a component is not compared
                // with itself. Rectangles that merely touch do not intersect.
                for (QWidget* other : placed)
                    QVERIFY2(other == component || !other->geometry().intersects(component->geometry()),
                             qPrintable(component->objectName() + QLatin1String(" covers ") + other->objectName()));
            }
        }
    }

    // Every caption is whole on screen, in either language.
    void captionsFitTheirComponents() {
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ui.lblHeaderNote->show();  // laid over the header editor when a format does not use it
        int checked = 0;
        // The cast gives both entries the same type, without which the braced list has no type to
        // deduce.
        for (QWidget* page : {ui.TabSheet1, static_cast<QWidget*>(ui.TabSheet2)}) {
            // Searches at any depth, unlike PlacedOn, so labels nested deeper in a page are
            // measured as well.
            for (QWidget* component : page->findChildren<QWidget*>()) {
                const QString text = Caption(component);
                if (text.isEmpty()) continue;
                const QFontMetrics metrics(component->font());
                int needed = metrics.horizontalAdvance(text);
                // A push button must be 8 pixels wider than its text. btnConvert, 64 pixels wide,
                // thus has room for a text of at most 56.
                if (qobject_cast<QPushButton*>(component) != nullptr) needed += 8;
                // For a check box the size hint is used instead of the text's width, since it
                // includes the box and the gap beside it.
                if (qobject_cast<QCheckBox*>(component) != nullptr) needed = component->sizeHint().width();
                // A label that wraps may be narrower than its text, so its height decides. The
                // text is wrapped to the room inside the margins, and the outcome is turned into a
                // width: 0 passes the comparison below whatever the label's width, and INT_MAX
                // fails it.
                if (const auto* label = qobject_cast<QLabel*>(component); label != nullptr && label->wordWrap()) {
                    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                                      -label->margin(), -label->margin());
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
        // Shows that the loop really measured captions, and did not skip them because Caption
        // returned nothing.
        QVERIFY(checked >= 20);
    }

    void fontsAskForTheDesignedFamiliesAndFindDebianOnes() {
        WindowFixture fixture;
        const MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();

        // The font's family list tells what the window asks for, while QFontInfo tells which
        // installed font was matched. The first must stay as designed even where that family is
        // not installed; the second depends on the fonts of the machine running the test.
        QCOMPARE(window.font().families().first(), QStringLiteral("굴림체"));
        QCOMPARE(window.font().pixelSize(), 12);
        QVERIFY2(QFontInfo(ui.Label1->font()).family().startsWith(QLatin1String("Nanum")),
                 qPrintable(QFontInfo(ui.Label1->font()).family()));
        // The four editors that hold source or HTML share one fixed-pitch font and do not wrap.
        // RichEdit1 has a font of its own and is checked separately below.
        for (const QPlainTextEdit* editor : {ui.redtSource, ui.redtOutput, ui.redtTop, ui.redtBottom}) {
            QCOMPARE(editor->font().families().first(), QStringLiteral("Courier New"));
            QCOMPARE(editor->font().pixelSize(), 12);
            QCOMPARE(QFontInfo(editor->font()).family(), QStringLiteral("Liberation Mono"));
            QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
        }
        QCOMPARE(ui.RichEdit1->font().families().first(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(ui.RichEdit1->font().pixelSize(), 11);
        QCOMPARE(QFontInfo(ui.RichEdit1->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void settingsAndAboutPagesHoldTheirTexts() {
        const WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();

        // The editors must open with the same default header and footer that the engine provides,
        // so converting without touching the settings gives the default document.
        QCOMPARE(EditorText(*ui.redtTop).toStdString(), kDefaultHeader);
        QCOMPARE(EditorText(*ui.redtBottom).toStdString(), kDefaultFooter);
        const QStringList about = EditorText(*ui.RichEdit1).split(QLatin1Char('\n'));
        // A failed QCOMPARE leaves the test function, so the indexes 0 to 3 below are reached only
        // when the list has four lines.
        QCOMPARE(about.size(), 4);
        QCOMPARE(about[0], QStringLiteral("Kestrin v1.0 (Orvane's Code To HTML"));
        QVERIFY(about[1].startsWith(QLatin1String("Date : ")));
        QCOMPARE(about[2], Ui("제작 : Orvane (orvane@example.org)"));
        // The line before compares with the translation lookup; here the Korean text is pinned to
        // a literal. The check after it holds in both languages, so a translation may change the
        // words but not the ending.
        if (TestLanguage() == Language::Korean) QVERIFY(about[2].startsWith(QStringLiteral("제작 : Orvane (")));
        QVERIFY(about[2].endsWith(QLatin1String("@example.org)")));
        QVERIFY(about[3].contains(QLatin1String(".example.org")));
        QVERIFY(ui.RichEdit1->isReadOnly());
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
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        const QList<QWidget*> order = TabOrder(window);
        // Seven components whose relative order is fixed. The test compares them as a sequence and
        // lets others stand between them.
        const QList<QWidget*> designed = {ui.btnGetFromClipboard, ui.redtSource,     ui.btnConvert,
                                          ui.btnSendToClipboard,  ui.CppWebBrowser1, ui.redtOutput,
                                          ui.btnOpenWithExplorer};
        // The designed turns keep their order; the one-click button follows
        // the clipboard import it belongs with.
        QList<QWidget*> designedTurns = order;
        // Works on a copy, because the full order is still needed for the walk below. What remains
        // are the designed components in the order in which Tab reaches them.
        designedTurns.removeIf([&](QWidget* component) { return !designed.contains(component); });
        QCOMPARE(designedTurns, designed);
        QCOMPARE(order.indexOf(ui.btnClipboardConvert), order.indexOf(ui.btnGetFromClipboard) + 1);
        QCOMPARE(order.size(), 13);  // with Open, Save, Save as picture, Print, Save as PDF and the one-click button

        // Runs only for the second data row. The walk must work both with an empty preview and
        // with one that has loaded a page, as the widget taking the preview's focus differs.
        if (converted) QVERIFY(fixture.ConvertAndWaitForPreview(QStringLiteral("int a;")));
        // Keyboard focus is given only within the active window, so activation has to come before
        // setFocus, and the walk starts only once the focus has arrived.
        window.activateWindow();
        order.first()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(order.first()->hasFocus());

        // Round the whole order and back to the first.
        for (qsizetype step = 1; step <= order.size(); ++step) {
            // With 13 components the steps 1 to 12 give those indexes, and step 13 gives 13 % 13 =
            // 0, the first component again.
            QWidget* next = order[step % order.size()];
            // The key goes to whichever widget has the focus, as a real key press would. The
            // editors are part of the order, so Tab has to leave them rather than type a tab
            // character.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The browser view hands its focus to the widget that renders the
            // page, and the page gives it back only after a round trip.
            const auto reached = [&] {
                const QWidget* focused = QApplication::focusWidget();
                // Focus on a widget inside the expected one counts as arrival. Comparing with next
                // alone would fail at the preview, whose inner widget holds the focus.
                return focused == next || (focused != nullptr && next->isAncestorOf(focused));
            };
            // Waits by running the event loop, at most five seconds a step, since the page answers
            // asynchronously. A plain check after the key press would come too early.
            QVERIFY2(QTest::qWaitFor(reached, 5000), qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }

    // Larger than designed, a quarter of the new height goes to the source
    // editor and the rest to the preview and the HTML view, which share the
    // new width; the last step's buttons keep to the bottom. Nothing overlaps.
    void resizingGivesTheRoomToTheResult() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        // Starts from the designed places; the lines below change the main page's movable entries,
        // and the settings page's entries stay as they are.
        QMap<QWidget*, QRect> expected = DesignedFixedComponents(ui);
        // 150 pixels down: 38 to the source, 112 to the result; 200 across: 100 to the preview.
        expected[ui.Label5].translate(0, 38);
        // A quarter of 150 is 37.5, rounded to 38, and the remaining 112 go to the result. What
        // lies between the source editor and the panels therefore moves down by 38.
        expected[ui.btnConvert].translate(0, 38);
        expected[ui.Label2].translate(0, 38);
        expected[ui.Label6].translate(100, 38);
        // The top moves from 304 to 342 and the height grows from 193 to 305, so the lower edge
        // goes from 497 to 647. That is the full 150, which keeps the gap of 15 to Label7 below.
        expected[ui.Panel1] = QRect(16, 342, 257 + 100, 193 + 112);
        // Shifted right by the 100 pixels the preview gained and widened by 100 itself, so its
        // right edge moves by the full 200, from 545 to 745.
        expected[ui.Panel3] = QRect(388, 342, 257 + 100, 193 + 112);
        // The list type is written out because labels and buttons are different pointer types,
        // from which no common type would be deduced.
        for (QWidget* bottom :
             std::initializer_list<QWidget*>{ui.Label7, ui.btnSendToClipboard, ui.btnOpenWithExplorer})
            expected[bottom].translate(0, 150);

        window.resize(window.size() + QSize(200, 150));
        QTRY_COMPARE(window.size(), QSize(780, 790));

        QCOMPARE(ui.Panel2->geometry(), window.rect());
        QCOMPARE(ui.PageControl1->geometry(), ui.Panel2->contentsRect());
        // The editor now ends at 72 + 199 = 271 and Label5 starts at 278, the same gap of 7 as
        // between 233 and 240 in the design.
        QCOMPARE(ui.redtSource->geometry(), QRect(16, 72, 524 + 200, 161 + 38));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(it.key()->geometry() == it.value(), qPrintable(it.key()->objectName()));
        // Components without an entry in the map, such as the added buttons, are not held to exact
        // places. They only have to stay on the page and clear of the others.
        const QList<QWidget*> placed = PlacedOnMainPage(window);
        for (QWidget* component : placed) {
            QVERIFY(ui.TabSheet1->rect().contains(component->geometry()));
            for (QWidget* other : placed)
                QVERIFY2(other == component || !component->geometry().intersects(other->geometry()),
                         qPrintable(component->objectName() + QStringLiteral(" over ") + other->objectName()));
        }
        ui.PageControl1->setCurrentWidget(ui.TabSheet3);
        // Polled, because a page that was not showing during the resize may take its new size only
        // once it is turned to.
        QTRY_COMPARE(ui.RichEdit1->geometry(), ui.TabSheet3->rect());
        QCOMPARE(ui.TabSheet3->size(), ui.TabSheet1->size());
    }

    // The handles in the gaps move the splits, and the window opens with them
    // where they were left; at the designed size there is nothing to split.
    void theSplitsMoveAndAreRemembered() {
        const QTemporaryDir config;
        // Both windows below use this one file, in a directory that is removed with the test, so
        // the test depends on no stored settings.
        const QString path = config.filePath(QStringLiteral("kestrin.conf"));
        // Declared outside the block because they carry the first window's places over to the
        // second, after the first is gone.
        QRect source;
        QRect preview;
        {
            WindowFixture fixture({}, path);
            MainWindow& window = fixture.Window();
            const WindowComponents& ui = fixture.Components();
            auto* sourceSplit = window.findChild<QWidget*>(QStringLiteral("splSource"));
            auto* previewSplit = window.findChild<QWidget*>(QStringLiteral("splPreview"));
            if (sourceSplit == nullptr || previewSplit == nullptr)
                QFAIL("the splitters splSource and splPreview are missing");
            // isHidden asks about the handle itself. A check with isVisible would also fail for a
            // handle whose parent is not shown, and so would prove less.
            QVERIFY(sourceSplit->isHidden() && previewSplit->isHidden());
            window.resize(window.size() + QSize(200, 200));
            QTRY_VERIFY(sourceSplit->isVisible() && previewSplit->isVisible());

            // The source's split down by 60 pixels, the preview's left by 80.
            const int editorHeight = ui.redtSource->height();
            const int previewWidth = ui.Panel1->width();
            // Positions are relative to the handle. The move goes from 3 to 63, which is 60 down.
            // By the release the handle has followed the mouse, so the pointer is at 3 again;
            // releasing at 63 would mean a point 60 pixels further down.
            QTest::mousePress(sourceSplit, Qt::LeftButton, {}, QPoint(20, 3));
            QTest::mouseMove(sourceSplit, QPoint(20, 63));
            QTest::mouseRelease(sourceSplit, Qt::LeftButton, {}, QPoint(20, 3));
            QTest::mousePress(previewSplit, Qt::LeftButton, {}, QPoint(7, 20));
            // From 7 to -73 is 80 to the left; the release is again given relative to the moved
            // handle.
            QTest::mouseMove(previewSplit, QPoint(-73, 20));
            QTest::mouseRelease(previewSplit, Qt::LeftButton, {}, QPoint(7, 20));
            QCOMPARE(ui.redtSource->height(), editorHeight + 60);
            QCOMPARE(ui.Panel1->width(), previewWidth - 80);
            // In the design the source editor's right edge is at 540 and Panel3's at 545. Keeping
            // that distance of 5 shows that the HTML view took the 80 pixels the preview gave up.
            QCOMPARE(ui.Panel3->geometry().right(), ui.redtSource->geometry().right() + 5);
            QVERIFY(!ui.redtSource->geometry().intersects(ui.Label5->geometry()));
            // Read while the first window still exists, and after both drags, so these are the
            // places that the second window has to restore.
            source = ui.redtSource->geometry();
            preview = ui.Panel1->geometry();
            fixture.Close();
        }
        // Nothing is resized or dragged here. The source editor's width also has to match, so the
        // larger window size must come back along with the splits.
        const WindowFixture again({}, path);
        QTRY_COMPARE(again.Components().redtSource->geometry(), source);
        QCOMPARE(again.Components().Panel1->geometry(), preview);
    }

    void windowDoesNotShrinkBelowItsDesignedSize() {
        WindowFixture fixture;
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();

        window.resize(300, 200);
        // A fixed wait instead of a QTRY check: the expected size is the one the window already
        // had, so polling would succeed at once and miss a shrink that arrives late.
        QTest::qWait(50);

        QCOMPARE(window.size(), QSize(580, 640));
        QCOMPARE(ui.redtSource->geometry(), QRect(16, 72, 524, 161));
        // Panel3 reaches furthest right, to 545, and the button furthest down, to 553, among the
        // designed components of this page. If both fit, the rest of them do.
        QVERIFY(ui.TabSheet1->rect().contains(ui.Panel3->geometry()));
        QVERIFY(ui.TabSheet1->rect().contains(ui.btnOpenWithExplorer->geometry()));
        ui.PageControl1->setCurrentWidget(ui.TabSheet2);
        QTRY_VERIFY(ui.TabSheet2->isVisible());
        QVERIFY(ui.TabSheet2->rect().contains(ui.redtBottom->geometry()));
    }
};

// Supplies a main function that creates the application object widgets need and runs the slots.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
