#include "ChoiceAccessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>

namespace kestrin {

namespace {

class ChoiceAccessible : public QAccessibleWidget {
public:
    explicit ChoiceAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        // The item chosen is the one selected in the list: what assistive
        // technology reads as the value while the list is closed.
        const auto select = [box] {
            if (QItemSelectionModel* selection = box->view()->selectionModel())
                selection->select(box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex()),
                                  QItemSelectionModel::ClearAndSelect);
        };
        QObject::connect(box, &QComboBox::currentIndexChanged, box, select);
        select();
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && !widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        if (kind == QAccessible::Name || kind == QAccessible::Value) return Box()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // The list of items, as Qt's own reading has it: its selection is the value.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            Box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ChoiceAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box != nullptr && !box->isEditable() ? new ChoiceAccessible(box) : nullptr;
}

}  // namespace

void NameChoicesByWhatTheySet() {
    // After QApplication's own factories: the last installed is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(ChoiceAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace kestrin
