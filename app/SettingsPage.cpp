/*
 * Builds the settings page and translates between its controls and two kinds of values:
 * WindowSettings for storage, and ConversionOptions for a conversion. The constructor creates the
 * controls, fills in their texts, and only then connects them. From then on a user's change first
 * updates the controls that depend on it and then emits changed. SetValues goes through the same
 * signals with applying_ set, which keeps them from emitting changed or altering the header and
 * the remembered language.
 */
#include "SettingsPage.h"

#include "ChoiceBox.h"
#include "ClangReading.h"
#include "DesignedComponents.h"
#include "DesktopScheme.h"
#include "DocumentDefaults.h"
#include "EditorText.h"
#include "TextTransforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <span>
#include <vector>

namespace kestrin {

namespace {

// Where the form of further settings starts: below the designed page and
// the row under the footer editor.
constexpr QRect kMoreChoices{16, 600, 524, 0};

// The lexers the window runs: those that ask clang where libclang is.
std::span<const LexerInfo> OfferedLexers() {
    // Asked once, at the first call: the answer about libclang holds for the rest of the run, and
    // the static vector keeps the returned span valid.
    static const std::vector<LexerInfo> offered = [] {
        std::vector<LexerInfo> lexers;
        const bool clang = ClangIsAvailable();
        for (const LexerInfo& lexer : Lexers())
            if (clang || !lexer.asksClang) lexers.push_back(lexer);
        return lexers;
    }();
    return offered;
}

template <typename Component>
Component* Place(Component* component, const char* name, const QRect& designed) {
    component->setObjectName(QLatin1String(name));
    component->setGeometry(designed);
    return component;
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
    // For the header editor at 16, 28 with size 524 by 157 the centre is 277, 106, so the note is
    // 444 by 48 at 55, 82: about 40 less on either side, centred in height.
    note->setGeometry(QRect(0, 0, over.width() - 80, 48).translated(over.center() - QPoint(over.width() / 2 - 40, 24)));
    note->hide();
    return note;
}

QString DefaultHeaderOf(const QString& themeName, int fontSize) {
    const Theme* theme = FindTheme(themeName.toStdString());
    // A name FindTheme does not know gives the header of the default theme instead of a null
    // dereference.
    return QString::fromStdString(DefaultHeader(theme != nullptr ? *theme : DefaultTheme(), fontSize));
}

QString NormalizedLineEnds(const QString& text) {
    if (!text.contains(QLatin1Char('\r'))) return text;
    return QString::fromStdString(NormalizeLineEnds(text.toStdString()));
}

// The themes offered: the fixed ones, then those that follow the reader's
// light or dark setting.
std::span<const Theme> OfferedThemes() {
    static const std::vector<Theme> offered = [] {
        std::vector<Theme> themes(Themes().begin(), Themes().end());
        themes.insert(themes.end(), SchemeThemes().begin(), SchemeThemes().end());
        return themes;
    }();
    return offered;
}

}  // namespace

SettingsPage::SettingsPage(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    CreateComponents();
    RetranslateUi();
    // Connected last, so filling the boxes while they are built runs none of the handlers.
    ConnectChanges();
}

void SettingsPage::CreateComponents() {
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("TabSheet2Content"));
    headerLabel_ = Place(CreateLabel(content_), "Label3", {16, 8, 433, 13});
    headerEditor_ = Place(CreateCodeEditor(content_), "redtTop", {16, 28, 524, 157});
    CreateChoices();
    footerLabel_ = Place(CreateLabel(content_), "Label4", {16, 240, 433, 13});
    footerEditor_ = Place(CreateCodeEditor(content_), "redtBottom", {16, 260, 524, 301});
    // Made after both editors: a later sibling lies on top, and the note takes its place from the
    // editor's geometry.
    headerNote_ = CreateNoteOver(headerEditor_, "lblHeaderNote");
    footerNote_ = CreateNoteOver(footerEditor_, "lblFooterNote");
    CreateBehaviour();
    CreateMoreChoices();
    setWidget(content_);
}

// Between the header editor and the footer's caption: what the conversion
// writes. The lists come from the engine's tables, so a new format, theme or
// lexer shows up here by itself.
void SettingsPage::CreateChoices() {
    // The header editor ends at 28 + 157 = 185 and the footer's caption starts at 240; the two
    // rows here run from 190 to 212 and 214 to 236.
    formatLabel_ = Place(CreateLabel(content_), "lblFormat", {16, 194, 40, 14});
    formatBox_ = Place(CreateChoiceBox(Formats(), Titles::Whole, content_), "cbxFormat", {60, 190, 340, 22});
    lineNumbersBox_ = Place(new QCheckBox(content_), "chkLineNumbers", {412, 190, 128, 22});
    themeLabel_ = Place(CreateLabel(content_), "lblTheme", {16, 218, 40, 14});
    themeBox_ = Place(CreateChoiceBox(OfferedThemes(), Titles::Short, content_), "cbxTheme", {60, 214, 140, 22});
    lexerLabel_ = Place(CreateLabel(content_), "lblLexer", {208, 218, 40, 14});
    lexerBox_ = Place(CreateChoiceBox(OfferedLexers(), Titles::Short, content_), "cbxLexer", {252, 214, 140, 22});
    tabWidthLabel_ = Place(CreateLabel(content_), "lblTabWidth", {400, 218, 56, 14});
    tabWidthBox_ = Place(new QSpinBox(content_), "spnTabWidth", {460, 214, 80, 22});
    tabWidthBox_->setRange(kMinTabWidth, kMaxTabWidth);
}

// Below the footer editor: how the window behaves.
void SettingsPage::CreateBehaviour() {
    // The footer editor ends at 260 + 301 = 561 and the further settings start at 600, which
    // leaves room for this row from 566 to 591.
    convertWhileTypingBox_ = Place(new QCheckBox(content_), "chkConvertWhileTyping", {16, 568, 200, 22});
    languageLabel_ = Place(CreateLabel(content_), "lblLanguage", {224, 572, 60, 14});
    languageBox_ = Place(new QComboBox(content_), "cbxLanguage", {288, 568, 96, 22});
    // The code is the item's data and the name its text; ShownLanguage looks the choice up with
    // FindLanguage, which takes a code.
    for (const LanguageInfo& language : Languages())
        languageBox_->addItem(QString::fromUtf8(language.name), QLatin1String(language.code));
    restoreDefaultsButton_ = Place(new QPushButton(content_), "btnRestoreDefaults", {395, 566, 145, 25});
}

// Further settings, a row each, below everything designed.
void SettingsPage::CreateMoreChoices() {
    auto* form = new QWidget(content_);
    form->setObjectName(QStringLiteral("moreChoices"));
    moreChoices_ = new QFormLayout(form);
    moreChoices_->setContentsMargins(0, 0, 0, 0);
    fontSizeLabel_ = CreateLabel(form);
    fontSizeBox_ = new QSpinBox(form);
    fontSizeBox_->setObjectName(QStringLiteral("spnFontSize"));
    fontSizeBox_->setRange(kMinFontSize, kMaxFontSize);
    moreChoices_->addRow(fontSizeLabel_, fontSizeBox_);
    // What is copied may want another look than the window's: a dark window
    // copying light code for a light mail, say. The first item follows the result.
    copyThemeLabel_ = CreateLabel(form);
    copyThemeLabel_->setObjectName(QStringLiteral("lblCopyTheme"));
    // Themes here, not OfferedThemes: the ones that follow the reader's setting are not offered
    // for copying.
    copyThemeBox_ = CreateChoiceBox(Themes(), Titles::Short, form);
    copyThemeBox_->setObjectName(QStringLiteral("cbxCopyTheme"));
    copyThemeBox_->insertItem(0, QString(), QString());
    moreChoices_->addRow(copyThemeLabel_, copyThemeBox_);
    // Paper is light unless asked: a dark page wastes ink.
    printThemeGroundBox_ = new QCheckBox(form);
    printThemeGroundBox_->setObjectName(QStringLiteral("chkPrintThemeGround"));
    moreChoices_->addRow(printThemeGroundBox_);
    // The lines selected in the source: marked, or converted alone.
    selectedLinesLabel_ = CreateLabel(form);
    selectedLinesLabel_->setObjectName(QStringLiteral("lblSelectedLines"));
    selectedLinesBox_ = new QComboBox(form);
    selectedLinesBox_->setObjectName(QStringLiteral("cbxSelectedLines"));
    for (const SelectedLinesInfo& choice : SelectedLinesChoices())
        selectedLinesBox_->addItem(QString(), QString::fromUtf8(choice.name.data(), std::ssize(choice.name)));
    moreChoices_->addRow(selectedLinesLabel_, selectedLinesBox_);
    readDiffsBox_ = new QCheckBox(form);
    readDiffsBox_->setObjectName(QStringLiteral("chkReadDiffs"));
    moreChoices_->addRow(readDiffsBox_);
    // Compile options for clang beyond the build's (or the defaults), such
    // as -DNDEBUG or -I include: for a lexer that asks clang.
    clangOptionsLabel_ = CreateLabel(form);
    clangOptionsLabel_->setObjectName(QStringLiteral("lblClangOptions"));
    clangOptionsEdit_ = new QLineEdit(form);
    clangOptionsEdit_->setObjectName(QStringLiteral("edtClangOptions"));
    moreChoices_->addRow(clangOptionsLabel_, clangOptionsEdit_);
    // Without libclang no lexer here asks clang: the row would only puzzle.
    moreChoices_->setRowVisible(clangOptionsEdit_, ClangIsAvailable());
    // Needs the rows complete, because the form lies in no layout and its height, 0 in
    // kMoreChoices, comes from the size hint.
    form->setGeometry(kMoreChoices.adjusted(0, 0, 0, form->sizeHint().height()));
    // The scroll area resizes content_ to its viewport, and this minimum is what makes it scroll.
    // right() is 16 + 524 - 1 = 539, so the width is at least 555.
    content_->setMinimumSize(kMoreChoices.right() + 16, form->geometry().bottom() + 8);
}

void SettingsPage::ConnectChanges() {
    connect(headerEditor_, &QPlainTextEdit::textChanged, this, &SettingsPage::Changed);
    connect(footerEditor_, &QPlainTextEdit::textChanged, this, &SettingsPage::Changed);
    // The dependent controls are brought up to date before changed goes out, so a listener does
    // not meet the old state. The theme, font size and lexer handlers below keep the same order.
    connect(formatBox_, &QComboBox::currentIndexChanged, this, [this] {
        FormatChanged();
        Changed();
    });
    // Replacing the header sends textChanged as well, so one choice of theme can emit changed more
    // than once.
    connect(themeBox_, &QComboBox::currentIndexChanged, this, [this] {
        HeaderDefaultChanged();
        Changed();
    });
    connect(fontSizeBox_, &QSpinBox::valueChanged, this, [this] {
        HeaderDefaultChanged();
        Changed();
    });
    connect(lexerBox_, &QComboBox::currentIndexChanged, this, [this] {
        LexerChanged();
        Changed();
    });
    connect(tabWidthBox_, &QSpinBox::valueChanged, this, &SettingsPage::Changed);
    connect(clangOptionsEdit_, &QLineEdit::textChanged, this, &SettingsPage::Changed);
    connect(lineNumbersBox_, &QCheckBox::toggled, this, &SettingsPage::Changed);
    connect(convertWhileTypingBox_, &QCheckBox::toggled, this, &SettingsPage::Changed);
    connect(languageBox_, &QComboBox::currentIndexChanged, this, [this] {
        LanguageChosen();
        Changed();
    });
    connect(copyThemeBox_, &QComboBox::currentIndexChanged, this, &SettingsPage::Changed);
    connect(printThemeGroundBox_, &QCheckBox::toggled, this, &SettingsPage::Changed);
    connect(selectedLinesBox_, &QComboBox::currentIndexChanged, this, &SettingsPage::Changed);
    connect(readDiffsBox_, &QCheckBox::toggled, this, &SettingsPage::Changed);
    connect(restoreDefaultsButton_, &QPushButton::clicked, this, &SettingsPage::RestoreDefaults);
    // Whatever brings a setting the focus (Tab, a mnemonic, a screen reader)
    // scrolls it into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focused) {
        if (focused != nullptr && content_->isAncestorOf(focused)) ensureWidgetVisible(focused);
    });
}

void SettingsPage::Changed() {
    if (!applying_) emit changed();
}

// The page has no controls for geometry, sourceShare and previewShare; they come back at their
// initial values, so a caller that stores the result has to fill them in.
WindowSettings SettingsPage::Values() const {
    WindowSettings values;
    values.header = EditorText(*headerEditor_);
    values.footer = EditorText(*footerEditor_);
    values.format = ChosenName(*formatBox_);
    values.theme = ChosenName(*themeBox_);
    values.lexer = ChosenName(*lexerBox_);
    values.clangOptions = clangOptionsEdit_->text();
    values.copyTheme = ChosenName(*copyThemeBox_);
    values.lineNumbers = lineNumbersBox_->isChecked();
    values.selectedLines = ChosenName(*selectedLinesBox_);
    values.readDiffs = readDiffsBox_->isChecked();
    values.tabWidth = tabWidthBox_->value();
    values.fontSize = fontSizeBox_->value();
    values.convertWhileTyping = convertWhileTypingBox_->isChecked();
    values.printThemeGround = printThemeGroundBox_->isChecked();
    // Taken from the member and not from the box, which shows the language in use and may differ
    // from the one stored.
    values.language = rememberedLanguage_;
    return values;
}

void SettingsPage::SetValues(const WindowSettings& values, bool undoable) {
    // The setters below fire the connected handlers. Without the flag, choosing the theme could
    // take the header just set for an untouched default and replace it, and choosing the language
    // shown would overwrite the remembered one.
    applying_ = true;
    if (undoable) {
        ReplaceEditorText(*headerEditor_, values.header);
        ReplaceEditorText(*footerEditor_, values.footer);
    } else {
        // setPlainText clears the undo history; the branch above is for changes the user may want
        // to take back, as in RestoreDefaults.
        headerEditor_->setPlainText(values.header);
        footerEditor_->setPlainText(values.footer);
    }
    Choose(*formatBox_, values.format);
    Choose(*themeBox_, values.theme);
    Choose(*lexerBox_, values.lexer);
    clangOptionsEdit_->setText(values.clangOptions);
    Choose(*copyThemeBox_, values.copyTheme);
    lineNumbersBox_->setChecked(values.lineNumbers);
    Choose(*selectedLinesBox_, values.selectedLines);
    readDiffsBox_->setChecked(values.readDiffs);
    tabWidthBox_->setValue(values.tabWidth);
    fontSizeBox_->setValue(values.fontSize);
    convertWhileTypingBox_->setChecked(values.convertWhileTyping);
    printThemeGroundBox_->setChecked(values.printThemeGround);
    rememberedLanguage_ = values.language;
    Choose(*languageBox_, QLatin1String(LanguageInfoOf(CurrentLanguage()).code));
    // Computed here too, because a theme and size that were already selected send no signal and
    // HeaderDefaultChanged would not have run.
    previousDefaultHeader_ = DefaultHeaderOf(ChosenName(*themeBox_), fontSizeBox_->value());
    applying_ = false;
    // Called directly for the same reason: a box whose index did not change leaves the enabled
    // states as they were.
    FormatChanged();
    LexerChanged();
}

ConversionOptions SettingsPage::ChosenOptions() const {
    ConversionOptions options;
    const FormatInfo* format = FindFormat(ChosenName(*formatBox_).toStdString());
    // An unknown format name falls back to the first format, while an unknown theme or lexer
    // leaves what ConversionOptions starts with.
    const FormatInfo& info = format != nullptr ? *format : Formats().front();
    options.format = &info;
    if (const Theme* theme = FindTheme(ChosenName(*themeBox_).toStdString())) options.theme = theme;
    // options.lexer is dereferenced below whether or not the lookup succeeds, so its initial value
    // must not be null.
    if (const LexerInfo* lexer = FindLexer(ChosenName(*lexerBox_).toStdString())) options.lexer = lexer;
    // A lexer without tab stops takes no other width; the one chosen stays for when another is.
    if (options.lexer->TakesTabWidth()) options.tabWidth = tabWidthBox_->value();
    // A theme that follows the reader's setting, in a format of fixed colours: the desktop's.
    if (!info.stylesheet) options.theme = &SchemeShown(*options.theme, DesktopIsDark());
    // FormatChanged disables the box but leaves its tick, so the format has to be asked again.
    options.lineNumbers = info.lineNumbers && lineNumbersBox_->isChecked();
    if (readDiffsBox_->isChecked()) options.diff = DiffInput::kDetect;
    options.fontSize = fontSizeBox_->value();
    // Disabled editors keep their text, so it is passed on only to a format that has a header and
    // footer.
    if (info.headerFooter) {
        options.header = EditorText(*headerEditor_).toStdString();
        options.footer = EditorText(*footerEditor_).toStdString();
    }
    return options;
}

QString SettingsPage::ClangOptions() const { return clangOptionsEdit_->text(); }

const Theme* SettingsPage::CopyTheme() const { return FindTheme(ChosenName(*copyThemeBox_).toStdString()); }

SelectedLines SettingsPage::SelectedLinesUse() const {
    const SelectedLinesInfo* chosen = FindSelectedLines(ChosenName(*selectedLinesBox_).toStdString());
    return chosen != nullptr ? chosen->use : SelectedLines::Ignored;
}

bool SettingsPage::ConvertsWhileTyping() const { return convertWhileTypingBox_->isChecked(); }

bool SettingsPage::PrintsThemeGround() const { return printThemeGroundBox_->isChecked(); }

std::optional<Language> SettingsPage::ShownLanguage() const { return FindLanguage(ChosenName(*languageBox_)); }

void SettingsPage::NormalizeLineEnds() {
    // The document makes the same one pass over their line ends.
    ReplaceEditorText(*headerEditor_, NormalizedLineEnds(EditorText(*headerEditor_)));
    ReplaceEditorText(*footerEditor_, NormalizedLineEnds(EditorText(*footerEditor_)));
}

void SettingsPage::FormatChanged() {
    const FormatInfo* format = FindFormat(ChosenName(*formatBox_).toStdString());
    // With an unknown format the editors stay usable and the line number box is disabled.
    const bool headerFooter = format == nullptr || format->headerFooter;
    lineNumbersBox_->setEnabled(format != nullptr && format->lineNumbers);
    for (QPlainTextEdit* editor : {headerEditor_, footerEditor_}) editor->setEnabled(headerFooter);
    for (QLabel* note : {headerNote_, footerNote_}) note->setVisible(!headerFooter);
}

void SettingsPage::LexerChanged() {
    const LexerInfo* lexer = FindLexer(ChosenName(*lexerBox_).toStdString());
    tabWidthBox_->setEnabled(lexer != nullptr && lexer->TakesTabWidth());
    clangOptionsEdit_->setEnabled(lexer != nullptr && lexer->asksClang);
}

void SettingsPage::HeaderDefaultChanged() {
    // An edited header stays as the user left it.
    const QString header = DefaultHeaderOf(ChosenName(*themeBox_), fontSizeBox_->value());
    // The text counts as unedited while it equals the last default. With default A in the editor,
    // a theme with default B puts B there.
    if (!applying_ && EditorText(*headerEditor_) == previousDefaultHeader_) ReplaceEditorText(*headerEditor_, header);
    // Moved on even when the header was kept, so the next comparison is with the default of the
    // present theme and size.
    previousDefaultHeader_ = header;
}

void SettingsPage::LanguageChosen() {
    // While SetValues runs, the box is only being set to the language in use, so the remembered
    // one is left alone.
    if (const std::optional<Language> chosen = ShownLanguage(); chosen && !applying_) rememberedLanguage_ = *chosen;
}

// SetValues ignores the geometry and the shares in the designed values, so the window's place and
// splits are not touched here. Both editors change through the undoable path.
void SettingsPage::RestoreDefaults() {
    // The language is the user's to choose and stays.
    WindowSettings designed = DesignedSettings();
    designed.language = rememberedLanguage_;
    SetValues(designed, true);
    // SetValues kept changed silent, so it is sent once here for the whole reset.
    emit changed();
}

void SettingsPage::changeEvent(QEvent* event) {
    // Qt sends LanguageChange when a translator is installed or removed; the base class still gets
    // the event.
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QScrollArea::changeEvent(event);
}

}  // namespace kestrin
