// The About page: the program's name, date, maker and web address.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kestrin {

class AboutPage : public QWidget {
    Q_OBJECT

public:
    explicit AboutPage(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    QPlainTextEdit* text_ = nullptr;
};

}  // namespace kestrin
