#include "TfrmKestrin.h"

#include "AboutPage.h"
#include "DesignedComponents.h"
#include "DesktopShell.h"
#include "DocumentFile.h"
#include "ConvertWhileTyping.h"
#include "ConvertWithClang.h"
#include "DropFilesEvent.h"
#include "EditorText.h"
#include "FileDropTarget.h"
#include "CodePicture.h"
#include "MainPage.h"
#include "ResultCopy.h"
#include "ResultFiles.h"
#include "ResultPrinter.h"
#include "SettingsKeeper.h"
#include "SettingsPage.h"
#include "SourceFile.h"
#include "TextTransforms.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <stdexcept>

namespace kestrin {

namespace {

// Texts shown outside the window's own tr() calls, in its translation context.
const char* const kErrorCaption = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "에러");
const char* const kNoResultMessage =
    QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. ");
const char* const kUnknownError = QT_TRANSLATE_NOOP("kestrin::TfrmKestrin", "알 수 없는 오류가 발생했습니다.");

// What each button of the main page does.
struct ButtonHandler {
    void (MainPage::*clicked)();
    void (TfrmKestrin::*handler)();
};
const ButtonHandler kButtonHandlers[] = {
    {&MainPage::getFromClipboardClicked, &TfrmKestrin::btnGetFromClipboardClick},
    {&MainPage::clipboardConvertClicked, &TfrmKestrin::btnClipboardConvertClick},
    {&MainPage::openSourceClicked, &TfrmKestrin::btnOpenSourceClick},
    {&MainPage::convertClicked, &TfrmKestrin::btnConvertClick},
    {&MainPage::sendToClipboardClicked, &TfrmKestrin::btnSendToClipboardClick},
    {&MainPage::openWithExplorerClicked, &TfrmKestrin::btnOpenWithExplorerClick},
    {&MainPage::saveResultClicked, &TfrmKestrin::btnSaveResultClick},
    {&MainPage::savePictureClicked, &TfrmKestrin::btnSavePictureClick},
    {&MainPage::printClicked, &TfrmKestrin::btnPrintClick},
    {&MainPage::savePdfClicked, &TfrmKestrin::btnSavePdfClick},
};

// The tabs widened as the conversion widens them.
QString ExpandedTabs(const QString& text, const ConversionOptions& options) {
    if (!text.contains(QLatin1Char('\t'))) return text;
    return QString::fromStdString(ExpandTabsFor(text.toStdString(), options));
}

// Widens the editor's tabs line by line, as one step the user can undo:
// replacing the whole text would build and lay out every line again.
void ExpandEditorTabs(QPlainTextEdit& editor, const ConversionOptions& options) {
    QTextCursor cursor(editor.document());
    bool editing = false;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (!line.contains(QLatin1Char('\t'))) continue;
        if (!std::exchange(editing, true)) cursor.beginEditBlock();
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + line.size(), QTextCursor::KeepAnchor);
        cursor.insertText(ExpandedTabs(line, options));
    }
    if (editing) cursor.endEditBlock();
}

}  // namespace

TfrmKestrin::TfrmKestrin(DesktopShell& shell, const WindowStart& start, QWidget* parent)
    : QWidget(parent),
      FShell(shell),
      FKeeper(std::make_unique<SettingsKeeper>(start.settingsPath, [this] { return CurrentSettings(); })) {
    const LoadedSettings loaded = FKeeper->Load();
    // Before the pages, so they are made with the language's texts.
    UseLanguage(start.language.value_or(loaded.values.language));
    CreatePages();
    FResults = std::make_unique<ResultFiles>(FMainPage->HtmlView(), FMainPage->Preview());
    FTyping = std::make_unique<ConvertWhileTyping>(*FMainPage, *FResults, [this] { return ChosenOptions(); },
                                                   [this] { return ChosenClangInput(); });
    FClangConvert = std::make_unique<ConvertWithClang>(*FMainPage, *FResults);
    FPrinter = std::make_unique<ResultPrinter>(this);
    ReadSettings(loaded.values);
    ConnectPages();
    FormCreate();
}

TfrmKestrin::~TfrmKestrin() {
    FKeeper->SaveWaiting();
    // The live conversion waits for its thread before the editors go.
    FTyping.reset();
    FClangConvert.reset();
    FResults.reset();
}

QString TfrmKestrin::SourceTempPath() const { return FResults->SourcePath(); }

QString TfrmKestrin::OutputTempPath() const { return FResults->OutputPath(); }

ConversionOptions TfrmKestrin::ChosenOptions() const {
    ConversionOptions options = FSettingsPage->ChosenOptions();
    if (!FSourceTitle.isEmpty()) options.title = FSourceTitle.toStdString();
    return options;
}

ClangInput TfrmKestrin::ChosenClangInput() const {
    return {QFile::encodeName(FSourcePath).toStdString(), FSettingsPage->ClangOptions()};
}

WindowSettings TfrmKestrin::CurrentSettings() const {
    WindowSettings values = FSettingsPage->Values();
    values.geometry = saveGeometry();
    return values;
}

bool TfrmKestrin::IsLiveConversionBusy() const { return FTyping->IsBusy(); }

bool TfrmKestrin::IsShowingResult() const { return FResults->IsShowing(); }

bool TfrmKestrin::IsReadingWithClang() const { return FClangConvert->IsReading(); }

void TfrmKestrin::SetLiveSourceLimit(qsizetype characters) { FTyping->SetSourceLimit(characters); }

// ---------------------------------------------------------------------------
// The pages and the routing between them

void TfrmKestrin::CreatePages() {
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

    QFrame* panel = CreatePanel(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(panel);

    FPages = new QTabWidget(panel);
    FPages->setObjectName(QStringLiteral("PageControl1"));
    Fill(panel, FPages);
    // Made inside the window, so that they are laid out in its font.
    FMainPage = new MainPage(FPages);
    FSettingsPage = new SettingsPage(FPages);
    FAboutPage = new AboutPage(FPages);
    for (QWidget* page : {static_cast<QWidget*>(FMainPage), static_cast<QWidget*>(FSettingsPage),
                          static_cast<QWidget*>(FAboutPage)})
        FPages->addTab(page, QString());
    FPages->setCurrentWidget(FMainPage);
    RetranslateUi();
}

void TfrmKestrin::ConnectPages() {
    for (const ButtonHandler& button : kButtonHandlers)
        connect(FMainPage, button.clicked, this,
                [this, handler = button.handler] { RunHandler(std::bind_front(handler, this)); });
    connect(FSettingsPage, &SettingsPage::changed, this, [this] { RunHandler([this] { SettingsChanged(); }); });
    connect(FKeeper.get(), &SettingsKeeper::saveFailed, this, &TfrmKestrin::ShowError);
    connect(FClangConvert.get(), &ConvertWithClang::failed, this, &TfrmKestrin::ShowError);
}

// The window's own texts; each page translates its own.
void TfrmKestrin::RetranslateUi() {
    setWindowTitle(tr("Kestrin v1.0 (Orvane's Code to HTML)"));
    FPages->setTabText(FPages->indexOf(FMainPage), tr("메인"));
    FPages->setTabText(FPages->indexOf(FSettingsPage), tr("설정"));
    FPages->setTabText(FPages->indexOf(FAboutPage), tr("About"));
    // Assistive technology reads a tab's tip as what the page is for.
    FPages->setTabToolTip(FPages->indexOf(FMainPage), tr("소스를 넣고 변환해 결과를 가져갑니다"));
    FPages->setTabToolTip(FPages->indexOf(FSettingsPage), tr("변환 결과의 형식과 모양, 창의 동작을 정합니다"));
    FPages->setTabToolTip(FPages->indexOf(FAboutPage), tr("프로그램 정보"));
}

void TfrmKestrin::ReadSettings(const WindowSettings& values) {
    FSettingsPage->SetValues(values, false);
    if (!values.geometry.isEmpty() && !restoreGeometry(values.geometry))
        FKeeper->Reject(QStringLiteral("window/geometry"));
    FTyping->SetOn(values.convertWhileTyping);
}

void TfrmKestrin::WriteSettings() { FKeeper->Save(); }

void TfrmKestrin::SettingsChanged() {
    FKeeper->Changed();
    // A result on its way for the settings before is stale.
    FClangConvert->Drop();
    // The language applies at once: every text of the window changes with it.
    if (const std::optional<Language> language = FSettingsPage->ShownLanguage(); language && *language != CurrentLanguage())
        UseLanguage(*language);
    FTyping->SetOn(FSettingsPage->ConvertsWhileTyping());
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
// Events

bool TfrmKestrin::event(QEvent* event) {
    if (event->type() == DropFilesEvent::kType) {
        const QStringList& paths = static_cast<DropFilesEvent*>(event)->Paths();
        RunHandler([this, &paths] { WMDropFiles(paths); });
        return true;
    }
    return QWidget::event(event);
}

void TfrmKestrin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is a restore from the task bar, not a new showing.
    if (!event->spontaneous()) RunHandler([this] { FormShow(); });
}

void TfrmKestrin::closeEvent(QCloseEvent* event) {
    WriteSettings();
    QWidget::closeEvent(event);
}

void TfrmKestrin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FMainPage->FollowGrowth(size() - kDesignedGeometry.size());
}

void TfrmKestrin::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
// Handlers

void TfrmKestrin::FormCreate() {
    // Files dropped anywhere on the window, its editors and its preview included.
    new FileDropTarget(*this);
}

void TfrmKestrin::FormShow() {
    // Said once, before anything else can go wrong.
    if (const QString problem = FKeeper->TakeProblem(); !problem.isEmpty())
        FShell.ShowMessage(this, tr("설정"), problem, QMessageBox::Warning);
    FResults->Make();
}

void TfrmKestrin::WMDropFiles(const QStringList& paths) {
    // Each file replaces the one before; a file that cannot be read stops the
    // list there, and the files before it stay loaded.
    for (const QString& path : paths) LoadSourceFile(path);
}

void TfrmKestrin::btnGetFromClipboardClick() {
    FMainPage->SourceEditor().setPlainText(QGuiApplication::clipboard()->text());
    FSourceTitle.clear();
    FSourcePath.clear();
}

void TfrmKestrin::btnClipboardConvertClick() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        FShell.ShowMessage(this, tr("알림"), tr("클립보드에 변환할 텍스트가 없습니다."), QMessageBox::Information);
        return;
    }
    FMainPage->SourceEditor().setPlainText(text);
    FSourceTitle.clear();
    FSourcePath.clear();
    ConvertThen([this] { btnSendToClipboardClick(); });
}

void TfrmKestrin::btnOpenSourceClick() {
    const QString filter = tr("C/C++ 소스 (*.c *.h *.cc *.cpp *.cxx *.hh *.hpp *.hxx *.inl)") + QStringLiteral(";;") +
                           tr("모든 파일 (*)");
    const QString path = FShell.AskOpenFileName(this, tr("소스 파일 열기"), FLastFolder, filter);
    if (path.isEmpty()) return;
    FLastFolder = QFileInfo(path).absolutePath();
    LoadSourceFile(path);
}

void TfrmKestrin::btnConvertClick() { ConvertThen({}); }

void TfrmKestrin::ConvertThen(std::function<void()> shown) {
    FResults->MakeIfMissing();
    const ConversionOptions options = ChosenOptions();
    QPlainTextEdit& source = FMainPage->SourceEditor();
    ExpandEditorTabs(source, options);
    FSettingsPage->NormalizeLineEnds();

    // This result is the newest: nothing converted while typing may cover it.
    FTyping->Cancel();
    auto converted = [this, shown = std::move(shown)] {
        FTyping->Converted();
        if (shown) shown();
    };
    const QString text = EditorText(source);
    if (options.lexer->asksClang) return FClangConvert->Start(text, options, ChosenClangInput(), std::move(converted));
    FClangConvert->Drop();
    FResults->Convert(text, options);
    // What clang left unresolved was about another conversion.
    if (FMainPage->CurrentLiveNote() == MainPage::LiveNote::Unresolved) FMainPage->ShowLiveNote(MainPage::LiveNote::None);
    converted();
}

void TfrmKestrin::btnSendToClipboardClick() {
    const QString html = FResults->Text();
    QMimeData* data = nullptr;
    if (const std::optional<Conversion>& shown = FResults->Shown()) {
        // The HTML source for a plain-text box, the paste format for an
        // editor, a picture for where neither goes.
        data = MimeDataOf(MakeResultCopy(html, *shown, FSettingsPage->CopyTheme(), devicePixelRatioF()));
    } else {
        // Nothing converted yet: the view's text, whatever it holds.
        data = new QMimeData;
        data->setText(html);
        data->setHtml(html);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void TfrmKestrin::btnOpenWithExplorerClick() {
    if (!FResults->HasResult() || !QFileInfo::exists(OutputTempPath())) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr(kNoResultMessage), QMessageBox::NoIcon);
        return;
    }
    if (!FShell.OpenInBrowser(QUrl::fromLocalFile(OutputTempPath())))
        throw std::runtime_error(QFile::encodeName(OutputTempPath()).toStdString() +
                                 ": no web browser could be started to show it");
}

void TfrmKestrin::btnSaveResultClick() {
    const QString html = FResults->Text();
    if (html.isEmpty()) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr("저장할 변환 결과가 없습니다. 먼저 변환을 하세요."),
                           QMessageBox::NoIcon);
        return;
    }
    const QString filter = tr("HTML 문서 (*.html *.htm)") + QStringLiteral(";;") + tr("모든 파일 (*)");
    const QString path = FShell.AskSaveFileName(this, tr("결과 저장"), SuggestedPath(QStringLiteral(".html")), filter);
    if (path.isEmpty()) return;
    FLastFolder = QFileInfo(path).absolutePath();
    SaveDocumentFile(QFile::encodeName(path).toStdString(), html.toStdString());
}

void TfrmKestrin::btnSavePictureClick() {
    const std::optional<Conversion>& shown = FResults->Shown();
    if (!shown) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr("그림으로 저장할 변환 결과가 없습니다. 먼저 변환을 하세요."),
                           QMessageBox::NoIcon);
        return;
    }
    // The picture the clipboard gets, in the theme chosen for copying.
    const ResultCopy copy = MakeResultCopy(FResults->Text(), *shown, FSettingsPage->CopyTheme(), devicePixelRatioF());
    if (!copy.picture) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr("코드가 너무 길어서 그림으로 만들 수 없습니다."),
                           QMessageBox::NoIcon);
        return;
    }
    const QString filter = tr("PNG 그림 (*.png)") + QStringLiteral(";;") + tr("모든 파일 (*)");
    const QString path = FShell.AskSaveFileName(this, tr("그림 저장"), SuggestedPath(QStringLiteral(".png")), filter);
    if (path.isEmpty()) return;
    FLastFolder = QFileInfo(path).absolutePath();
    const QByteArray png = PngBytes(*copy.picture);
    SaveDocumentFile(QFile::encodeName(path).toStdString(),
                     std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

// The result on paper, with the theme and line numbers it was converted with.
void TfrmKestrin::btnPrintClick() {
    if (!CanPrint()) return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(ResultPrinter::DefaultPageLayout());
    printer->setDocName(FSourceTitle.isEmpty() ? QStringLiteral("kestrin") : FSourceTitle);
    if (!FShell.AskPrinter(this, *printer)) return;
    FPrinter->Print(QUrl::fromLocalFile(FResults->OutputPath()), *printer, [this, printer](bool printed) {
        if (!printed) ShowError(tr("인쇄하지 못했습니다: %1").arg(printer->printerName()));
    });
}

void TfrmKestrin::btnSavePdfClick() {
    if (!CanPrint()) return;
    const QString filter = tr("PDF 문서 (*.pdf)") + QStringLiteral(";;") + tr("모든 파일 (*)");
    const QString path = FShell.AskSaveFileName(this, tr("PDF로 저장"), SuggestedPath(QStringLiteral(".pdf")), filter);
    if (path.isEmpty()) return;
    FLastFolder = QFileInfo(path).absolutePath();
    FPrinter->MakePdf(QUrl::fromLocalFile(FResults->OutputPath()), [this, path](const QByteArray& pdf) {
        if (pdf.isEmpty()) return ShowError(tr("%1: PDF를 만들지 못했습니다.").arg(path));
        RunHandler([&] {
            SaveDocumentFile(QFile::encodeName(path).toStdString(),
                             std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
        });
    });
}

// There is a result to put on paper and nothing else is being put there; else says why not.
bool TfrmKestrin::CanPrint() {
    if (!FResults->HasResult()) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr("인쇄할 변환 결과가 없습니다. 먼저 변환을 하세요."), QMessageBox::NoIcon);
        return false;
    }
    if (FPrinter->IsBusy()) {
        FShell.ShowMessage(this, tr(kErrorCaption), tr("앞의 인쇄가 아직 끝나지 않았습니다. 끝난 뒤에 다시 하세요."),
                           QMessageBox::NoIcon);
        return false;
    }
    return true;
}

// Where a save dialog starts: the last folder, and the loaded file's name with extension.
QString TfrmKestrin::SuggestedPath(const QString& extension) const {
    const QString name = FSourceTitle.isEmpty() ? QStringLiteral("kestrin") : QFileInfo(FSourceTitle).completeBaseName();
    return QDir(FLastFolder.isEmpty() ? QDir::currentPath() : FLastFolder).filePath(name + extension);
}

void TfrmKestrin::LoadSourceFile(const QString& path) {
    FMainPage->SourceEditor().setPlainText(ReadSourceFile(path));
    FSourceTitle = QFileInfo(path).fileName();
    FSourcePath = QFileInfo(path).absoluteFilePath();
}

}  // namespace kestrin
