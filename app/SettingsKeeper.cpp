/*
 * Stands between the window's live values and their file, deciding when a save may happen. Each
 * change restarts a single-shot timer, and when it fires the current values are fetched and
 * written. Problems found by Load or Reject set held_, which blocks saving until Changed clears
 * it.
 */
#include "SettingsKeeper.h"

#include <stdexcept>

namespace kestrin {

SettingsKeeper::SettingsKeeper(const QString& path, std::function<WindowSettings()> current)
    : file_(path), current_(std::move(current)) {
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, [this] { Save(); });
}

void SettingsKeeper::SaveWaiting() {
    if (saveTimer_.isActive()) Save(false);
}

LoadedSettings SettingsKeeper::Load() {
    loaded_ = file_.Load();
    held_ = loaded_.HasProblems();
    return loaded_;
}

void SettingsKeeper::Reject(const QString& key) {
    loaded_.badValues << key;
    held_ = true;
}

QString SettingsKeeper::TakeProblem() {
    // The flag is exchanged only when there is a problem, so asking early does not use up the one
    // report a later Reject needs.
    if (!loaded_.HasProblems() || std::exchange(problemTaken_, true)) return {};
    QString what;
    if (loaded_.unreadable)
        what = QStringLiteral("%1: %2").arg(file_.Path(), *loaded_.unreadable);
    else if (loaded_.damaged)
        what = tr("%1: 설정 파일의 형식이 아닙니다").arg(file_.Path());
    else
        what = tr("%1: 알 수 없는 값: %2").arg(file_.Path(), loaded_.badValues.join(QLatin1String(", ")));
    return tr("설정 파일을 읽지 못해 기본값으로 시작합니다.\n%1\n설정을 바꾸기 전에는 이 파일을 덮어쓰지 않습니다.")
        .arg(what);
}

void SettingsKeeper::Changed() {
    held_ = false;
    // start restarts a running timer, so changes at 0 and 600 ms lead to one save at 1600 ms.
    saveTimer_.start();
}

void SettingsKeeper::Save() { Save(true); }

void SettingsKeeper::Save(bool reportFailure) {
    saveTimer_.stop();
    if (held_) return;
    try {
        file_.Save(current_());
    } catch (const std::exception& error) {
        // Once: the next change would only say it again.
        if (reportFailure && !std::exchange(failureReported_, true))
            emit saveFailed(tr("설정을 저장하지 못했습니다.\n%1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace kestrin
