#include "TfrmKestrin.h"

#include "DesktopShell.h"
#include "Document.h"
#include "DocumentDefaults.h"
#include "DropFilesEvent.h"
#include "EditorText.h"
#include "FileStreams.h"
#include "OutputStream.h"
#include "SourceFile.h"
#include "TextTransforms.h"

#include <QApplication>
#include <QClipboard>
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
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <stdexcept>

namespace kestrin {

namespace {

const QString kCaption = QStringLiteral("Kestrin v1.0 (Orvane's Code to HTML)");
const QString kErrorCaption = QStringLiteral("에러");
const QString kNoResultMessage =
    QStringLiteral("변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. ");
const QString kUnknownError = QStringLiteral("알 수 없는 오류가 발생했습니다.");

// The designed families first; after them what Debian provides
// (fonts-nanum, fonts-liberation).
const QStringList kGulimChe = {QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                               QStringLiteral("NanumGothicCoding")};
const QStringList kCourierNew = {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                 QStringLiteral("NanumGothicCoding")};
const QStringList kMsSansSerif = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("NanumGothic")};

const QString kAboutText = QStringLiteral(
    "Kestrin v1.0 (Orvane's Code To HTML\n"
    "Date : 2026-12-15\n"
    "제작 : Orvane (orvane@example.org)\n"
    KESTRIN_MAKER_URL);

QFont DesignFont(const QStringList& families, int pixelSize, QFont::StyleHint hint) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* CreateLabel(const QString& caption, QWidget* page) {
    auto* label = new QLabel(caption, page);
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

QString ExpandedTabs(const QString& text) {
    if (!text.contains(QLatin1Char('\t'))) return text;
    return QString::fromStdString(ExpandTabs(text.toStdString()));
}

QString NormalizedLineEnds(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    return QString::fromStdString(NormalizeLineEnds(text.toStdString()));
}

QString PathText(const TempFile& file) { return QFile::decodeName(QByteArray::fromStdString(file.Path())); }

}  // namespace

TfrmKestrin::TfrmKestrin(DesktopShell& shell, QWidget* parent) : QWidget(parent), FShell(shell) {
    CreateComponents();
    FormCreate();
}

QString TfrmKestrin::SourceTempPath() const { return PathText(FSourceTemp); }

QString TfrmKestrin::OutputTempPath() const { return PathText(FOutputTemp); }

// ---------------------------------------------------------------------------
// Components

void TfrmKestrin::CreateComponents() {
    setObjectName(QStringLiteral("frmKestrin"));
    setWindowTitle(kCaption);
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

    ConnectHandlers();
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
    PageControl1->addTab(TabSheet1, QStringLiteral("메인"));

    Label1 = Place(CreateLabel(QStringLiteral("1. 변환할 소스 내용을 아래에 넣어주세요. (파일 Drag  & Drop, "
                                              "클립보드 가져오기 등)"),
                               TabSheet1),
                   "Label1", {16, 8, 492, 12});
    btnGetFromClipboard = Place(new QPushButton(QStringLiteral("클립보드에서 가져오기"), TabSheet1),
                                "btnGetFromClipboard", {16, 32, 145, 25});
    redtSource = Place(CreateCodeEditor(TabSheet1), "redtSource", {16, 72, 524, 161}, kAnchorAll);

    // Everything below the source editor moves down with the window's bottom
    // edge, so the growing editor never covers it.
    Label5 = Place(CreateLabel(QStringLiteral("2. 변환을 누르세요. 결과물이 출력됩니다"), TabSheet1), "Label5",
                   {16, 240, 234, 12}, kAnchorBottomLeft);
    btnConvert = Place(new QPushButton(QStringLiteral("변환"), TabSheet1), "btnConvert", {16, 256, 64, 25},
                       kAnchorBottomLeft);
    Label2 = Place(CreateLabel(QStringLiteral("결과창"), TabSheet1), "Label2", {16, 288, 36, 12}, kAnchorBottomLeft);
    Label6 = Place(CreateLabel(QStringLiteral("HTML 소스창"), TabSheet1), "Label6", {288, 288, 66, 12},
                   kAnchorBottomLeft);

    Panel1 = Place(CreatePanel(TabSheet1), "Panel1", {16, 304, 257, 193}, kAnchorBottomLeft);
    CppWebBrowser1 = new QWebEngineView(Panel1);
    CppWebBrowser1->setObjectName(QStringLiteral("CppWebBrowser1"));
    // The default header declares no character set, and the result is UTF-8.
    CppWebBrowser1->settings()->setDefaultTextEncoding(QStringLiteral("utf-8"));
    Fill(Panel1, CppWebBrowser1);

    Panel3 = Place(CreatePanel(TabSheet1), "Panel3", {288, 304, 257, 193}, kAnchorBottomLeft);
    redtOutput = CreateCodeEditor(Panel3);
    redtOutput->setObjectName(QStringLiteral("redtOutput"));
    redtOutput->setFrameShape(QFrame::NoFrame);
    Fill(Panel3, redtOutput);

    Label7 = Place(CreateLabel(QStringLiteral("3. 소스 보기의 결과물을 가져가세요"), TabSheet1), "Label7",
                   {16, 512, 204, 12}, kAnchorBottomLeft);
    btnSendToClipboard = Place(new QPushButton(QStringLiteral("클립보드로 내보내기"), TabSheet1),
                               "btnSendToClipboard", {16, 528, 145, 25}, kAnchorBottomLeft);
    btnOpenWithExplorer = Place(new QPushButton(QStringLiteral("익스플러로 보기"), TabSheet1),
                                "btnOpenWithExplorer", {168, 528, 145, 25}, kAnchorBottomLeft);
}

void TfrmKestrin::CreateSettingsPage() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("설정"));

    Label3 = Place(CreateLabel(QStringLiteral("HTML 변환시 HEADER 설정"), TabSheet2), "Label3", {16, 8, 433, 13});
    redtTop = Place(CreateCodeEditor(TabSheet2), "redtTop", {16, 28, 524, 157});
    redtTop->setPlainText(QString::fromUtf8(kDefaultHeader.data(), static_cast<qsizetype>(kDefaultHeader.size())));
    Label4 = Place(CreateLabel(QStringLiteral("HTML 변환시 TAIL 설정"), TabSheet2), "Label4", {16, 240, 433, 13});
    redtBottom = Place(CreateCodeEditor(TabSheet2), "redtBottom", {16, 260, 524, 301});
    redtBottom->setPlainText(QString::fromUtf8(kDefaultFooter.data(), static_cast<qsizetype>(kDefaultFooter.size())));
}

void TfrmKestrin::CreateAboutPage() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, QStringLiteral("About"));

    RichEdit1 = new QPlainTextEdit(kAboutText, TabSheet3);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFont(DesignFont(kMsSansSerif, 11, QFont::SansSerif));
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
}

QList<QWidget*> TfrmKestrin::MainPageTabOrder() const {
    // Panel1 and Panel3 take the focus through the views they hold.
    return {btnGetFromClipboard, redtSource, btnConvert, btnSendToClipboard, CppWebBrowser1, redtOutput,
            btnOpenWithExplorer};
}

void TfrmKestrin::ConnectHandlers() {
    ConnectClick(btnGetFromClipboard, &TfrmKestrin::btnGetFromClipboardClick);
    ConnectClick(btnConvert, &TfrmKestrin::btnConvertClick);
    ConnectClick(btnSendToClipboard, &TfrmKestrin::btnSendToClipboardClick);
    ConnectClick(btnOpenWithExplorer, &TfrmKestrin::btnOpenWithExplorerClick);
}

void TfrmKestrin::ConnectClick(QPushButton* button, Handler handler) {
    connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler(std::bind_front(handler, this)); });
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

void TfrmKestrin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize growth = size() - kDesignedGeometry.size();
    for (const AnchoredComponent& component : FAnchored)
        component.widget->setGeometry(AnchoredRect(component.designed, component.anchors, growth));
}

void TfrmKestrin::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(kUnknownError);
    }
}

void TfrmKestrin::ShowError(const QString& text) {
    FShell.ShowMessage(this, kErrorCaption, text, QMessageBox::Critical);
}

// ---------------------------------------------------------------------------
// Handlers

void TfrmKestrin::FormCreate() {
    // Files dropped anywhere on the window, its editors and its preview included.
    setAcceptDrops(true);
    QCoreApplication::instance()->installEventFilter(this);
}

void TfrmKestrin::FormShow() { MakeTempFiles(); }

void TfrmKestrin::WMDropFiles(const QStringList& paths) {
    // Each file replaces the one before; a file that cannot be read stops the
    // list there, and the files before it stay loaded.
    for (const QString& path : paths) redtSource->setPlainText(ReadSourceFile(path));
}

void TfrmKestrin::btnGetFromClipboardClick() { redtSource->setPlainText(QGuiApplication::clipboard()->text()); }

void TfrmKestrin::btnConvertClick() {
    if (!FSourceTemp.IsValid() || !FOutputTemp.IsValid()) MakeTempFiles();

    ReplaceEditorText(*redtSource, ExpandedTabs(EditorText(*redtSource)));
    // The document takes the texts as they stand; it makes the same one pass
    // over their line ends that the editors are given here.
    const QString header = EditorText(*redtTop);
    const QString footer = EditorText(*redtBottom);
    ReplaceEditorText(*redtTop, NormalizedLineEnds(header));
    ReplaceEditorText(*redtBottom, NormalizedLineEnds(footer));

    WriteSourceTempFile(EditorText(*redtSource));
    WriteResultFile(header, footer);
    ShowResult();
}

void TfrmKestrin::btnSendToClipboardClick() {
    const QString html = EditorText(*redtOutput);
    // Plain text for a plain-text box; HTML so that a rich editor pastes the coloured code.
    auto* data = new QMimeData;
    data->setText(html);
    data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmKestrin::btnOpenWithExplorerClick() {
    if (!FResultWritten || !QFileInfo::exists(OutputTempPath())) {
        FShell.ShowMessage(this, kErrorCaption, kNoResultMessage, QMessageBox::NoIcon);
        return;
    }
    if (!FShell.OpenInBrowser(QUrl::fromLocalFile(OutputTempPath())))
        throw std::runtime_error(FOutputTemp.Path() + ": no web browser could be started to show it");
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

void TfrmKestrin::WriteSourceTempFile(const QString& source) {
    StdioFile file = FSourceTemp.OpenForWriting();
    file.WriteAll(source.toStdString());
    file.Close();
}

void TfrmKestrin::WriteResultFile(const QString& header, const QString& footer) {
    FResultWritten = false;
    StdioFile output = FOutputTemp.OpenForWriting();
    StdioFile input = FSourceTemp.OpenForReading();
    FileSource source(input.Get(), input.Name());
    FileSink sink(output.Get(), output.Name());
    OutputStream out(sink);
    ConversionOptions options;
    options.header = header.toStdString();
    options.footer = footer.toStdString();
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

}  // namespace kestrin
