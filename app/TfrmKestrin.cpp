#include "TfrmKestrin.h"

#include "ChunkedTextFill.h"
#include "DesktopShell.h"
#include "Document.h"
#include "DocumentDefaults.h"
#include "DocumentFile.h"
#include "DropFilesEvent.h"
#include "EditorText.h"
#include "FileStreams.h"
#include "LiveConversion.h"
#include "MainPageRows.h"
#include "OutputStream.h"
#include "SourceFile.h"
#include "TextTransforms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <stdexcept>

namespace kestrin {

namespace {

// Texts shown outside the window's own tr() calls, in its translation context.
const char* const kErrorCaption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "에러");
const char* const kNoResultMessage =
    QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. ");
const char* const kUnknownError = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "알 수 없는 오류가 발생했습니다.");

// The designed families first; after them what Debian provides
// (fonts-nanum, fonts-liberation).
const QStringList kGulimChe = {QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                               QStringLiteral("NanumGothicCoding")};
const QStringList kCourierNew = {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                 QStringLiteral("NanumGothicCoding")};
const QStringList kMsSansSerif = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("NanumGothic")};

QFont DesignFont(const QStringList& families, int pixelSize, QFont::StyleHint hint) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    return font;
}

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* CreateLabel(QWidget* page) {
    auto* label = new QLabel(page);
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

// A panel whose only component fills it.
QFrame* CreatePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

void Fill(QWidget* container, QWidget* component) { container->layout()->addWidget(component); }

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

// A note over a component, for when what it holds does not apply.
QLabel* CreateNoteOver(QWidget* component, const char* name) {
    auto* note = CreateLabel(component->parentWidget());
    note->setObjectName(QLatin1String(name));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setFrameStyle(QFrame::Box | QFrame::Plain);
    note->setAutoFillBackground(true);
    note->setMargin(6);
    const QRect over = component->geometry();
    note->setGeometry(QRect(0, 0, over.width() - 80, 48).translated(over.center() - QPoint(over.width() / 2 - 40, 24)));
    note->hide();
    return note;
}

// A list of named choices from one of the engine's registries: each item
// shows the choice's title and holds its name.
// A title's first words, before what it says in parentheses.
QString ShortTitle(std::string_view title) {
    return FromView(title.substr(0, std::min(title.find(" ("), title.size())));
}

enum class Titles { Whole, Short };

// A list of named choices from one of the engine's registries: each item
// shows the choice's title (or, in a narrow box, its first words, with the
// whole title as its tip) and holds its name.
template <class Row>
QComboBox* CreateChoiceBox(std::span<const Row> rows, Titles titles, QWidget* page) {
    auto* box = new QComboBox(page);
    for (const Row& row : rows) {
        box->addItem(titles == Titles::Short ? ShortTitle(row.title) : FromView(row.title), FromView(row.name));
        box->setItemData(box->count() - 1, FromView(row.title), Qt::ToolTipRole);
    }
    return box;
}

QString ChosenName(const QComboBox& box) { return box.currentData().toString(); }

void Choose(QComboBox& box, const QString& name) { box.setCurrentIndex(std::max(0, box.findData(name))); }

// The tabs widened as the conversion widens them.
QString ExpandedTabs(const QString& text, const ConversionOptions& options) {
    if (!text.contains(QLatin1Char('\t'))) return text;
    return QString::fromStdString(ExpandTabsFor(text.toStdString(), options));
}

QString NormalizedLineEnds(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    return QString::fromStdString(NormalizeLineEnds(text.toStdString()));
}

QString DefaultHeaderOf(const QString& themeName) {
    const Theme* theme = FindTheme(themeName.toStdString());
    return QString::fromStdString(DefaultHeader(theme != nullptr ? *theme : DefaultTheme()));
}

// The formats whose documents the header and footer wrap, by name.
QString HeaderFooterFormatList() {
    QStringList names;
    for (const FormatInfo& format : Formats())
        if (format.headerFooter) names << FromView(format.name);
    return names.join(QLatin1String(", "));
}

QString PathText(const TempFile& file) { return QFile::decodeName(QByteArray::fromStdString(file.Path())); }

}  // namespace

TfrmKestrin::TfrmKestrin(DesktopShell& shell, const WindowStart& start, QWidget* parent)
    : QWidget(parent), FShell(shell), FSettings(start.settingsPath) {
    const LoadedSettings loaded = FSettings.Load();
    FRememberedLanguage = loaded.values.language;
    // Before the components, so they are made with the language's texts.
    UseLanguage(start.language.value_or(FRememberedLanguage));

    CreateComponents();
    FOutputFill = std::make_unique<ChunkedTextFill>(*redtOutput);
    FLive = std::make_unique<LiveConversion>([this] { return MakeLiveRequest(); },
                                             [this](const LiveResult& result) { ShowLiveResult(result); });
    ApplySettings(loaded.values, false);
    const bool geometryRestored = loaded.values.geometry.isEmpty() || restoreGeometry(loaded.values.geometry);
    ReportSettingsProblems(loaded, geometryRestored);
    ConnectSettings();
    FormCreate();
}

TfrmKestrin::~TfrmKestrin() {
    if (FSaveTimer.isActive()) SaveSettings(false);
    // The live conversion waits for its thread before the editors go.
    FLive.reset();
    FOutputFill.reset();
}

QString TfrmKestrin::SourceTempPath() const { return PathText(FSourceTemp); }

QString TfrmKestrin::OutputTempPath() const { return PathText(FOutputTemp); }

ConversionOptions TfrmKestrin::ChosenOptions() const {
    ConversionOptions options;
    const FormatInfo* format = FindFormat(ChosenName(*cbxFormat).toStdString());
    const FormatInfo& info = format != nullptr ? *format : Formats().front();
    options.format = &info;
    if (const Theme* theme = FindTheme(ChosenName(*cbxTheme).toStdString())) options.theme = theme;
    if (const LexerInfo* lexer = FindLexer(ChosenName(*cbxLexer).toStdString())) options.lexer = lexer;
    // A lexer without tab stops takes no other width; the one chosen stays for when another is.
    if (options.lexer->TakesTabWidth()) options.tabWidth = spnTabWidth->value();
    options.lineNumbers = info.lineNumbers && chkLineNumbers->isChecked();
    if (info.headerFooter) {
        options.header = EditorText(*redtTop).toStdString();
        options.footer = EditorText(*redtBottom).toStdString();
    }
    if (!FSourceTitle.isEmpty()) options.title = FSourceTitle.toStdString();
    return options;
}

WindowSettings TfrmKestrin::CurrentSettings() const {
    WindowSettings values;
    values.header = EditorText(*redtTop);
    values.footer = EditorText(*redtBottom);
    values.format = ChosenName(*cbxFormat);
    values.theme = ChosenName(*cbxTheme);
    values.lexer = ChosenName(*cbxLexer);
    values.lineNumbers = chkLineNumbers->isChecked();
    values.tabWidth = spnTabWidth->value();
    values.convertWhileTyping = chkConvertWhileTyping->isChecked();
    values.language = FRememberedLanguage;
    values.geometry = saveGeometry();
    return values;
}

bool TfrmKestrin::IsLiveConversionBusy() const { return FLive->IsBusy() || FOutputFill->IsFilling(); }

// ---------------------------------------------------------------------------
// Components

void TfrmKestrin::CreateComponents() {
    setObjectName(QStringLiteral("frmKestrin"));
    // System menu, minimise and close; no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(DesignFont(kGulimChe, 12, QFont::Monospace));
    // move() places the frame; resize() sizes the inside, and a window
    // manager adds its frame around that.
    move(kDesignedGeometry.topLeft());
    resize(kDesignedGeometry.size());
    setMinimumSize(kDesignedGeometry.size());

    Panel2 = CreatePanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(Panel2);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Fill(Panel2, PageControl1);

    CreateMainPage();
    CreateSettingsPage();
    CreateAboutPage();
    PageControl1->setCurrentWidget(TabSheet1);
    RetranslateUi();
}

template <typename Component>
Component* TfrmKestrin::Place(Component* component, const char* name, const QRect& designed, Anchors anchors) {
    component->setObjectName(QLatin1String(name));
    component->setGeometry(designed);
    if (anchors != kAnchorTopLeft) FAnchored.push_back({component, designed, anchors});
    return component;
}

void TfrmKestrin::CreateMainPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QString());

    for (const ComponentRow& row : MainPageRows()) {
        QFrame* panel = row.fills != nullptr ? this->*row.fills : nullptr;
        QWidget* parent = panel != nullptr ? static_cast<QWidget*>(panel) : TabSheet1;
        QWidget* component = std::visit(
            [this, parent](auto member) -> QWidget* {
                using Component = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                return this->*member = CreateComponent<Component>(parent);
            },
            row.member);
        if (panel != nullptr) {
            component->setObjectName(QLatin1String(row.name));
            Fill(panel, component);
        } else {
            Place(component, row.name, row.place, row.anchors);
        }
        auto* button = qobject_cast<QPushButton*>(component);
        if (button != nullptr && row.clicked != nullptr) ConnectClick(button, row.clicked);
    }
    // The default header declares no character set, and the result is UTF-8.
    CppWebBrowser1->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    redtOutput->setFrameShape(QFrame::NoFrame);
}

void TfrmKestrin::CreateSettingsPage() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QString());

    Label3 = Place(CreateLabel(TabSheet2), "Label3", {16, 8, 433, 13});
    redtTop = Place(CreateCodeEditor(TabSheet2), "redtTop", {16, 28, 524, 157});
    CreateChoices();
    Label4 = Place(CreateLabel(TabSheet2), "Label4", {16, 240, 433, 13});
    redtBottom = Place(CreateCodeEditor(TabSheet2), "redtBottom", {16, 260, 524, 301});
    lblHeaderNote = CreateNoteOver(redtTop, "lblHeaderNote");
    lblFooterNote = CreateNoteOver(redtBottom, "lblFooterNote");

    // Below the footer editor: how the window behaves.
    chkConvertWhileTyping = Place(new QCheckBox(TabSheet2), "chkConvertWhileTyping", {16, 568, 200, 22});
    lblLanguage = Place(CreateLabel(TabSheet2), "lblLanguage", {224, 572, 60, 14});
    cbxLanguage = Place(new QComboBox(TabSheet2), "cbxLanguage", {288, 568, 96, 22});
    for (const LanguageInfo& language : Languages())
        cbxLanguage->addItem(QString::fromUtf8(language.name), QLatin1String(language.code));
    btnRestoreDefaults = Place(new QPushButton(TabSheet2), "btnRestoreDefaults", {395, 566, 145, 25});
    ConnectClick(btnRestoreDefaults, &TfrmKestrin::btnRestoreDefaultsClick);
}

// Between the header editor and the footer's caption: what the conversion
// writes. The lists come from the engine's registries, so a new format,
// theme or lexer shows up here by itself.
void TfrmKestrin::CreateChoices() {
    lblFormat = Place(CreateLabel(TabSheet2), "lblFormat", {16, 194, 40, 14});
    cbxFormat = Place(CreateChoiceBox(Formats(), Titles::Whole, TabSheet2), "cbxFormat", {60, 190, 340, 22});
    chkLineNumbers = Place(new QCheckBox(TabSheet2), "chkLineNumbers", {412, 190, 128, 22});
    lblTheme = Place(CreateLabel(TabSheet2), "lblTheme", {16, 218, 40, 14});
    cbxTheme = Place(CreateChoiceBox(Themes(), Titles::Short, TabSheet2), "cbxTheme", {60, 214, 140, 22});
    lblLexer = Place(CreateLabel(TabSheet2), "lblLexer", {208, 218, 40, 14});
    cbxLexer = Place(CreateChoiceBox(Lexers(), Titles::Short, TabSheet2), "cbxLexer", {252, 214, 140, 22});
    lblTabWidth = Place(CreateLabel(TabSheet2), "lblTabWidth", {400, 218, 56, 14});
    spnTabWidth = Place(new QSpinBox(TabSheet2), "spnTabWidth", {460, 214, 80, 22});
    spnTabWidth->setRange(kMinTabWidth, kMaxTabWidth);
}

void TfrmKestrin::CreateAboutPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, QString());

    RichEdit1 = new QPlainTextEdit(TabSheet3);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFont(DesignFont(kMsSansSerif, 11, QFont::SansSerif));
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}

// Every text the user sees, in the language in use. The Korean texts are the
// source texts, exactly as designed.
void TfrmKestrin::RetranslateUi() {
    setWindowTitle(tr("Kestrin v1.0 (Orvane's Code to HTML)"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), tr("메인"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), tr("설정"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet3), tr("About"));
    for (const ComponentRow& row : MainPageRows()) {
        QWidget* component = ComponentOf(*this, row);
        if (row.caption != nullptr) SetCaption(component, tr(row.caption));
        // After the caption: a button's setText() resets its shortcut.
        if (auto* button = qobject_cast<QPushButton*>(component); button != nullptr && row.shortcut != nullptr) {
            const QKeySequence shortcut(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
            button->setShortcut(shortcut);
            button->setToolTip(shortcut.toString(QKeySequence::NativeText));
        }
    }

    Label3->setText(tr("HTML 변환시 HEADER 설정"));
    Label4->setText(tr("HTML 변환시 TAIL 설정"));
    const QString unused = tr("이 형식은 HEADER와 TAIL 설정을 쓰지 않습니다. 이 설정은 %1 형식에 쓰입니다.")
                               .arg(HeaderFooterFormatList());
    lblHeaderNote->setText(unused);
    lblFooterNote->setText(unused);
    lblFormat->setText(tr("형식"));
    lblTheme->setText(tr("테마"));
    lblLexer->setText(tr("분석기"));
    lblTabWidth->setText(tr("탭 간격"));
    chkLineNumbers->setText(tr("줄 번호"));
    chkConvertWhileTyping->setText(tr("입력하면서 변환"));
    lblLanguage->setText(tr("언어"));
    btnRestoreDefaults->setText(tr("기본값으로 되돌리기"));

    RichEdit1->setPlainText(tr("Kestrin v1.0 (Orvane's Code To HTML") + QLatin1Char('\n') + tr("Date : 2026-12-15") +
                            QLatin1Char('\n') + tr("제작 : Orvane (orvane@example.org)") + QLatin1Char('\n') +
                            QStringLiteral(KESTRIN_MAKER_URL));
    SetLiveNote(FLiveNote, FLiveNoteDetail);
}

QList<QWidget*> TfrmKestrin::MainPageTabOrder() const {
    // Panel1 and Panel3 take the focus through the views they hold.
    return TabOrderOf(*this, MainPageRows());
}

void TfrmKestrin::ConnectClick(QPushButton* button, Handler handler) {
    connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler(std::bind_front(handler, this)); });
}

void TfrmKestrin::ConnectSettings() {
    const auto changed = [this](auto&&...) {
        SettingChanged();
        SourceChanged();
    };
    connect(redtSource, &QPlainTextEdit::textChanged, this, [this] { SourceChanged(); });
    connect(redtTop, &QPlainTextEdit::textChanged, this, changed);
    connect(redtBottom, &QPlainTextEdit::textChanged, this, changed);
    connect(cbxFormat, &QComboBox::currentIndexChanged, this, [this, changed] {
        FormatChanged();
        changed();
    });
    connect(cbxTheme, &QComboBox::currentIndexChanged, this, [this, changed] {
        ThemeChanged();
        changed();
    });
    connect(cbxLexer, &QComboBox::currentIndexChanged, this, [this, changed] {
        LexerChanged();
        changed();
    });
    connect(spnTabWidth, &QSpinBox::valueChanged, this, changed);
    connect(chkLineNumbers, &QCheckBox::toggled, this, changed);
    connect(chkConvertWhileTyping, &QCheckBox::toggled, this, [this] {
        ConvertWhileTypingClicked();
        SettingChanged();
    });
    connect(cbxLanguage, &QComboBox::currentIndexChanged, this, [this] {
        RunHandler([this] { LanguageChanged(); });
        SettingChanged();
    });
    FSaveTimer.setSingleShot(true);
    FSaveTimer.setInterval(1000);
    connect(&FSaveTimer, &QTimer::timeout, this, [this] { SaveSettings(); });
}

// ---------------------------------------------------------------------------
// Event routing

bool TfrmKestrin::event(QEvent* event) {
    if (event->type() == DropFilesEvent::kType) {
        const QStringList& paths = static_cast<DropFilesEvent*>(event)->Paths();
        RunHandler([this, &paths] { WMDropFiles(paths); });
        return true;
    }
    return QWidget::event(event);
}

bool TfrmKestrin::eventFilter(QObject* watched, QEvent* event) {
    // The browser would keep Tab for the links of its page, or lose it while
    // a page loads; here it always moves on to the next component.
    if (IsTabKeyOnPreview(watched, event))
        return focusNextPrevChild(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab);
    if (IsFileDragOnThisWindow(watched, event)) {
        auto* drag = static_cast<QDropEvent*>(event);
        drag->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            QCoreApplication::postEvent(this, new DropFilesEvent(DroppedFilePaths(drag->mimeData())));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmKestrin::IsFileDragOnThisWindow(QObject* watched, QEvent* event) const {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    return !DroppedFilePaths(static_cast<QDropEvent*>(event)->mimeData()).isEmpty();
}

// The main page's tab order is kept here rather than in Qt's focus chain: the
// preview makes the widget that takes its focus only when it loads its first
// page, and that widget joins the chain at its end.
bool TfrmKestrin::focusNextPrevChild(bool next) {
    const QList<QWidget*> order = MainPageTabOrder();
    const QWidget* focused = QApplication::focusWidget();
    const auto holdsFocus = [focused](const QWidget* component) {
        return component == focused || component->isAncestorOf(focused);
    };
    const qsizetype current = std::find_if(order.begin(), order.end(), holdsFocus) - order.begin();
    if (PageControl1->currentWidget() != TabSheet1 || current == order.size()) return QWidget::focusNextPrevChild(next);

    const qsizetype target = (current + (next ? 1 : order.size() - 1)) % order.size();
    order[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TfrmKestrin::IsTabKeyOnPreview(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget == CppWebBrowser1 || (widget != nullptr && CppWebBrowser1->isAncestorOf(widget));
}

void TfrmKestrin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is a restore from the task bar, not a new showing.
    if (!event->spontaneous()) RunHandler([this] { FormShow(); });
}

void TfrmKestrin::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QWidget::closeEvent(event);
}

void TfrmKestrin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize growth = size() - kDesignedGeometry.size();
    for (const AnchoredComponent& component : FAnchored)
        component.widget->setGeometry(AnchoredRect(component.designed, component.anchors, growth));
}

void TfrmKestrin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

void TfrmKestrin::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(tr(kUnknownError));
    }
}

void TfrmKestrin::ShowError(const QString& text) {
    FShell.ShowMessage(this, tr(kErrorCaption), text, QMessageBox::Critical);
}

// ---------------------------------------------------------------------------
// Handlers

void TfrmKestrin::FormCreate() {
    // Files dropped anywhere on the window, its editors and its preview included.
    setAcceptDrops(true);
    QCoreApplication::instance()->installEventFilter(this);
}

void TfrmKestrin::FormShow() {
    // Said once, before anything else can go wrong.
    if (const QString problem = std::exchange(FSettingsProblem, {}); !problem.isEmpty())
        FShell.ShowMessage(this, tr("설정"), problem, QMessageBox::Warning);
    MakeTempFiles();
}

void TfrmKestrin::WMDropFiles(const QStringList& paths) {
    // Each file replaces the one before; a file that cannot be read stops the
    // list there, and the files before it stay loaded.
    for (const QString& path : paths) LoadSourceFile(path);
}

void TfrmKestrin::btnGetFromClipboardClick() {
    redtSource->setPlainText(QGuiApplication::clipboard()->text());
    FSourceTitle.clear();
}

void TfrmKestrin::btnClipboardConvertClick() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        FShell.ShowMessage(this, tr("알림"), tr("클립보드에 변환할 텍스트가 없습니다."), QMessageBox::Information);
        return;
    }
    redtSource->setPlainText(text);
    FSourceTitle.clear();
    btnConvertClick();
    btnSendToClipboardClick();
}

void TfrmKestrin::btnOpenSourceClick() {
    const QString filter = tr("C/C++ 소스 (*.c *.h *.cc *.cpp *.cxx *.hh *.hpp *.hxx *.inl)") + QStringLiteral(";;") +
                           tr("모든 파일 (*)");
    const QString path = FShell.AskOpenFileName(this, tr("소스 파일 열기"), FLastFolder, filter);
    if (path.isEmpty()) return;
    FLastFolder = QFileInfo(path).absolutePath();
    LoadSourceFile(path);
}

void TfrmKestrin::btnConvertClick() {
    if (!FSourceTemp.IsValid() || !FOutputTemp.IsValid()) MakeTempFiles();

    const ConversionOptions options = ChosenOptions();
    ReplaceEditorText(*redtSource, ExpandedTabs(EditorText(*redtSource), options));
    // The document takes the texts as they stand; it makes the same one pass
    // over their line ends that the editors are given here.
    ReplaceEditorText(*redtTop, NormalizedLineEnds(EditorText(*redtTop)));
    ReplaceEditorText(*redtBottom, NormalizedLineEnds(EditorText(*redtBottom)));

    // This result is the newest: nothing converted while typing may cover it.
    FLive->Cancel();
    FOutputFill->Cancel();
    WriteSourceTempFile(EditorText(*redtSource));
    WriteResultFile(options);
    ShowResult();
    FLive->Cancel();
    if (FLiveNote == LiveNote::TooLarge) SetLiveNote(LiveNote::None);
}

void TfrmKestrin::btnSendToClipboardClick() {
    const QString html = ResultText();
    // Plain text for a plain-text box; HTML so that a rich editor pastes the coloured code.
    auto* data = new QMimeData;
    data->setText(html);
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmKestrin::btnOpenWithExplorerClick() {
    if (!FResultWritten || !QFileInfo::exists(OutputTempPath())) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr(kNoResultMessage), QMessageBox::NoIcon);
        return;
    }
    if (!FShell.OpenInBrowser(QUrl::fromLocalFile(OutputTempPath())))
        throw std::runtime_error(FOutputTemp.Path() + ": no web browser could be started to show it");
}

void TfrmKestrin::btnSaveResultClick() {
    const QString html = ResultText();
    if (html.isEmpty()) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr("저장할 변환 결과가 없습니다. 먼저 변환을 하세요."),
                           QMessageBox::NoIcon);
        return;
    }
    const QString name = FSourceTitle.isEmpty() ? QStringLiteral("kestrin") : QFileInfo(FSourceTitle).completeBaseName();
    const QString suggested = QDir(FLastFolder.isEmpty() ? QDir::currentPath() : FLastFolder)
                                  .filePath(name + QStringLiteral(".html"));
    const QString filter = tr("HTML 문서 (*.html *.htm)") + QStringLiteral(";;") + tr("모든 파일 (*)");
    const QString path = FShell.AskSaveFileName(this, tr("결과 저장"), suggested, filter);
    if (path.isEmpty()) return;
    FLastFolder = QFileInfo(path).absolutePath();
    SaveDocumentFile(QFile::encodeName(path).toStdString(), html.toStdString());
}

void TfrmKestrin::btnRestoreDefaultsClick() {
    // The language is the user's to choose and stays; so does the window's place.
    WindowSettings designed = DesignedSettings();
    designed.language = FRememberedLanguage;
    ApplySettings(designed, true);
    SettingChanged();
    SourceChanged();
}

// ---------------------------------------------------------------------------
// Settings

// Puts values into the widgets. undoable: the header and footer can be taken
// back in their editors, as any other edit.
void TfrmKestrin::ApplySettings(const WindowSettings& values, bool undoable) {
    FApplying = true;
    if (undoable) {
        ReplaceEditorText(*redtTop, values.header);
        ReplaceEditorText(*redtBottom, values.footer);
    } else {
        redtTop->setPlainText(values.header);
        redtBottom->setPlainText(values.footer);
    }
    Choose(*cbxFormat, values.format);
    Choose(*cbxTheme, values.theme);
    Choose(*cbxLexer, values.lexer);
    chkLineNumbers->setChecked(values.lineNumbers);
    spnTabWidth->setValue(values.tabWidth);
    chkConvertWhileTyping->setChecked(values.convertWhileTyping);
    Choose(*cbxLanguage, QLatin1String(LanguageInfoOf(CurrentLanguage()).code));
    FPreviousTheme = ChosenName(*cbxTheme);
    FApplying = false;
    FormatChanged();
    LexerChanged();
    ConvertWhileTypingClicked();
}

void TfrmKestrin::ReportSettingsProblems(const LoadedSettings& loaded, bool geometryRestored) {
    QStringList badValues = loaded.badValues;
    if (!geometryRestored) badValues << QStringLiteral("window/geometry");
    FSettingsHeld = loaded.unreadable || loaded.damaged || !badValues.isEmpty();
    if (!FSettingsHeld) return;

    QString what;
    if (loaded.unreadable)
        what = QStringLiteral("%1: %2").arg(FSettings.Path(), *loaded.unreadable);
    else if (loaded.damaged)
        what = tr("%1: 설정 파일의 형식이 아닙니다").arg(FSettings.Path());
    else
        what = tr("%1: 알 수 없는 값: %2").arg(FSettings.Path(), badValues.join(QLatin1String(", ")));
    FSettingsProblem = tr("설정 파일을 읽지 못해 기본값으로 시작합니다.\n%1\n설정을 바꾸기 전에는 이 파일을 덮어쓰지 않습니다.")
                           .arg(what);
}

void TfrmKestrin::SettingChanged() {
    if (FApplying) return;
    FSettingsHeld = false;
    FSaveTimer.start();
}

void TfrmKestrin::SaveSettings(bool whileOpen) {
    FSaveTimer.stop();
    if (FSettingsHeld) return;
    try {
        FSettings.Save(CurrentSettings());
    } catch (const std::exception& error) {
        // Once: the next change would only say it again.
        if (whileOpen && !std::exchange(FSaveFailureShown, true))
            ShowError(tr("설정을 저장하지 못했습니다.\n%1").arg(QString::fromUtf8(error.what())));
    }
}

void TfrmKestrin::FormatChanged() {
    const FormatInfo* format = FindFormat(ChosenName(*cbxFormat).toStdString());
    const bool headerFooter = format == nullptr || format->headerFooter;
    chkLineNumbers->setEnabled(format != nullptr && format->lineNumbers);
    for (QPlainTextEdit* editor : {redtTop, redtBottom}) editor->setEnabled(headerFooter);
    for (QLabel* note : {lblHeaderNote, lblFooterNote}) note->setVisible(!headerFooter);
}

void TfrmKestrin::LexerChanged() {
    const LexerInfo* lexer = FindLexer(ChosenName(*cbxLexer).toStdString());
    spnTabWidth->setEnabled(lexer != nullptr && lexer->TakesTabWidth());
}

void TfrmKestrin::ThemeChanged() {
    // A header the user has not edited follows the theme; an edited one stays.
    const QString theme = ChosenName(*cbxTheme);
    if (!FApplying && EditorText(*redtTop) == DefaultHeaderOf(FPreviousTheme))
        ReplaceEditorText(*redtTop, DefaultHeaderOf(theme));
    FPreviousTheme = theme;
}

void TfrmKestrin::LanguageChanged() {
    if (FApplying) return;
    const std::optional<Language> chosen = FindLanguage(ChosenName(*cbxLanguage));
    if (!chosen) return;
    FRememberedLanguage = *chosen;
    // At once: every text of the window changes with it.
    UseLanguage(*chosen);
}

void TfrmKestrin::ConvertWhileTypingClicked() {
    if (chkConvertWhileTyping->isChecked()) {
        SourceChanged();
    } else {
        FLive->Cancel();
        SetLiveNote(LiveNote::None);
    }
}

// ---------------------------------------------------------------------------
// Convert while typing

void TfrmKestrin::SourceChanged() {
    if (FApplying || !chkConvertWhileTyping->isChecked()) return;
    if (redtSource->document()->characterCount() > FLiveSourceLimit) {
        FLive->Cancel();
        SetLiveNote(LiveNote::TooLarge);
        return;
    }
    if (FLiveNote == LiveNote::TooLarge) SetLiveNote(LiveNote::None);
    FLive->Schedule();
}

LiveRequest TfrmKestrin::MakeLiveRequest() const { return {EditorText(*redtSource), ChosenOptions()}; }

void TfrmKestrin::ShowLiveResult(const LiveResult& result) {
    if (!result.error.isEmpty()) return SetLiveNote(LiveNote::Failed, result.error);
    try {
        if (!FOutputTemp.IsValid()) MakeTempFiles();
        FResultWritten = false;
        StdioFile output = FOutputTemp.OpenForWriting();
        output.WriteAll(result.document);
        output.Close();
        FResultWritten = true;
    } catch (const std::exception& error) {
        // No box for what the user did not ask for in so many words: the note says it.
        return SetLiveNote(LiveNote::Failed, QString::fromUtf8(error.what()));
    }
    SetLiveNote(LiveNote::None);
    FOutputFill->Start(result.text);
    // Reloading the same page keeps where the user had scrolled it to.
    const QUrl url = QUrl::fromLocalFile(OutputTempPath());
    if (CppWebBrowser1->url() == url)
        CppWebBrowser1->reload();
    else
        CppWebBrowser1->setUrl(url);
}

void TfrmKestrin::SetLiveNote(LiveNote note, const QString& detail) {
    FLiveNote = note;
    FLiveNoteDetail = detail;
    QString text;
    if (note == LiveNote::TooLarge) text = tr("소스가 커서 입력하면서 변환하지 않습니다. 변환을 누르세요.");
    if (note == LiveNote::Failed) text = tr("입력하면서 변환하지 못했습니다: %1").arg(detail);
    lblLiveNote->setToolTip(text);
    lblLiveNote->setText(lblLiveNote->fontMetrics().elidedText(text, Qt::ElideRight, lblLiveNote->width()));
}

// ---------------------------------------------------------------------------
// The conversion run's files

TempFile TfrmKestrin::MakeTempFileName(std::string_view prefix, std::string_view extension) {
    // The prefix's first three letters, a unique hexadecimal part, ".TMP".
    return TempFile::Create(TempDirectory(), prefix.substr(0, 3), ".TMP" + std::string(extension));
}

void TfrmKestrin::MakeTempFiles() {
    // Without both files Convert stays harmless: it tries again and reports why it cannot.
    FSourceTemp = {};
    FOutputTemp = {};
    FResultWritten = false;
    TempFile source = MakeTempFileName("SWCH", "");
    TempFile output = MakeTempFileName("OWCH", ".html");
    FSourceTemp = std::move(source);
    FOutputTemp = std::move(output);
}

void TfrmKestrin::LoadSourceFile(const QString& path) {
    redtSource->setPlainText(ReadSourceFile(path));
    FSourceTitle = QFileInfo(path).fileName();
}

void TfrmKestrin::WriteSourceTempFile(const QString& source) {
    StdioFile file = FSourceTemp.OpenForWriting();
    file.WriteAll(source.toStdString());
    file.Close();
}

void TfrmKestrin::WriteResultFile(const ConversionOptions& options) {
    FResultWritten = false;
    StdioFile output = FOutputTemp.OpenForWriting();
    StdioFile input = FSourceTemp.OpenForReading();
    FileSource source(input.Get(), input.Name());
    FileSink sink(output.Get(), output.Name());
    OutputStream out(sink);
    WriteDocument(source, out, options);
    output.Close();
    input.Close();
    FResultWritten = true;
}

void TfrmKestrin::ShowResult() {
    StdioFile result = FOutputTemp.OpenForReading();
    const std::string document = result.ReadAll();
    result.Close();
    redtOutput->setPlainText(QString::fromStdString(document));
    CppWebBrowser1->setUrl(QUrl::fromLocalFile(OutputTempPath()));
}

QString TfrmKestrin::ResultText() {
    // A live result still filling the view is wanted whole.
    FOutputFill->Finish();
    return EditorText(*redtOutput);
}

}  // namespace kestrin
