// The kinds of component the window's pages are made of, with the designed
// fonts: labels, code editors, panels that one component fills.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <string_view>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace kestrin {

// The designed families first; after them what Debian provides
// (fonts-nanum, fonts-liberation).
extern const QStringList kGulimChe;
extern const QStringList kCourierNew;
extern const QStringList kMsSansSerif;

QFont DesignFont(const QStringList& families, int pixelSize, QFont::StyleHint hint);

QString FromView(std::string_view text);

// A label that shows its text as plain text.
QLabel* CreateLabel(QWidget* parent);
// A code editor: the designed font, both scroll bars, no word wrap.
QPlainTextEdit* CreateCodeEditor(QWidget* parent);
// A panel whose only component fills it.
QFrame* CreatePanel(QWidget* parent);
void Fill(QWidget* container, QWidget* component);
// What assistive technology says a component is called and does.
void Describe(QWidget* component, const QString& name, const QString& description);

}  // namespace kestrin
