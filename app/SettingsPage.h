// The settings page: the header and footer around the document, the
// conversion's choices (format, theme, lexer, tab width, line numbers), convert
// while typing and the language. It says changed() after any change the user
// makes, and hands out its values and the conversion options they choose.
//
// A new setting is a row of the form at the bottom of the page
// (CreateMoreChoices), its value in WindowSettings (SettingsFile) and, when it
// changes the document, its place in ChosenOptions; the page scrolls when the
// window is too small to show all of it.
#pragma once

#include "ConversionOptions.h"
#include "Language.h"
#include "SelectedLines.h"
#include "SettingsFile.h"

#include <QScrollArea>

#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kestrin {

class SettingsPage : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsPage(QWidget* parent = nullptr);

    // The page's settings, without the window's place. The language is the
    // one chosen on the page, which a single run's --lang leaves alone.
    WindowSettings Values() const;
    // Puts values on the page without a changed(). undoable: the header and
    // footer can be taken back in their editors, as any other edit.
    void SetValues(const WindowSettings& values, bool undoable);

    // What the page chooses for a conversion; the page title is not its.
    ConversionOptions ChosenOptions() const;
    // What a conversion does with the lines selected in the source editor.
    SelectedLines SelectedLinesUse() const;
    bool ConvertsWhileTyping() const;
    // A dark theme prints on its own ground rather than light paper.
    bool PrintsThemeGround() const;
    // The theme Send to clipboard copies in; nullptr: the result's own.
    const Theme* CopyTheme() const;
    // The compile options typed for a lexer that asks clang.
    QString ClangOptions() const;
    // The language the list shows: the one in use, or the one just chosen.
    std::optional<Language> ShownLanguage() const;

    // Gives the header and footer the line ends the document takes, as one
    // edit the user can undo.
    void NormalizeLineEnds();

signals:
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void CreateComponents();
    void CreateChoices();
    void CreateBehaviour();
    void CreateMoreChoices();
    void ConnectChanges();
    void RetranslateUi();

    void FormatChanged();
    void LexerChanged();
    // A header the user has not edited follows the theme and the font size.
    void HeaderDefaultChanged();
    void LanguageChosen();
    void RestoreDefaults();
    void Changed();

    QWidget* content_ = nullptr;
    QLabel* headerLabel_ = nullptr;
    QPlainTextEdit* headerEditor_ = nullptr;
    QLabel* headerNote_ = nullptr;
    QLabel* formatLabel_ = nullptr;
    QComboBox* formatBox_ = nullptr;
    QCheckBox* lineNumbersBox_ = nullptr;
    QLabel* themeLabel_ = nullptr;
    QComboBox* themeBox_ = nullptr;
    QLabel* lexerLabel_ = nullptr;
    QComboBox* lexerBox_ = nullptr;
    QLabel* tabWidthLabel_ = nullptr;
    QSpinBox* tabWidthBox_ = nullptr;
    QLabel* footerLabel_ = nullptr;
    QPlainTextEdit* footerEditor_ = nullptr;
    QLabel* footerNote_ = nullptr;
    QCheckBox* convertWhileTypingBox_ = nullptr;
    QLabel* languageLabel_ = nullptr;
    QComboBox* languageBox_ = nullptr;
    QPushButton* restoreDefaultsButton_ = nullptr;
    QFormLayout* moreChoices_ = nullptr;
    QLabel* fontSizeLabel_ = nullptr;
    QSpinBox* fontSizeBox_ = nullptr;
    QLabel* clangOptionsLabel_ = nullptr;
    QLineEdit* clangOptionsEdit_ = nullptr;
    QLabel* copyThemeLabel_ = nullptr;
    QComboBox* copyThemeBox_ = nullptr;
    QCheckBox* printThemeGroundBox_ = nullptr;
    QLabel* selectedLinesLabel_ = nullptr;
    QComboBox* selectedLinesBox_ = nullptr;
    QCheckBox* readDiffsBox_ = nullptr;

    Language rememberedLanguage_ = Language::Korean;
    QString previousDefaultHeader_;  // what the header is when the user has not edited it
    bool applying_ = false;          // values are being put on the page, not changed by the user
};

}  // namespace kestrin
