// The window's components, found by their object names (the designed names
// and those of the added components) as a user's script or an accessibility
// tool would find them, with the kind each must be. The window's members
// stay its own business.
#pragma once

#include <QScrollArea>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWebEngineView;

namespace kestrin::test {

// The named component of the kind Component; the test run stops when there is none.
template <class Component = QWidget>
Component* FindComponent(const QWidget& window, const char* name) {
    auto* component = window.findChild<Component*>(QLatin1String(name));
    if (component == nullptr) qFatal("the window has no %s of the kind the test expects", name);
    return component;
}

struct WindowComponents {
    explicit WindowComponents(const QWidget& window);

    QFrame* Panel2;
    QTabWidget* PageControl1;
    // The main page.
    QWidget* TabSheet1;
    QLabel* Label1;
    QPushButton* btnGetFromClipboard;
    QPushButton* btnClipboardConvert;
    QPushButton* btnOpenSource;
    QPlainTextEdit* redtSource;
    QLabel* Label5;
    QPushButton* btnConvert;
    QLabel* lblLiveNote;
    QLabel* Label2;
    QLabel* Label6;
    QFrame* Panel1;
    QWebEngineView* CppWebBrowser1;
    QFrame* Panel3;
    QPlainTextEdit* redtOutput;
    QLabel* Label7;
    QPushButton* btnSendToClipboard;
    QPushButton* btnOpenWithExplorer;
    QPushButton* btnSaveResult;
    // The settings page: it scrolls, and its components sit on its content.
    QScrollArea* TabSheet2;
    QWidget* TabSheet2Content;
    QLabel* Label3;
    QPlainTextEdit* redtTop;
    QLabel* lblHeaderNote;
    QLabel* lblFormat;
    QComboBox* cbxFormat;
    QCheckBox* chkLineNumbers;
    QLabel* lblTheme;
    QComboBox* cbxTheme;
    QLabel* lblLexer;
    QComboBox* cbxLexer;
    QLabel* lblTabWidth;
    QSpinBox* spnTabWidth;
    QSpinBox* spnFontSize;
    QLabel* Label4;
    QPlainTextEdit* redtBottom;
    QLabel* lblFooterNote;
    QCheckBox* chkConvertWhileTyping;
    QLabel* lblLanguage;
    QComboBox* cbxLanguage;
    QPushButton* btnRestoreDefaults;
    // The About page.
    QWidget* TabSheet3;
    QPlainTextEdit* RichEdit1;
};

}  // namespace kestrin::test
