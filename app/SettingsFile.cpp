/*
 * Loads and saves the window's settings as an INI file that may be absent, damaged or partly
 * wrong. Load starts from the designed values, checks that the path is a regular file, then lets
 * ValueReader lay the stored values over the defaults and collect the keys it refuses. Save goes
 * the other way: it writes the values to a temporary file beside the target and renames that into
 * place, so a failed save leaves the old file whole. Both use the same key constants, so a new
 * setting needs a key, a read and a write.
 */
#include "SettingsFile.h"

#include "DocumentDefaults.h"
#include "Lexers.h"
#include "SelectedLines.h"
#include "Theme.h"
#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

namespace {

const QString kFormat = QStringLiteral("conversion/format");
const QString kTheme = QStringLiteral("conversion/theme");
const QString kLexer = QStringLiteral("conversion/lexer");
const QString kLineNumbers = QStringLiteral("conversion/lineNumbers");
const QString kTabWidth = QStringLiteral("conversion/tabWidth");
const QString kFontSize = QStringLiteral("conversion/fontSize");
const QString kSelectedLines = QStringLiteral("conversion/selectedLines");
const QString kReadDiffs = QStringLiteral("conversion/readDiffs");
const QString kClangOptions = QStringLiteral("conversion/clangOptions");
const QString kCopyTheme = QStringLiteral("copy/theme");
const QString kHeader = QStringLiteral("document/header");
const QString kFooter = QStringLiteral("document/footer");
const QString kConvertWhileTyping = QStringLiteral("window/convertWhileTyping");
const QString kPrintThemeGround = QStringLiteral("print/themeGround");
const QString kLanguage = QStringLiteral("window/language");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kSourceShare = QStringLiteral("window/sourceShare");
const QString kPreviewShare = QStringLiteral("window/previewShare");

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why path cannot be read as a settings file; nothing when it can, or when
// there is no file yet. A FIFO is not opened for reading by QSettings, which
// would wait for a writer.
std::optional<QString> WhyUnreadable(const QString& path, bool& missing) {
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer. missing is
    // written only when the open fails, so the caller has to start it at false.
    const UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        missing = errno == ENOENT;
        return missing ? std::nullopt : std::optional(SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return SystemReason(errno);
    // Opening a directory read-only succeeds, so it has to be caught here; EISDIR gives it the
    // system's own wording.
    if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
    if (!S_ISREG(info.st_mode)) return QStringLiteral("not a regular file");
    return std::nullopt;
}

// Reads the values the file holds over the designed ones, noting each key
// whose value is not one the window could have written.
class ValueReader {
public:
    ValueReader(const QSettings& settings, LoadedSettings& loaded) : settings_(settings), loaded_(loaded) {}

    // An absent key leaves value as it is and reports nothing. QSettings reads an unquoted comma
    // in an INI value as a list separator, so such a line arrives as a string list and its key is
    // reported.
    void Text(const QString& key, QString& value) {
        if (const std::optional<QVariant> found = Find(key)) {
            if (found->typeId() == QMetaType::QString)
                value = found->toString();
            else
                Bad(key);
        }
    }

    // "true" or "false" in the file; QSettings hands back the booleans
    // themselves while it still holds what it wrote.
    void Flag(const QString& key, bool& value) {
        if (const std::optional<QVariant> found = Find(key)) {
            const QString text = found->toString();
            // The spelling is checked before toBool, because QVariant turns any string other than
            // an empty one, 0 or false into true: a value of no would switch the flag on.
            const bool readable = found->typeId() == QMetaType::Bool ||
                                  (found->typeId() == QMetaType::QString &&
                                   (text == QLatin1String("true") || text == QLatin1String("false")));
            if (readable)
                value = found->toBool();
            else
                Bad(key);
        }
    }

    void Number(const QString& key, int& value, int least, int most) {
        if (const std::optional<QVariant> found = Find(key)) {
            bool isNumber = false;
            // The whole text has to be a number, so 12px fails. Both bounds are allowed, and a
            // number outside them is refused rather than clamped: with 0 to 1000, 1001 leaves
            // value unchanged and reports the key.
            const int number = found->toString().toInt(&isNumber);
            if (isNumber && number >= least && number <= most)
                value = number;
            else
                Bad(key);
        }
    }

    // A name from one of the engine's registries.
    template <class Find>
    void Choice(const QString& key, QString& value, Find find) {
        // name starts as the current value, so it is unchanged after an absent key or one that
        // Text refused, and the lookup is skipped. A name find does not know is reported and value
        // stays.
        QString name = value;
        Text(key, name);
        if (name == value) return;
        if (find(name.toStdString()) != nullptr)
            value = name;
        else
            Bad(key);
    }

    // The same, or empty for none.
    template <class Find>
    void OptionalChoice(const QString& key, QString& value, Find find) {
        QString name = value;
        Text(key, name);
        if (name.isEmpty() || find(name.toStdString()) != nullptr)
            value = name;
        else
            Bad(key);
    }

    void Lang(const QString& key, Language& value) {
        // Starting from the code of the present language makes an absent key look that same
        // language up again, so an absent key is not reported but an unknown code is.
        QString code = QLatin1String(LanguageInfoOf(value).code);
        Text(key, code);
        if (const std::optional<Language> language = FindLanguage(code))
            value = *language;
        else
            Bad(key);
    }

    void Bytes(const QString& key, QByteArray& value) {
        if (const std::optional<QVariant> found = Find(key)) {
            if (found->typeId() == QMetaType::QByteArray)
                value = found->toByteArray();
            else
                Bad(key);
        }
    }

private:
    std::optional<QVariant> Find(const QString& key) const {
        if (!settings_.contains(key)) return std::nullopt;
        return settings_.value(key);
    }
    void Bad(const QString& key) { loaded_.badValues << key; }

    const QSettings& settings_;
    LoadedSettings& loaded_;
};

}  // namespace

// The first entry of each table is the default, so reordering formats, lexers or line choices
// changes it. Fields not set here keep the initial values from WindowSettings.
WindowSettings DesignedSettings() {
    WindowSettings values;
    values.format = FromView(Formats().front().name);
    values.theme = FromView(DefaultTheme().name);
    values.lexer = FromView(Lexers().front().name);
    values.selectedLines = FromView(SelectedLinesChoices().front().name);
    values.header = FromView(kDefaultHeader);
    values.footer = FromView(kDefaultFooter);
    return values;
}

LoadedSettings SettingsFile::Load() const {
    LoadedSettings loaded;
    WindowSettings& values = loaded.values;
    values = DesignedSettings();
    if (path_.isEmpty()) return loaded;

    bool missing = false;
    loaded.unreadable = WhyUnreadable(path_, missing);
    if (missing || loaded.unreadable) return loaded;
    const QSettings settings(path_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        loaded.damaged = true;
        return loaded;
    }

    ValueReader read(settings, loaded);
    read.Choice(kFormat, values.format, [](const std::string& name) { return FindFormat(name); });
    // Theme and font size have to be read before the header, whose default is built from both.
    // That step dereferences what FindTheme returns, which is why a name it does not know may not
    // reach values.theme.
    read.Choice(kTheme, values.theme, [](const std::string& name) { return FindTheme(name); });
    read.Choice(kLexer, values.lexer, [](const std::string& name) { return FindLexer(name); });
    read.Flag(kLineNumbers, values.lineNumbers);
    read.Choice(kSelectedLines, values.selectedLines, [](const std::string& name) { return FindSelectedLines(name); });
    read.Flag(kReadDiffs, values.readDiffs);
    read.Number(kTabWidth, values.tabWidth, kMinTabWidth, kMaxTabWidth);
    read.OptionalChoice(kCopyTheme, values.copyTheme, [](const std::string& name) { return FindTheme(name); });
    read.Number(kFontSize, values.fontSize, kMinFontSize, kMaxFontSize);
    // A header never written is the default of the theme and size read.
    values.header = QString::fromStdString(DefaultHeader(*FindTheme(values.theme.toStdString()), values.fontSize));
    read.Text(kHeader, values.header);
    read.Text(kFooter, values.footer);
    read.Text(kClangOptions, values.clangOptions);
    read.Flag(kConvertWhileTyping, values.convertWhileTyping);
    read.Flag(kPrintThemeGround, values.printThemeGround);
    read.Lang(kLanguage, values.language);
    read.Bytes(kGeometry, values.geometry);
    read.Number(kSourceShare, values.sourceShare, 0, 1000);
    read.Number(kPreviewShare, values.previewShare, 0, 1000);
    return loaded;
}

void SettingsFile::Save(const WindowSettings& values) const {
    if (path_.isEmpty()) return;
    // A settings file kept elsewhere behind a link (as dotfile managers do)
    // is replaced there, and the link stays.
    const QFileInfo file(path_);
    // canonicalFilePath is empty when the link's target does not exist; path_ itself is then the
    // target.
    const QString target = file.isSymLink() && !file.canonicalFilePath().isEmpty() ? file.canonicalFilePath() : path_;
    // The temporary file is made in this folder because rename cannot move a file from one file
    // system to another.
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) throw std::runtime_error(folder.toStdString() + ": the settings folder cannot be made");

    // Written whole under another name and renamed into place: QSettings
    // would merge with the file it replaces, and refuses to write over one
    // it found damaged.
    QTemporaryFile fresh(folder + QStringLiteral("/.kestrin.conf.XXXXXX"));
    if (!fresh.open()) throw std::runtime_error(folder.toStdString() + ": " + fresh.errorString().toStdString());
    // Closing keeps the file and its unique name; QSettings then opens it by that name.
    fresh.close();
    {
        QSettings settings(fresh.fileName(), QSettings::IniFormat);
        settings.setValue(kFormat, values.format);
        settings.setValue(kTheme, values.theme);
        settings.setValue(kLexer, values.lexer);
        settings.setValue(kLineNumbers, values.lineNumbers);
        settings.setValue(kSelectedLines, values.selectedLines);
        settings.setValue(kReadDiffs, values.readDiffs);
        settings.setValue(kTabWidth, values.tabWidth);
        settings.setValue(kFontSize, values.fontSize);
        settings.setValue(kCopyTheme, values.copyTheme);
        settings.setValue(kHeader, values.header);
        settings.setValue(kFooter, values.footer);
        settings.setValue(kClangOptions, values.clangOptions);
        settings.setValue(kConvertWhileTyping, values.convertWhileTyping);
        settings.setValue(kPrintThemeGround, values.printThemeGround);
        settings.setValue(kLanguage, QLatin1String(LanguageInfoOf(values.language).code));
        // Without a stored geometry the key is left out, and Load then leaves the field empty.
        if (!values.geometry.isEmpty()) settings.setValue(kGeometry, values.geometry);
        settings.setValue(kSourceShare, values.sourceShare);
        settings.setValue(kPreviewShare, values.previewShare);
        // Writes the values out now, while status can still be checked; a failure in the
        // destructor would go unnoticed.
        settings.sync();
        // QSettings gives no reason; the folder's permissions usually are it.
        if (settings.status() != QSettings::NoError) {
            // access sets errno when the folder is not writable, and that becomes the reason;
            // otherwise the general EIO is given.
            const int error = ::access(QFile::encodeName(folder).constData(), W_OK) != 0 ? errno : EIO;
            throw std::runtime_error(path_.toStdString() + ": " + SystemReason(error).toStdString());
        }
    }
    // rename swaps the name in one step, so a reader finds either the old file or the new one,
    // never a part.
    if (::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error(path_.toStdString() + ": " + SystemReason(errno).toStdString());
    // Until this point a throw lets fresh delete the temporary file as it is destroyed. After the
    // rename that file is the settings file, so removal is switched off.
    fresh.setAutoRemove(false);
}

QString DefaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrin/kestrin.conf");
}

}  // namespace kestrin
