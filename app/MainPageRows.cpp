#include "MainPageRows.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEngineView>

#include <algorithm>

namespace kestrin {

namespace {

using T = TfrmKestrin;

// The designed components keep their names, captions, places and turns;
// the one-click conversion, Open and Save take the free room beside the
// buttons of their step, and the live-conversion note the room beside Convert.
const ComponentRow kMainPageRows[] = {
    {.member = &T::Label1,
     .name = "Label1",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "1. 변환할 소스 내용을 아래에 넣어주세요. (파일 Drag  & Drop, 클립보드 가져오기 등)"),
     .place = {16, 8, 492, 12}},
    {.member = &T::btnGetFromClipboard,
     .name = "btnGetFromClipboard",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "클립보드에서 가져오기"),
     .place = {16, 32, 145, 25},
     .tabOrder = 0,
     .clicked = &T::btnGetFromClipboardClick},
    {.member = &T::btnClipboardConvert,
     .name = "btnClipboardConvert",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "클립보드 바로 변환"),
     .place = {168, 32, 145, 25},
     .tabOrder = 1,
     .clicked = &T::btnClipboardConvertClick,
     .shortcut = "Ctrl+Shift+V"},
    {.member = &T::btnOpenSource,
     .name = "btnOpenSource",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "파일에서 가져오기"),
     .place = {320, 32, 145, 25},
     .tabOrder = 2,
     .clicked = &T::btnOpenSourceClick,
     .shortcut = "Ctrl+O"},
    {.member = &T::redtSource, .name = "redtSource", .place = {16, 72, 524, 161}, .anchors = kAnchorAll, .tabOrder = 3},

    // Everything below the source editor moves down with the window's bottom
    // edge, so the growing editor never covers it.
    {.member = &T::Label5,
     .name = "Label5",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "2. 변환을 누르세요. 결과물이 출력됩니다"),
     .place = {16, 240, 234, 12},
     .anchors = kAnchorBottomLeft},
    {.member = &T::btnConvert,
     .name = "btnConvert",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "변환"),
     .place = {16, 256, 64, 25},
     .anchors = kAnchorBottomLeft,
     .tabOrder = 4,
     .clicked = &T::btnConvertClick,
     .shortcut = "Ctrl+Return"},
    {.member = &T::lblLiveNote, .name = "lblLiveNote", .place = {88, 262, 452, 14}, .anchors = kAnchorBottomLeft},
    {.member = &T::Label2,
     .name = "Label2",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "결과창"),
     .place = {16, 288, 36, 12},
     .anchors = kAnchorBottomLeft},
    {.member = &T::Label6,
     .name = "Label6",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "HTML 소스창"),
     .place = {288, 288, 66, 12},
     .anchors = kAnchorBottomLeft},
    {.member = &T::Panel1, .name = "Panel1", .place = {16, 304, 257, 193}, .anchors = kAnchorBottomLeft},
    {.member = &T::CppWebBrowser1, .name = "CppWebBrowser1", .fills = &T::Panel1, .tabOrder = 6},
    {.member = &T::Panel3, .name = "Panel3", .place = {288, 304, 257, 193}, .anchors = kAnchorBottomLeft},
    {.member = &T::redtOutput, .name = "redtOutput", .fills = &T::Panel3, .tabOrder = 7},
    {.member = &T::Label7,
     .name = "Label7",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "3. 소스 보기의 결과물을 가져가세요"),
     .place = {16, 512, 204, 12},
     .anchors = kAnchorBottomLeft},
    {.member = &T::btnSendToClipboard,
     .name = "btnSendToClipboard",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "클립보드로 내보내기"),
     .place = {16, 528, 145, 25},
     .anchors = kAnchorBottomLeft,
     .tabOrder = 5,
     .clicked = &T::btnSendToClipboardClick,
     .shortcut = "Ctrl+Shift+C"},
    {.member = &T::btnOpenWithExplorer,
     .name = "btnOpenWithExplorer",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "익스플러로 보기"),
     .place = {168, 528, 145, 25},
     .anchors = kAnchorBottomLeft,
     .tabOrder = 8,
     .clicked = &T::btnOpenWithExplorerClick},
    {.member = &T::btnSaveResult,
     .name = "btnSaveResult",
     .caption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "파일로 저장하기"),
     .place = {320, 528, 145, 25},
     .anchors = kAnchorBottomLeft,
     .tabOrder = 9,
     .clicked = &T::btnSaveResultClick,
     .shortcut = "Ctrl+S"},
};

}  // namespace

std::span<const ComponentRow> MainPageRows() { return kMainPageRows; }

QWidget* ComponentOf(const TfrmKestrin& window, const ComponentRow& row) {
    return std::visit([&window](auto member) -> QWidget* { return window.*member; }, row.member);
}

QList<QWidget*> TabOrderOf(const TfrmKestrin& window, std::span<const ComponentRow> rows) {
    std::vector<const ComponentRow*> turns;
    for (const ComponentRow& row : rows)
        if (row.tabOrder >= 0) turns.push_back(&row);
    std::ranges::sort(turns, {}, &ComponentRow::tabOrder);
    QList<QWidget*> order;
    for (const ComponentRow* row : turns) order << ComponentOf(window, *row);
    return order;
}

}  // namespace kestrin
