#include "MainPage.h"

#include "DesignedComponents.h"
#include "MainPageRows.h"
#include "SplitHandle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrin {

namespace {

// A new component of the kind a row's member holds.
template <class Component>
Component* CreateComponent(QWidget* parent) {
    if constexpr (std::is_same_v<Component, QLabel>)
        return CreateLabel(parent);
    else if constexpr (std::is_same_v<Component, QPlainTextEdit>)
        return CreateCodeEditor(parent);
    else if constexpr (std::is_same_v<Component, QFrame>)
        return CreatePanel(parent);
    else
        return new Component(parent);
}

void SetCaption(QWidget* component, const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(component)) label->setText(caption);
    if (auto* button = qobject_cast<QAbstractButton*>(component)) button->setText(caption);
}

}  // namespace

MainPage::MainPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet1"));
    CreateComponents();
    CreateSplitHandles();
    // The default header declares no character set, and the result is UTF-8.
    preview_->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    htmlView_->setFrameShape(QFrame::NoFrame);
    // Assistive technology reads each view with the caption over it. Not the
    // source's: a label with a buddy would turn the "&" of "Drag & Drop" into
    // a shortcut mark; the source has an accessible name of its own.
    previewLabel_->setBuddy(preview_);
    htmlLabel_->setBuddy(htmlView_);
    // The preview makes the widget that takes its keys only when it loads a
    // page, so its Tab is caught on the way to any widget.
    QCoreApplication::instance()->installEventFilter(this);
    RetranslateUi();
}

void MainPage::CreateComponents() {
    for (const ComponentRow& row : Rows()) {
        QFrame* panel = row.fills != nullptr ? this->*row.fills : nullptr;
        QWidget* parent = panel != nullptr ? static_cast<QWidget*>(panel) : this;
        QWidget* component = std::visit(
            [this, parent](auto member) -> QWidget* {
                using Component = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                return this->*member = CreateComponent<Component>(parent);
            },
            row.member);
        component->setObjectName(QLatin1String(row.name));
        if (panel != nullptr)
            Fill(panel, component);
        else
            component->setGeometry(row.place);
        auto* button = qobject_cast<QPushButton*>(component);
        if (button != nullptr && row.clicked != nullptr) connect(button, &QPushButton::clicked, this, row.clicked);
    }
}

QWidget* MainPage::ComponentOf(const ComponentRow& row) const {
    return std::visit([this](auto member) -> QWidget* { return this->*member; }, row.member);
}

// Every text of the page, in the language in use.
void MainPage::RetranslateUi() {
    for (const ComponentRow& row : Rows()) {
        QWidget* component = ComponentOf(row);
        if (row.caption != nullptr) SetCaption(component, tr(row.caption));
        if (row.description != nullptr)
            Describe(component, tr(row.accessibleName != nullptr ? row.accessibleName : row.caption),
                     tr(row.description));
        // After the caption: a button's setText() resets its shortcut.
        if (auto* button = qobject_cast<QPushButton*>(component); button != nullptr && row.shortcut != nullptr) {
            const QKeySequence shortcut(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
            button->setShortcut(shortcut);
            button->setToolTip(shortcut.toString(QKeySequence::NativeText));
        }
    }
    ShowLiveNote(liveNote_, liveNoteDetail_);
    NamePreviewDocuments(tr("결과창"));
}

// A result without a title (the font format's header has none) is named by
// the preview's caption in the preview, for a screen reader reading the
// document; the result file is left as it is.
void MainPage::NamePreviewDocuments(const QString& name) {
    static const QString kScriptName = QStringLiteral("kestrin-document-name");
    QWebEngineScriptCollection& scripts = preview_->page()->scripts();
    for (const QWebEngineScript& named : scripts.find(kScriptName)) scripts.remove(named);
    QWebEngineScript script;
    script.setName(kScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    const QByteArray quoted = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    script.setSourceCode(QStringLiteral("if (!document.title) document.title = %1[0];").arg(QString::fromUtf8(quoted)));
    scripts.insert(script);
}

void MainPage::ShowLiveNote(LiveNote note, const QString& detail) {
    liveNote_ = note;
    liveNoteDetail_ = detail;
    QString text;
    if (note == LiveNote::TooLarge) text = tr("소스가 커서 입력하면서 변환하지 않습니다. 변환을 누르세요.");
    if (note == LiveNote::Failed) text = tr("입력하면서 변환하지 못했습니다: %1").arg(detail);
    if (note == LiveNote::Unresolved) text = tr("clang이 풀지 못한 이름은 제 색이 아닙니다: %1").arg(detail);
    if (note == LiveNote::Reading) text = tr("clang이 소스를 읽고 있습니다…");
    liveNoteLabel_->setToolTip(text);
    liveNoteLabel_->setText(liveNoteLabel_->fontMetrics().elidedText(text, Qt::ElideRight, liveNoteLabel_->width()));
}

namespace {

// The handles' places in the gaps as designed: under the source editor, and
// between the preview's panel and the HTML view's.
constexpr QRect kSourceSplit{16, 233, 524, 7};
constexpr Edges kSourceSplitEdges{Guide::Start, Guide::Split, Guide::End, Guide::Split};
constexpr QRect kPreviewSplit{273, 304, 15, 193};
constexpr Edges kPreviewSplitEdges{Guide::Split, Guide::Split, Guide::Split, Guide::End};

}  // namespace

void MainPage::CreateSplitHandles() {
    sourceSplit_ = new SplitHandle(Qt::Horizontal, this);
    sourceSplit_->setObjectName(QStringLiteral("splSource"));
    previewSplit_ = new SplitHandle(Qt::Vertical, this);
    previewSplit_->setObjectName(QStringLiteral("splPreview"));
    connect(sourceSplit_, &SplitHandle::draggedTo, this, [this](int y) { DragSplit(true, y); });
    connect(previewSplit_, &SplitHandle::draggedTo, this, [this](int x) { DragSplit(false, x); });
    for (SplitHandle* handle : {sourceSplit_, previewSplit_})
        connect(handle, &SplitHandle::released, this, &MainPage::sharesChanged);
    PlaceComponents();
}

void MainPage::FollowGrowth(const QSize& room) {
    growth_.room = room.expandedTo({0, 0});
    PlaceComponents();
}

int MainPage::SourceShare() const { return static_cast<int>(std::lround(growth_.downShare * 1000)); }

int MainPage::PreviewShare() const { return static_cast<int>(std::lround(growth_.acrossShare * 1000)); }

void MainPage::SetShares(int sourceShare, int previewShare) {
    growth_.downShare = std::clamp(sourceShare, 0, 1000) / 1000.0;
    growth_.acrossShare = std::clamp(previewShare, 0, 1000) / 1000.0;
    PlaceComponents();
}

void MainPage::PlaceComponents() {
    for (const ComponentRow& row : Rows())
        if (row.fills == nullptr) ComponentOf(row)->setGeometry(PlacedRect(row.place, row.edges, growth_));
    sourceSplit_->setGeometry(PlacedRect(kSourceSplit, kSourceSplitEdges, growth_));
    sourceSplit_->setVisible(growth_.room.height() > 0);
    previewSplit_->setGeometry(PlacedRect(kPreviewSplit, kPreviewSplitEdges, growth_));
    previewSplit_->setVisible(growth_.room.width() > 0);
    // The note is cut to its label's width.
    ShowLiveNote(liveNote_, liveNoteDetail_);
}

// The handle's near edge dragged to position: its split takes what that leaves.
void MainPage::DragSplit(bool down, int position) {
    const int room = down ? growth_.room.height() : growth_.room.width();
    if (room <= 0) return;
    const int designed = down ? kSourceSplit.y() : kPreviewSplit.x();
    const double share = std::clamp(static_cast<double>(position - designed) / room, 0.0, 1.0);
    (down ? growth_.downShare : growth_.acrossShare) = share;
    PlaceComponents();
}

void MainPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

QList<QWidget*> MainPage::TabOrder() const {
    std::vector<const ComponentRow*> turns;
    for (const ComponentRow& row : Rows())
        if (row.tabOrder >= 0) turns.push_back(&row);
    std::ranges::sort(turns, {}, &ComponentRow::tabOrder);
    QList<QWidget*> order;
    for (const ComponentRow* row : turns) order << ComponentOf(*row);
    return order;
}

// The page's tab order is kept here rather than in Qt's focus chain: the
// preview makes the widget that takes its focus only when it loads its first
// page, and that widget joins the chain at its end.
bool MainPage::focusNextPrevChild(bool next) {
    const QList<QWidget*> order = TabOrder();
    const QWidget* focused = QApplication::focusWidget();
    const auto holdsFocus = [focused](const QWidget* component) {
        return component == focused || component->isAncestorOf(focused);
    };
    const qsizetype current = std::find_if(order.begin(), order.end(), holdsFocus) - order.begin();
    if (current == order.size()) return QWidget::focusNextPrevChild(next);

    const qsizetype target = (current + (next ? 1 : order.size() - 1)) % order.size();
    order[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The browser would keep Tab for the links of its page, or lose it while a
// page loads; here it always moves on to the next component.
bool MainPage::eventFilter(QObject* watched, QEvent* event) {
    if (IsTabKeyOnPreview(watched, event))
        return focusNextPrevChild(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab);
    return QWidget::eventFilter(watched, event);
}

bool MainPage::IsTabKeyOnPreview(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget == preview_ || (widget != nullptr && preview_->isAncestorOf(widget));
}

}  // namespace kestrin
