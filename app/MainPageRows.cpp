/*
 * Builds the table that describes the main page's components and hands it out as a read-only view.
 * Each row ties a pointer to one of the page's members to its texts, its rectangle or the panel it
 * fills, its edges, its turn for Tab and the signal a click emits. The texts are only marked for
 * translation here and stay Korean source text, so whoever shows them has to translate them in the
 * context "kestrin::MainPage". Row order and Tab order are separate: btnSendToClipboard has turn
 * 5, though its row comes after those of the preview (6) and the HTML view (7).
 */
#include "MainPageRows.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEngineView>

namespace kestrin {

// Inside the class, so that the rows can name its private members.
std::span<const ComponentRow> MainPage::Rows() {
    using T = MainPage;
    // The designed components keep their names, captions, places and turns;
    // the one-click conversion, Open and Save take the free room beside the
    // buttons of their step, and the live-conversion note the room beside Convert.
    static const ComponentRow kRows[] = {
        {.member = &T::sourceStepLabel_,
         .name = "Label1",
         .caption = QT_TRANSLATE_NOOP(
             "kestrin::MainPage", "1. 변환할 소스 내용을 아래에 넣어주세요. (파일 Drag  & Drop, 클립보드 가져오기 등)"),
         .place = {16, 8, 492, 12}},
        {.member = &T::getFromClipboardButton_,
         .name = "btnGetFromClipboard",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "클립보드에서 가져오기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "소스를 클립보드의 텍스트로 바꿉니다"),
         .place = {16, 32, 145, 25},
         .tabOrder = 0,
         .clicked = &T::getFromClipboardClicked},
        {.member = &T::clipboardConvertButton_,
         .name = "btnClipboardConvert",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "클립보드 바로 변환"),
         .description =
             QT_TRANSLATE_NOOP("kestrin::MainPage", "클립보드의 텍스트를 변환해 그 결과를 다시 클립보드에 넣습니다"),
         .place = {168, 32, 145, 25},
         .tabOrder = 1,
         .clicked = &T::clipboardConvertClicked,
         .shortcut = "Ctrl+Shift+V"},
        {.member = &T::openSourceButton_,
         .name = "btnOpenSource",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "파일에서 가져오기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "파일을 골라 그 내용을 소스로 읽어 옵니다"),
         .place = {320, 32, 145, 25},
         .tabOrder = 2,
         .clicked = &T::openSourceClicked,
         .shortcut = "Ctrl+O"},
        {.member = &T::sourceEditor_,
         .name = "redtSource",
         .accessibleName = QT_TRANSLATE_NOOP("kestrin::MainPage", "소스"),
         .description = QT_TRANSLATE_NOOP(
             "kestrin::MainPage", "변환할 C 또는 C++ 소스입니다. 입력하거나 붙여 넣거나 파일을 끌어다 놓으세요"),
         .place = {16, 72, 524, 161},
         .edges = {Guide::Start, Guide::Start, Guide::End, Guide::Split},
         .tabOrder = 3},

        // In a larger window the source editor grows by a share of the room
        // (the split across the page), the result's two views take the rest
        // and share its width (the split between them), and the last step's
        // buttons keep to the bottom edge.
        {.member = &T::convertStepLabel_,
         .name = "Label5",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "2. 변환을 누르세요. 결과물이 출력됩니다"),
         .place = {16, 240, 234, 12},
         .edges = kBelowSource},
        {.member = &T::convertButton_,
         .name = "btnConvert",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "변환"),
         .description =
             QT_TRANSLATE_NOOP("kestrin::MainPage", "소스를 HTML로 변환해 결과창과 HTML 소스창에 보여 줍니다"),
         .place = {16, 256, 64, 25},
         .edges = kBelowSource,
         .tabOrder = 4,
         .clicked = &T::convertClicked,
         .shortcut = "Ctrl+Return"},
        {.member = &T::liveNoteLabel_,
         .name = "lblLiveNote",
         .place = {88, 262, 452, 14},
         .edges = {Guide::Start, Guide::Split, Guide::End, Guide::Split}},
        {.member = &T::previewLabel_,
         .name = "Label2",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "결과창"),
         .place = {16, 288, 36, 12},
         .edges = kBelowSource},
        {.member = &T::htmlLabel_,
         .name = "Label6",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "HTML 소스창"),
         .place = {288, 288, 66, 12},
         .edges = {Guide::Split, Guide::Split, Guide::Split, Guide::Split}},
        {.member = &T::previewPanel_,
         .name = "Panel1",
         .place = {16, 304, 257, 193},
         .edges = {Guide::Start, Guide::Split, Guide::Split, Guide::End}},
        {.member = &T::preview_,
         .name = "CppWebBrowser1",
         .accessibleName = QT_TRANSLATE_NOOP("kestrin::MainPage", "결과창"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "변환 결과를 웹 페이지로 보여 줍니다"),
         .fills = &T::previewPanel_,
         .tabOrder = 6},
        {.member = &T::htmlPanel_,
         .name = "Panel3",
         .place = {288, 304, 257, 193},
         .edges = {Guide::Split, Guide::Split, Guide::End, Guide::End}},
        {.member = &T::htmlView_,
         .name = "redtOutput",
         .accessibleName = QT_TRANSLATE_NOOP("kestrin::MainPage", "HTML 소스창"),
         .description = QT_TRANSLATE_NOOP(
             "kestrin::MainPage", "변환 결과의 HTML 소스입니다. 고칠 수 있고, 내보내기와 저장은 이 내용을 씁니다"),
         .fills = &T::htmlPanel_,
         .tabOrder = 7},
        {.member = &T::resultStepLabel_,
         .name = "Label7",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "3. 소스 보기의 결과물을 가져가세요"),
         .place = {16, 512, 204, 12},
         .edges = kAtBottom},
        {.member = &T::sendToClipboardButton_,
         .name = "btnSendToClipboard",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "클립보드로 내보내기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "HTML 소스창의 내용을 클립보드에 넣습니다"),
         .place = {16, 528, 145, 25},
         .edges = kAtBottom,
         .tabOrder = 5,
         .clicked = &T::sendToClipboardClicked,
         .shortcut = "Ctrl+Shift+C"},
        {.member = &T::openInBrowserButton_,
         .name = "btnOpenWithExplorer",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "익스플러로 보기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "변환 결과를 웹 브라우저로 엽니다"),
         .place = {168, 528, 145, 25},
         .edges = kAtBottom,
         .tabOrder = 8,
         .clicked = &T::openInBrowserClicked},
        {.member = &T::saveResultButton_,
         .name = "btnSaveResult",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "파일로 저장하기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "HTML 소스창의 내용을 파일로 저장합니다"),
         .place = {320, 528, 145, 25},
         .edges = kAtBottom,
         .tabOrder = 9,
         .clicked = &T::saveResultClicked,
         .shortcut = "Ctrl+S"},
        // The picture the clipboard gets beside the HTML, for where no HTML goes.
        {.member = &T::savePictureButton_,
         .name = "btnSavePicture",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "그림으로 저장하기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "변환 결과를 PNG 그림 파일로 저장합니다"),
         .place = {320, 560, 145, 25},
         .edges = kAtBottom,
         .tabOrder = 10,
         .clicked = &T::savePictureClicked},
        // The result on paper, as the preview shows it.
        {.member = &T::printButton_,
         .name = "btnPrint",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "인쇄하기"),
         .description = QT_TRANSLATE_NOOP("kestrin::MainPage", "변환 결과를 고른 테마와 줄 번호 그대로 인쇄합니다"),
         .place = {16, 560, 145, 25},
         .edges = kAtBottom,
         .tabOrder = 11,
         .clicked = &T::printClicked,
         .shortcut = "Ctrl+P"},
        {.member = &T::savePdfButton_,
         .name = "btnSavePdf",
         .caption = QT_TRANSLATE_NOOP("kestrin::MainPage", "PDF로 저장하기"),
         .description =
             QT_TRANSLATE_NOOP("kestrin::MainPage", "변환 결과를 인쇄할 때와 같은 모양의 PDF 파일로 저장합니다"),
         .place = {168, 560, 145, 25},
         .edges = kAtBottom,
         .tabOrder = 12,
         .clicked = &T::savePdfClicked},
    };
    // The span holds only a pointer and a length, so kRows has to stay static: a plain local array
    // would be gone when the caller reads it. It is set up on the first call, and later calls
    // return the same rows. The turns run from 0 to 12 without a gap or a duplicate, and labels
    // and panels keep the default -1, so a new button in the middle means renumbering those after
    // it. Places are x, y, width and height: a button at 16 that is 145 wide ends at 161, and the
    // next starts at 168, leaving a gap of 7.
    return kRows;
}

}  // namespace kestrin
