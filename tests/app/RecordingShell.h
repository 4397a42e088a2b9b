// A desktop shell that records instead of acting: no modal box or file
// dialog to block the test, no browser started. The file dialogs answer
// with what the test put in openAnswer and saveAnswer, the print dialog
// with printAnswer.
#pragma once

#include "DesktopShell.h"

#include <QList>
#include <QPrinter>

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
    // The print dialog's answer: a PDF file named printAnswer, as a printer
    // that prints to a file would write it.
    bool AskPrinter(QWidget*, QPrinter& printer) override {
        ++printQuestions;
        if (printAnswer.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printAnswer);
        return true;
    }

    QList<Message> messages;
    QList<QUrl> openedUrls;
    QList<FileQuestion> openQuestions;
    QList<FileQuestion> saveQuestions;
    QString openAnswer;  // empty: the user cancels
    QString saveAnswer;
    int printQuestions = 0;
    QString printAnswer;  // empty: the user cancels
};

}  // namespace kestrin::test
