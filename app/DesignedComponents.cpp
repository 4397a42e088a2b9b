/*
 * Makes the label, editor and panel widgets that MainPage's rows ask for, and sets the texts
 * assistive technology reads. A panel from CreatePanel() carries a layout, into which a later
 * Fill() puts its component.
 */
#include "DesignedComponents.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kestrin {

const QStringList kGulimChe = {QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                               QStringLiteral("NanumGothicCoding")};
const QStringList kCourierNew = {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                 QStringLiteral("NanumGothicCoding")};
const QStringList kMsSansSerif = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("NanumGothic")};

// Qt tries the families in order and uses the hint when none of them is installed. The size is in
// pixels, as the components' places are, so it does not follow the screen's dots per inch.
QFont DesignFont(const QStringList& families, int pixelSize, QFont::StyleHint hint) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    return font;
}

// A view need not end in a null byte, so its length is passed along.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* CreateLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Left to guess, a label would render a text such as "<b>x</b>" as markup instead of showing
    // it.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPlainTextEdit* CreateCodeEditor(QWidget* parent) {
    auto* editor = new QPlainTextEdit(parent);
    editor->setFont(DesignFont(kCourierNew, 12, QFont::Monospace));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next component, so the designed tab order holds; a
    // tab in a source would be expanded to blanks anyway.
    editor->setTabChangesFocus(true);
    return editor;
}

QFrame* CreatePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// container must already have a layout, as CreatePanel() gives it; layout() is null otherwise.
void Fill(QWidget* container, QWidget* component) { container->layout()->addWidget(component); }

void Describe(QWidget* component, const QString& name, const QString& description) {
    component->setAccessibleName(name);
    component->setAccessibleDescription(description);
}

}  // namespace kestrin
