// Keeps the window's settings in their file: reads them at the start, saves
// them a moment after the last change and at the close, and says once what
// it could not read or write. A file it could not read is not written over
// until the user changes a setting.
#pragma once

#include "SettingsFile.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace kestrin {

class SettingsKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int kSaveDelayMs = 1000;

    // current gives the values to save. An empty path keeps nothing.
    SettingsKeeper(const QString& path, std::function<WindowSettings()> current);

    // What the file holds over the designed values; its problems are kept for Problem().
    LoadedSettings Load();
    // A value read from the file that its user could not take (key as in the file).
    void Reject(const QString& key);
    // What could not be read, for the user, once; empty afterwards and when all was read.
    QString TakeProblem();

    // A setting changed: saved after kSaveDelayMs.
    void Changed();
    // Saves now if anything is to be saved; a failure is reported through saveFailed.
    void Save();
    // Saves a change still waiting for its moment, for a window that goes
    // away: a failure then has nowhere to show.
    void SaveWaiting();

signals:
    // The first failure to save, in a sentence naming the file and the cause.
    void saveFailed(const QString& message);

private:
    void Save(bool reportFailure);

    SettingsFile file_;
    std::function<WindowSettings()> current_;
    QTimer saveTimer_;
    LoadedSettings loaded_;
    bool held_ = false;  // the file had problems and the user has changed nothing yet
    bool problemTaken_ = false;
    bool failureReported_ = false;
};

}  // namespace kestrin
