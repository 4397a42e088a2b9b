/*
 * Looks up the widgets the GUI tests work with, once, and keeps plain pointers to them. Each
 * lookup goes through FindComponent, which searches the window's children at all levels by object
 * name and widget class, and ends the test run when nothing fits. A finished object therefore
 * holds no null pointer, and tests can use its fields without checking. The window must be fully
 * built beforehand and keeps ownership of the widgets, so the pointers are good only as long as it
 * lives.
 */
#include "WindowComponents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QWebEngineView>

namespace kestrin::test {

// The class given to FindComponent is part of the check: a widget named cbxTheme that is not a
// QComboBox counts as absent, while a subclass is accepted. Names are plain strings, so renaming a
// widget in the window still compiles and shows up only when a test builds this object. A new
// component needs a field in the header, a line here in the same order as the fields, and the
// include of its class, since the search needs the full type.
WindowComponents::WindowComponents(const QWidget& window)
    : Panel2(FindComponent<QFrame>(window, "Panel2")),
      PageControl1(FindComponent<QTabWidget>(window, "PageControl1")),
      TabSheet1(FindComponent<QWidget>(window, "TabSheet1")),
      Label1(FindComponent<QLabel>(window, "Label1")),
      btnGetFromClipboard(FindComponent<QPushButton>(window, "btnGetFromClipboard")),
      btnClipboardConvert(FindComponent<QPushButton>(window, "btnClipboardConvert")),
      btnOpenSource(FindComponent<QPushButton>(window, "btnOpenSource")),
      redtSource(FindComponent<QPlainTextEdit>(window, "redtSource")),
      Label5(FindComponent<QLabel>(window, "Label5")),
      btnConvert(FindComponent<QPushButton>(window, "btnConvert")),
      lblLiveNote(FindComponent<QLabel>(window, "lblLiveNote")),
      Label2(FindComponent<QLabel>(window, "Label2")),
      Label6(FindComponent<QLabel>(window, "Label6")),
      Panel1(FindComponent<QFrame>(window, "Panel1")),
      CppWebBrowser1(FindComponent<QWebEngineView>(window, "CppWebBrowser1")),
      Panel3(FindComponent<QFrame>(window, "Panel3")),
      redtOutput(FindComponent<QPlainTextEdit>(window, "redtOutput")),
      Label7(FindComponent<QLabel>(window, "Label7")),
      btnSendToClipboard(FindComponent<QPushButton>(window, "btnSendToClipboard")),
      btnOpenWithExplorer(FindComponent<QPushButton>(window, "btnOpenWithExplorer")),
      btnSaveResult(FindComponent<QPushButton>(window, "btnSaveResult")),
      TabSheet2(FindComponent<QScrollArea>(window, "TabSheet2")),
      TabSheet2Content(FindComponent<QWidget>(window, "TabSheet2Content")),
      Label3(FindComponent<QLabel>(window, "Label3")),
      redtTop(FindComponent<QPlainTextEdit>(window, "redtTop")),
      lblHeaderNote(FindComponent<QLabel>(window, "lblHeaderNote")),
      lblFormat(FindComponent<QLabel>(window, "lblFormat")),
      cbxFormat(FindComponent<QComboBox>(window, "cbxFormat")),
      chkLineNumbers(FindComponent<QCheckBox>(window, "chkLineNumbers")),
      lblTheme(FindComponent<QLabel>(window, "lblTheme")),
      cbxTheme(FindComponent<QComboBox>(window, "cbxTheme")),
      lblLexer(FindComponent<QLabel>(window, "lblLexer")),
      cbxLexer(FindComponent<QComboBox>(window, "cbxLexer")),
      lblTabWidth(FindComponent<QLabel>(window, "lblTabWidth")),
      spnTabWidth(FindComponent<QSpinBox>(window, "spnTabWidth")),
      spnFontSize(FindComponent<QSpinBox>(window, "spnFontSize")),
      Label4(FindComponent<QLabel>(window, "Label4")),
      redtBottom(FindComponent<QPlainTextEdit>(window, "redtBottom")),
      lblFooterNote(FindComponent<QLabel>(window, "lblFooterNote")),
      chkConvertWhileTyping(FindComponent<QCheckBox>(window, "chkConvertWhileTyping")),
      lblLanguage(FindComponent<QLabel>(window, "lblLanguage")),
      cbxLanguage(FindComponent<QComboBox>(window, "cbxLanguage")),
      btnRestoreDefaults(FindComponent<QPushButton>(window, "btnRestoreDefaults")),
      TabSheet3(FindComponent<QWidget>(window, "TabSheet3")),
      RichEdit1(FindComponent<QPlainTextEdit>(window, "RichEdit1")) {}

}  // namespace kestrin::test
