// A desktop shell that records instead of acting: no modal box or file
// dialog to block the test, no browser started. The file dialogs answer
// with what the test put in openAnswer and saveAnswer.
#pragma once

#include "DesktopShell.h"

#include <QList>

namespace kestrin::test {

struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

struct FileQuestion {
    QString caption;
    QString start;  // the folder, or the suggested file
    QString filter;
};

class RecordingShell : public DesktopShell {
public:
    void ShowMessage(QWidget*, const QString& caption, const QString& text, QMessageBox::Icon icon) override {
        messages.append({caption, text, icon});
    }
    QString AskOpenFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter) override {
        openQuestions.append({caption, folder, filter});
        return openAnswer;
    }
    QString AskSaveFileName(QWidget*, const QString& caption, const QString& suggested,
                            const QString& filter) override {
        saveQuestions.append({caption, suggested, filter});
        return saveAnswer;
    }
    bool OpenInBrowser(const QUrl& url) override {
        openedUrls.append(url);
        return true;
    }

    QList<Message> messages;
    QList<QUrl> openedUrls;
    QList<FileQuestion> openQuestions;
    QList<FileQuestion> saveQuestions;
    QString openAnswer;  // empty: the user cancels
    QString saveAnswer;
};

}  // namespace kestrin::test
