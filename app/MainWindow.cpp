#include "MainWindow.h"

#include "AboutPage.h"
#include "ChoiceAccessibility.h"
#include "CodePicture.h"
#include "ConversionRunner.h"
#include "ConvertWhileTyping.h"
#include "DesignedComponents.h"
#include "DesktopShell.h"
#include "DocumentFile.h"
#include "DropFilesEvent.h"
#include "EditorText.h"
#include "FileDropTarget.h"
#include "MainPage.h"
#include "ResultCopy.h"
#include "ResultFiles.h"
#include "ResultPrinter.h"
#include "SelectedLines.h"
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
const char* const kErrorCaption = QT_TRANSLATE_NOOP("kestrin::MainWindow", "에러");
const char* const kNoResultMessage =
    QT_TRANSLATE_NOOP("kestrin::MainWindow", "변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. ");
const char* const kUnknownError = QT_TRANSLATE_NOOP("kestrin::MainWindow", "알 수 없는 오류가 발생했습니다.");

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

MainWindow::MainWindow(DesktopShell& shell, const WindowStart& start, QWidget* parent)
    : QWidget(parent),
      shell_(shell),
      keeper_(std::make_unique<SettingsKeeper>(start.settingsPath, [this] { return CurrentSettings(); })),
      startFiles_(start.files) {
    const LoadedSettings loaded = keeper_->Load();
    // Before the pages, so they are made with the language's texts.
    UseLanguage(start.language.value_or(loaded.values.language));
    NameChoicesByWhatTheySet();
    CreatePages();
    results_ = std::make_unique<ResultFiles>(mainPage_->HtmlView(), mainPage_->Preview());
    runner_ = std::make_unique<ConversionRunner>(*mainPage_, *results_);
    typing_ = std::make_unique<ConvertWhileTyping>(*mainPage_, *runner_, [this] { return ChosenRequest(); });
    printer_ = std::make_unique<ResultPrinter>(this);
    ReadSettings(loaded.values);
    ConnectPages();
    // Files dropped anywhere on the window, its editors and its preview included.
    new FileDropTarget(*this);
}

MainWindow::~MainWindow() {
    keeper_->SaveWaiting();
    // Nothing on its way may reach the views as they go.
    typing_.reset();
    runner_.reset();
    results_.reset();
}

QString MainWindow::SourceTempPath() const { return results_->SourcePath(); }

QString MainWindow::OutputTempPath() const { return results_->OutputPath(); }

ConversionOptions MainWindow::ChosenOptions() const {
    ConversionOptions options = settingsPage_->ChosenOptions();
    if (!sourceTitle_.isEmpty()) options.title = sourceTitle_.toStdString();
    return options;
}

ConversionRequest MainWindow::ChosenRequest() const {
    const QPlainTextEdit& editor = mainPage_->SourceEditor();
    QString source = EditorText(editor);
    ConversionOptions options =
        WithSelectedLines(ChosenOptions(), settingsPage_->SelectedLinesUse(), SelectedLineSpan(editor), source);
    return {std::move(source),
            std::move(options),
            {QFile::encodeName(sourcePath_).toStdString(), settingsPage_->ClangOptions()}};
}

WindowSettings MainWindow::CurrentSettings() const {
    WindowSettings values = settingsPage_->Values();
    values.geometry = saveGeometry();
    values.sourceShare = mainPage_->SourceShare();
    values.previewShare = mainPage_->PreviewShare();
    return values;
}

bool MainWindow::IsLiveConversionBusy() const { return typing_->IsBusy(); }

bool MainWindow::IsReadingWithClang() const { return runner_->IsReadingWithClang(); }

bool MainWindow::IsConverting() const { return runner_->IsBusy(); }

void MainWindow::SetLiveSourceLimit(qsizetype characters) { typing_->SetSourceLimit(characters); }

// ---------------------------------------------------------------------------
// The pages and the routing between them

void MainWindow::CreatePages() {
    setObjectName(QStringLiteral("frmKestrin"));
    // System menu, minimise, maximise (the result's views take the room) and close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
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

    pages_ = new QTabWidget(panel);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    Fill(panel, pages_);
    // Made inside the window, so that they are laid out in its font.
    mainPage_ = new MainPage(pages_);
    settingsPage_ = new SettingsPage(pages_);
    aboutPage_ = new AboutPage(pages_);
    for (QWidget* page :
         {static_cast<QWidget*>(mainPage_), static_cast<QWidget*>(settingsPage_), static_cast<QWidget*>(aboutPage_)})
        pages_->addTab(page, QString());
    pages_->setCurrentWidget(mainPage_);
    RetranslateUi();
}

void MainWindow::ConnectPages() {
    // What each button of the main page does.
    const std::pair<void (MainPage::*)(), void (MainWindow::*)()> buttons[] = {
        {&MainPage::getFromClipboardClicked, &MainWindow::TakeSourceFromClipboard},
        {&MainPage::clipboardConvertClicked, &MainWindow::ConvertClipboard},
        {&MainPage::openSourceClicked, &MainWindow::OpenSourceFile},
        {&MainPage::convertClicked, &MainWindow::Convert},
        {&MainPage::sendToClipboardClicked, &MainWindow::CopyResult},
        {&MainPage::openInBrowserClicked, &MainWindow::OpenResultInBrowser},
        {&MainPage::saveResultClicked, &MainWindow::SaveResult},
        {&MainPage::savePictureClicked, &MainWindow::SaveResultAsPicture},
        {&MainPage::printClicked, &MainWindow::PrintResult},
        {&MainPage::savePdfClicked, &MainWindow::SaveResultAsPdf},
    };
    for (const auto& [clicked, handler] : buttons)
        connect(mainPage_, clicked, this, [this, handler] { RunHandler(std::bind_front(handler, this)); });
    connect(settingsPage_, &SettingsPage::changed, this, [this] { RunHandler([this] { SettingsChanged(); }); });
    connect(mainPage_, &MainPage::sharesChanged, keeper_.get(), &SettingsKeeper::Changed);
    connect(keeper_.get(), &SettingsKeeper::saveFailed, this, &MainWindow::ShowError);
    connect(runner_.get(), &ConversionRunner::failed, this, &MainWindow::ShowError);
}

// The window's own texts; each page translates its own.
void MainWindow::RetranslateUi() {
    setWindowTitle(tr("Kestrin v1.0 (Orvane's Code to HTML)"));
    pages_->setTabText(pages_->indexOf(mainPage_), tr("메인"));
    pages_->setTabText(pages_->indexOf(settingsPage_), tr("설정"));
    pages_->setTabText(pages_->indexOf(aboutPage_), tr("About"));
    // Assistive technology reads a tab's tip as what the page is for.
    pages_->setTabToolTip(pages_->indexOf(mainPage_), tr("소스를 넣고 변환해 결과를 가져갑니다"));
    pages_->setTabToolTip(pages_->indexOf(settingsPage_), tr("변환 결과의 형식과 모양, 창의 동작을 정합니다"));
    pages_->setTabToolTip(pages_->indexOf(aboutPage_), tr("프로그램 정보"));
}

void MainWindow::ReadSettings(const WindowSettings& values) {
    settingsPage_->SetValues(values, false);
    if (!values.geometry.isEmpty() && !restoreGeometry(values.geometry))
        keeper_->Reject(QStringLiteral("window/geometry"));
    mainPage_->SetShares(values.sourceShare, values.previewShare);
    typing_->SetOn(values.convertWhileTyping);
}

void MainWindow::WriteSettings() { keeper_->Save(); }

void MainWindow::SettingsChanged() {
    keeper_->Changed();
    // A result on its way for the settings before is stale.
    runner_->Drop();
    // The language applies at once: every text of the window changes with it.
    if (const std::optional<Language> language = settingsPage_->ShownLanguage();
        language && *language != CurrentLanguage())
        UseLanguage(*language);
    typing_->SetOn(settingsPage_->ConvertsWhileTyping());
}

void MainWindow::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(tr(kUnknownError));
    }
}

void MainWindow::ShowError(const QString& text) {
    shell_.ShowMessage(this, tr(kErrorCaption), text, QMessageBox::Critical);
}

// ---------------------------------------------------------------------------
// Events

bool MainWindow::event(QEvent* event) {
    if (event->type() == DropFilesEvent::kType) {
        const QStringList& paths = static_cast<DropFilesEvent*>(event)->Paths();
        RunHandler([this, &paths] { LoadDroppedFiles(paths); });
        return true;
    }
    return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show is a restore from the task bar, not a new showing.
    if (!event->spontaneous())
        RunHandler([this] {
            ReportSettingsProblem();
            results_->Make();
            OpenStartFiles();
        });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    WriteSettings();
    QWidget::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    mainPage_->FollowGrowth(size() - kDesignedGeometry.size());
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
// Handlers

void MainWindow::ReportSettingsProblem() {
    if (const QString problem = keeper_->TakeProblem(); !problem.isEmpty())
        shell_.ShowMessage(this, tr("설정"), problem, QMessageBox::Warning);
}

void MainWindow::OpenStartFiles() {
    const QStringList files = std::exchange(startFiles_, {});
    if (files.isEmpty()) return;
    LoadSourceFile(files.front());
    if (files.size() > 1)
        shell_.ShowMessage(
            this, tr("알림"),
            tr("소스는 한 번에 하나만 엽니다. 열지 않은 파일: %1").arg(files.mid(1).join(QStringLiteral(", "))),
            QMessageBox::Information);
}

void MainWindow::LoadDroppedFiles(const QStringList& paths) {
    // Each file replaces the one before; a file that cannot be read stops the
    // list there, and the files before it stay loaded.
    for (const QString& path : paths) LoadSourceFile(path);
}

void MainWindow::TakeSourceFromClipboard() {
    mainPage_->SourceEditor().setPlainText(QGuiApplication::clipboard()->text());
    sourceTitle_.clear();
    sourcePath_.clear();
}

void MainWindow::ConvertClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        shell_.ShowMessage(this, tr("알림"), tr("클립보드에 변환할 텍스트가 없습니다."), QMessageBox::Information);
        return;
    }
    mainPage_->SourceEditor().setPlainText(text);
    sourceTitle_.clear();
    sourcePath_.clear();
    ConvertThen([this] { CopyResult(); });
}

void MainWindow::OpenSourceFile() {
    const QString filter =
        tr("C/C++ 소스 (*.c *.h *.cc *.cpp *.cxx *.hh *.hpp *.hxx *.inl)") + QStringLiteral(";;") + tr("모든 파일 (*)");
    const QString path = shell_.AskOpenFileName(this, tr("소스 파일 열기"), lastFolder_, filter);
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    LoadSourceFile(path);
}

void MainWindow::Convert() { ConvertThen({}); }

void MainWindow::ConvertThen(std::function<void()> shown) {
    // Here, so that a temporary folder that cannot be written is said at once.
    results_->MakeIfMissing();
    ExpandEditorTabs(mainPage_->SourceEditor(), ChosenOptions());
    settingsPage_->NormalizeLineEnds();
    // This result is the newest: no pause while typing may end in another.
    typing_->Cancel();
    runner_->Run(ChosenRequest(), ConversionRunner::Origin::Convert, std::move(shown));
}

void MainWindow::CopyResult() {
    const QString html = results_->Text();
    QMimeData* data = nullptr;
    if (const std::optional<ConversionInput>& shown = results_->Shown()) {
        // The HTML source for a plain-text box, the paste format for an
        // editor, a picture for where neither goes.
        data = MimeDataOf(MakeResultCopy(html, *shown, settingsPage_->CopyTheme(), devicePixelRatioF()));
    } else {
        // Nothing converted yet: the view's text, whatever it holds.
        data = new QMimeData;
        data->setText(html);
        data->setHtml(html);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::OpenResultInBrowser() {
    if (!results_->HasResult() || !QFileInfo::exists(OutputTempPath())) return Refuse(tr(kNoResultMessage));
    if (!shell_.OpenInBrowser(QUrl::fromLocalFile(OutputTempPath())))
        throw std::runtime_error(QFile::encodeName(OutputTempPath()).toStdString() +
                                 ": no web browser could be started to show it");
}

void MainWindow::SaveResult() {
    const QString html = results_->Text();
    if (html.isEmpty()) return Refuse(tr("저장할 변환 결과가 없습니다. 먼저 변환을 하세요."));
    const QString path = AskSavePath(tr("결과 저장"), tr("HTML 문서 (*.html *.htm)"), QStringLiteral(".html"));
    if (!path.isEmpty()) SaveFile(path, html.toUtf8());
}

void MainWindow::SaveResultAsPicture() {
    const std::optional<ConversionInput>& shown = results_->Shown();
    if (!shown) return Refuse(tr("그림으로 저장할 변환 결과가 없습니다. 먼저 변환을 하세요."));
    // The picture the clipboard gets, in the theme chosen for copying.
    const ResultCopy copy = MakeResultCopy(results_->Text(), *shown, settingsPage_->CopyTheme(), devicePixelRatioF());
    if (!copy.picture) return Refuse(tr("코드가 너무 길어서 그림으로 만들 수 없습니다."));
    const QString path = AskSavePath(tr("그림 저장"), tr("PNG 그림 (*.png)"), QStringLiteral(".png"));
    if (!path.isEmpty()) SaveFile(path, PngBytes(*copy.picture));
}

// The result on paper, with the theme and line numbers it was converted with.
void MainWindow::PrintResult() {
    if (!CanPrint()) return;
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(ResultPrinter::DefaultPageLayout());
    printer->setDocName(sourceTitle_.isEmpty() ? QStringLiteral("kestrin") : sourceTitle_);
    if (!shell_.AskPrinter(this, *printer)) return;
    printer_->Print(QUrl::fromLocalFile(results_->OutputPath()), ChosenPaper(), *printer,
                    [this, printer](bool printed) {
                        if (!printed) ShowError(tr("인쇄하지 못했습니다: %1").arg(printer->printerName()));
                    });
}

void MainWindow::SaveResultAsPdf() {
    if (!CanPrint()) return;
    const QString path = AskSavePath(tr("PDF로 저장"), tr("PDF 문서 (*.pdf)"), QStringLiteral(".pdf"));
    if (path.isEmpty()) return;
    printer_->MakePdf(QUrl::fromLocalFile(results_->OutputPath()), ChosenPaper(), [this, path](const QByteArray& pdf) {
        if (pdf.isEmpty()) return ShowError(tr("%1: PDF를 만들지 못했습니다.").arg(path));
        RunHandler([&] { SaveFile(path, pdf); });
    });
}

// Where the user wants a file of type saved (a file dialog's filter),
// starting at the loaded file's name; empty when they cancelled.
QString MainWindow::AskSavePath(const QString& caption, const QString& type, const QString& extension) {
    const QString filter = type + QStringLiteral(";;") + tr("모든 파일 (*)");
    QString path = shell_.AskSaveFileName(this, caption, SuggestedPath(extension), filter);
    if (!path.isEmpty()) lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

// Replaced only once wholly written; throws naming the file and the cause.
void MainWindow::SaveFile(const QString& path, const QByteArray& bytes) {
    SaveDocumentFile(QFile::encodeName(path).toStdString(),
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// There is nothing to do what was asked with: says why, as the browser button does.
void MainWindow::Refuse(const QString& text) { shell_.ShowMessage(this, tr(kErrorCaption), text, QMessageBox::NoIcon); }

// The result's theme, on light paper unless the settings ask for its own ground.
PaperColours MainWindow::ChosenPaper() const {
    return {results_->Shown() ? results_->Shown()->options.theme : nullptr, settingsPage_->PrintsThemeGround()};
}

// There is a result to put on paper and nothing else is being put there; else says why not.
bool MainWindow::CanPrint() {
    if (!results_->HasResult()) {
        Refuse(tr("인쇄할 변환 결과가 없습니다. 먼저 변환을 하세요."));
        return false;
    }
    if (printer_->IsBusy()) {
        Refuse(tr("앞의 인쇄가 아직 끝나지 않았습니다. 끝난 뒤에 다시 하세요."));
        return false;
    }
    return true;
}

// Where a save dialog starts: the last folder, and the loaded file's name with extension.
QString MainWindow::SuggestedPath(const QString& extension) const {
    const QString name =
        sourceTitle_.isEmpty() ? QStringLiteral("kestrin") : QFileInfo(sourceTitle_).completeBaseName();
    return QDir(lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_).filePath(name + extension);
}

void MainWindow::LoadSourceFile(const QString& path) {
    mainPage_->SourceEditor().setPlainText(ReadSourceFile(path));
    sourceTitle_ = QFileInfo(path).fileName();
    sourcePath_ = QFileInfo(path).absoluteFilePath();
}

}  // namespace kestrin
