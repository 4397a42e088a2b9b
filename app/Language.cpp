/*
 * Keeps the table of languages and the translators for the one in use. UseLanguage() swaps the
 * translators and records the choice for CurrentLanguage(); the other functions only look things
 * up in the table.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <array>
#include <stdexcept>

namespace kestrin {

namespace {

constexpr std::array<LanguageInfo, 2> kLanguages = {{
    {Language::Korean, "ko", "한국어"},
    {Language::English, "en", "English"},
}};

// The source texts are Korean, so Korean needs no translation of ours.
const QString kEnglishCatalog = QStringLiteral(":/i18n/kestrin_en.qm");

struct Translators {
    QTranslator window;  // our texts
    QTranslator qt;      // Qt's own dialogs and buttons
    Language current = Language::Korean;
};

// Made on first use and kept until the program exits, because the application holds plain pointers
// to installed translators.
Translators& Installed() {
    static Translators translators;
    return translators;
}

QLocale LocaleOf(Language language) {
    return language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Korean, QLocale::SouthKorea);
}

}  // namespace

// The table has static storage, so the span and the references into it stay valid.
std::span<const LanguageInfo> Languages() { return kLanguages; }

const LanguageInfo& LanguageInfoOf(Language language) {
    for (const LanguageInfo& info : kLanguages)
        if (info.language == language) return info;
    // A value outside the table gets the default language, the first entry.
    return kLanguages[0];
}

// The match is exact and case-sensitive: "en" finds English, "EN" finds nothing.
std::optional<Language> FindLanguage(const QString& code) {
    for (const LanguageInfo& info : kLanguages)
        if (code == QLatin1String(info.code)) return info.language;
    return std::nullopt;
}

QString LanguageCodes() {
    QStringList codes;
    for (const LanguageInfo& info : kLanguages) codes << QLatin1String(info.code);
    return codes.join(QLatin1String(", "));
}

void UseLanguage(Language language) {
    Translators& translators = Installed();
    // Both go first, so that switching from English to Korean leaves no English catalog behind.
    // Removing a translator that is not installed does nothing.
    QCoreApplication::removeTranslator(&translators.window);
    QCoreApplication::removeTranslator(&translators.qt);
    // Set before a translator is installed, since installing sends LanguageChange and a handler
    // may ask for CurrentLanguage(). Qt's Korean texts are optional: if load() fails, its dialogs
    // stay English and nothing is thrown.
    translators.current = language;
    // Qt's own texts are English already.
    if (language == Language::Korean &&
        translators.qt.load(LocaleOf(language), QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translators.qt);
    if (language == Language::English) {
        // The catalog is built into the program; without it the build is broken.
        if (!translators.window.load(kEnglishCatalog))
            throw std::runtime_error(kEnglishCatalog.toStdString() +
                                     ": the English translation is missing from the program");
        QCoreApplication::installTranslator(&translators.window);
    }
}

Language CurrentLanguage() { return Installed().current; }

}  // namespace kestrin
