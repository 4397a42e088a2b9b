/*
 * Fills the page with one read-only text box, whose text is set at construction and written again
 * on each language change.
 */
#include "AboutPage.h"

#include "DesignedComponents.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kestrin {

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet3"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("RichEdit1"));
    text_->setReadOnly(true);
    text_->setFont(DesignFont(kMsSansSerif, 11, QFont::SansSerif));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    // Comes last because it writes into text_, which must exist by then.
    RetranslateUi();
}

void AboutPage::changeEvent(QEvent* event) {
    // Translated text already shown does not follow a new language by itself, so it is built again
    // through tr.
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

void AboutPage::RetranslateUi() {
    text_->setPlainText(tr("Kestrin v1.0 (Orvane's Code To HTML") + QLatin1Char('\n') + tr("Date : 2026-12-15") +
                        QLatin1Char('\n') + tr("제작 : Orvane (orvane@example.org)") + QLatin1Char('\n') +
                        QStringLiteral(KESTRIN_MAKER_URL));
    Describe(text_, tr("About"), tr("프로그램의 이름, 날짜, 만든 이와 웹 주소"));
}

}  // namespace kestrin
