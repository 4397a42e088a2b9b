// The result on paper: printed through Qt's print dialog, or as a PDF. The
// result file is laid out for pages in a view of its own, never shown (the
// preview keeps what the user sees): long lines wrap, a wrapped line going on
// in the code's column rather than under the line numbers, and a page breaks
// between lines, never inside one. A dark theme goes on light paper, its
// colours darkened to read there, unless the user asks for its own ground.
#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QPrinter;
class QWebEngineView;
class QWidget;

namespace kestrin {

struct Theme;

// The colours the paper gets: the result's theme, and whether its own
// background goes on paper even when it is dark.
struct PaperColours {
    const Theme* theme = nullptr;  // none: as the result file has them
    bool themeGround = false;
};

class ResultPrinter : public QObject {
    Q_OBJECT

public:
    // The view that lays the result out is a hidden child of viewParent.
    explicit ResultPrinter(QWidget* viewParent);
    ~ResultPrinter() override;

    // A page of the paper size the locale uses (A4, or Letter where that is
    // the custom), portrait, with margins.
    static QPageLayout DefaultPageLayout();

    // The document at result as PDF bytes, handed to done (empty when it
    // could not be made). False, and nothing done, while a job is running.
    bool MakePdf(const QUrl& result, const PaperColours& colours, const std::function<void(const QByteArray&)>& done);
    // Prints the document at result on printer (set up by the print dialog);
    // done says whether it went well. False while a job is running.
    bool Print(const QUrl& result, const PaperColours& colours, QPrinter& printer,
               const std::function<void(bool)>& done);
    bool IsBusy() const { return busy_; }

private:
    // Loads result and lays it out for pages; laidOut(false) when it could not be loaded.
    void Load(const QUrl& result, const PaperColours& colours, const std::function<void(bool)>& laidOut);

    QWebEngineView* view_;
    bool busy_ = false;
    // Gone with the printer: a job's callbacks that come later do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrin
