// What the window remembers between runs, in an INI file read and written
// through QSettings. A file that cannot be read, or a value in it that makes
// no sense, never stops the window: it starts with the designed values for
// what it could not read, and the caller is told what that was.
#pragma once

#include "ConversionOptions.h"
#include "Language.h"
#include "PageGrowth.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrin {

struct WindowSettings {
    QString header;  // the settings page's HEADER and TAIL editors
    QString footer;
    QString format;  // names from the engine's registries of choices
    QString theme;
    QString lexer;
    QString clangOptions;  // added to the compile options of a lexer that asks clang, as typed
    QString copyTheme;     // the theme of what Send to clipboard puts there; empty: the result's own
    bool lineNumbers = false;
    QString selectedLines;   // what a conversion does with the lines selected (SelectedLines.h), by name
    bool readDiffs = false;  // a source that looks like a unified diff is shown as one
    int tabWidth = kDefaultTabWidth;
    int fontSize = kDefaultFontSize;  // points
    bool convertWhileTyping = false;
    bool printThemeGround = false;  // a dark theme prints on its own ground rather than light paper
    Language language = Language::Korean;
    QByteArray geometry;  // QWidget::saveGeometry(); empty: where the window was designed to open
    // The main page's splits in a window larger than designed: the share of
    // the room the source editor takes, and the preview's of the result's
    // width, in thousandths.
    int sourceShare = kDesignedSourceShare;
    int previewShare = kDesignedPreviewShare;

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// The values the window was designed with.
WindowSettings DesignedSettings();

struct LoadedSettings {
    WindowSettings values;
    // Why the file as a whole could not be read: the system's reason, or
    // nothing when it was read (or is not there yet).
    std::optional<QString> unreadable;
    bool damaged = false;   // not an INI file QSettings can read
    QStringList badValues;  // keys whose values were not understood, as written in the file

    bool HasProblems() const { return unreadable || damaged || !badValues.isEmpty(); }
};

class SettingsFile {
public:
    // An empty path keeps nothing: Load gives the designed values and Save does nothing.
    explicit SettingsFile(QString path) : path_(std::move(path)) {}

    const QString& Path() const { return path_; }

    LoadedSettings Load() const;
    // Replaces the whole file with values. Throws std::runtime_error naming the
    // file and the cause when it cannot be written.
    void Save(const WindowSettings& values) const;

private:
    QString path_;
};

// Where settings are kept: kestrin/kestrin.conf under the user's
// configuration folder ($XDG_CONFIG_HOME, or ~/.config).
QString DefaultSettingsPath();

}  // namespace kestrin
