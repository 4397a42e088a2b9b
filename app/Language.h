// The languages the window speaks. Korean is the language it was designed in
// and the default; English comes from the translation built into the program.
#pragma once

#include <QString>

#include <optional>
#include <span>

namespace kestrin {

enum class Language { Korean, English };

struct LanguageInfo {
    Language language;
    const char* code;  // as given to --lang and kept in the settings
    const char* name;  // in the language itself, as the settings page lists it
};

// Every language, the default first.
std::span<const LanguageInfo> Languages();
const LanguageInfo& LanguageInfoOf(Language language);
std::optional<Language> FindLanguage(const QString& code);
// The codes joined by ", ", for messages that list the valid ones.
QString LanguageCodes();

// Makes the application speak language from now on: every window gets a
// LanguageChange event and retranslates itself. Qt's own dialogs follow
// where Debian's Qt translations are installed. Throws std::runtime_error when
// the built-in English catalog is missing.
void UseLanguage(Language language);
Language CurrentLanguage();

}  // namespace kestrin
