/*
 * Turns a result file into paper output through one hidden web view. Load fetches the file, runs
 * PaperScript's constant together with the fixed layout script, and then calls back; MakePdf and
 * Print carry on from there with printToPdf or print. The work is asynchronous: both return true
 * once a job has started and deliver the outcome through done. As the jobs share the view, busy_
 * admits one at a time, from Load until just before done. Weak copies of alive_ stop callbacks
 * that arrive after destruction.
 */
#include "ResultPrinter.h"

#include "LightGround.h"
#include "Theme.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <vector>

namespace kestrin {

namespace {

// Makes each line of every <pre> a block of its own that a page break may
// not split, and lets long lines wrap onto the paper instead of being cut.
// A line's text keeps the colours of the elements it is in: they are copied
// around each piece, since one element can span several lines. A numbered
// line hangs: what wraps goes on in the code's column. The paper gets
// kestrinPaper's ground and colours, when it has them.
constexpr const char* kPageLayoutScript = R"(
(function () {
  const style = document.createElement('style');
  style.textContent =
    '@media print { * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }' +
    ' pre { white-space: pre-wrap !important; overflow-wrap: anywhere; overflow: visible !important; }' +
    ' .kestrin-line { display: block; break-inside: avoid; }' +
    (kestrinPaper.ground ? ' html, body, body * { background: ' + kestrinPaper.ground + ' !important; }' : '') +
    ' }';
  document.head.appendChild(style);
  const isNumber = (element) => element.classList.contains('kn-ln') || element.style.userSelect === 'none';
  for (const element of [document.body, ...document.body.querySelectorAll('*')]) {
    const colour = kestrinPaper.colours[getComputedStyle(element).color];
    if (colour) element.style.setProperty('color', colour, 'important');
  }
  for (const pre of document.querySelectorAll('pre')) {
    const number = Array.from(pre.querySelectorAll('span')).find(isNumber);
    const hang = number ? number.getBoundingClientRect().width + parseFloat(getComputedStyle(number).marginRight) : 0;
    const lines = [[]];
    const walk = (node, chain) => {
      for (const child of Array.from(node.childNodes)) {
        if (child.nodeType === Node.TEXT_NODE) {
          child.data.split('\n').forEach((part, i) => {
            if (i > 0) lines.push([]);
            if (part) lines[lines.length - 1].push({ chain, text: part });
          });
        } else if (child.nodeType === Node.ELEMENT_NODE) {
          walk(child, chain.concat([child]));
        }
      }
    };
    walk(pre, []);
    // The line break right after <pre> is the markup's, not a line.
    if (lines.length > 1 && lines[lines.length - 1].length === 0) lines.pop();
    const blocks = document.createDocumentFragment();
    for (const pieces of lines) {
      const block = document.createElement('span');
      block.className = 'kestrin-line';
      if (hang > 0 && pieces.length > 0 && pieces[0].chain.some(isNumber)) {
        block.style.paddingLeft = hang + 'px';
        block.style.textIndent = -hang + 'px';
      }
      for (const piece of pieces) {
        let outer = document.createTextNode(piece.text);
        for (let i = piece.chain.length - 1; i >= 0; --i) {
          const copy = piece.chain[i].cloneNode(false);
          copy.appendChild(outer);
          outer = copy;
        }
        block.appendChild(outer);
      }
      if (pieces.length === 0) block.appendChild(document.createElement('br'));
      blocks.appendChild(block);
    }
    pre.replaceChildren(blocks);
  }
  return true;
})();
)";

// The script's kestrinPaper: for a dark theme on light paper, a white ground
// and each of the theme's colours as it reads there; nothing otherwise.
QString PaperScript(const PaperColours& paper) {
    const Theme* theme = paper.theme;
    // The theme counts as dark when its text stands out less against white than its background
    // does, as white text on black would. The null test comes first because a job may have no
    // theme.
    const bool dark =
        theme != nullptr && ContrastRatio(theme->foreground, 0xFFFFFF) < ContrastRatio(theme->background, 0xFFFFFF);
    // The layout script reads both members of kestrinPaper whatever the theme, so the constant is
    // declared even when there is nothing to change.
    if (!dark || paper.themeGround) return QStringLiteral("const kestrinPaper = {ground: null, colours: {}};\n");
    QStringList colours;
    std::vector<Rgb> used = {theme->foreground, theme->lineNumber};
    for (int kind = 0; kind < kKindCount; ++kind) used.push_back(theme->StyleOf(kind).color);
    // Kinds that share a colour repeat its key, which a JavaScript object literal accepts.
    for (const Rgb colour : used) {
        if (colour == kKeepColor) continue;
        const Rgb onPaper = ColorForLightGround(*theme, colour);
        // The key has to match the text getComputedStyle gives, spaces included, since the script
        // looks colours up by it: 0x569CD6 becomes 'rgb(86, 156, 214)'. The value is padded with
        // zeros to six hexadecimal digits.
        colours << QStringLiteral("'rgb(%1, %2, %3)': '#%4'")
                       .arg((colour >> 16) & 0xFF)
                       .arg((colour >> 8) & 0xFF)
                       .arg(colour & 0xFF)
                       .arg(onPaper, 6, 16, QLatin1Char('0'));
    }
    return QStringLiteral("const kestrinPaper = {ground: '#FFFFFF', colours: {%1}};\n")
        .arg(colours.join(QStringLiteral(", ")));
}

}  // namespace

ResultPrinter::ResultPrinter(QWidget* viewParent) : view_(new QWebEngineView(viewParent)) {
    view_->setObjectName(QStringLiteral("printView"));
    view_->hide();
    view_->setAttribute(Qt::WA_DontShowOnScreen);
}

ResultPrinter::~ResultPrinter() {
    // Reset before the view goes: the web page may run pending callbacks while it is being
    // destroyed, and they must find the pointer expired.
    alive_.reset();
    // The view is also viewParent's child, so the printer has to be destroyed before that parent,
    // or the view would be deleted twice.
    delete view_;
}

QPageLayout ResultPrinter::DefaultPageLayout() {
    const QLocale::Country country = QLocale::system().territory();
    // Canada and Mexico measure in metric units yet use Letter, so they are named; a British
    // locale, imperial but not US, gets A4.
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ||
                        country == QLocale::Canada || country == QLocale::Mexico;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

void ResultPrinter::Load(const QUrl& result, const PaperColours& colours, const std::function<void(bool)>& laidOut) {
    busy_ = true;
    const QString script = PaperScript(colours) + QString::fromUtf8(kPageLayoutScript);
    connect(view_, &QWebEngineView::loadFinished, this,
            [this, laidOut, script, alive = std::weak_ptr<bool>(alive_)](bool ok) {
                if (alive.expired()) return;
                // One handler serves one job: left connected, it would run again at the next job's
                // load and call this job's laidOut once more.
                QObject::disconnect(view_, &QWebEngineView::loadFinished, this, nullptr);
                if (!ok) {
                    // Cleared before the callback, so that done may start another job at once.
                    busy_ = false;
                    laidOut(false);
                    return;
                }
                // Going on from the script's callback makes the output wait until the lines have
                // been rebuilt as blocks.
                view_->page()->runJavaScript(script, [laidOut, alive](const QVariant&) {
                    if (!alive.expired()) laidOut(true);
                });
            });
    view_->load(result);
}

bool ResultPrinter::MakePdf(const QUrl& result, const PaperColours& colours,
                            const std::function<void(const QByteArray&)>& done) {
    if (busy_) return false;
    // Load calls this only while the printer is alive, so this can be used here without a check of
    // its own.
    Load(result, colours, [this, done](bool ok) {
        if (!ok) return done({});
        view_->page()->printToPdf(
            [this, done, alive = std::weak_ptr<bool>(alive_)](const QByteArray& pdf) {
                if (alive.expired()) return;
                busy_ = false;
                done(pdf);
            },
            DefaultPageLayout());
    });
    return true;
}

bool ResultPrinter::Print(const QUrl& result, const PaperColours& colours, QPrinter& printer,
                          const std::function<void(bool)>& done) {
    if (busy_) return false;
    // The printer is held by reference through loading, layout and printing, which go on after
    // Print has returned, so the caller must keep it alive until done is called.
    Load(result, colours, [this, &printer, done](bool ok) {
        if (!ok) return done(false);
        // Connected before print starts, so the signal cannot be missed, and disconnected when it
        // comes, so a later job does not call this done again.
        connect(view_, &QWebEngineView::printFinished, this, [this, done](bool printed) {
            QObject::disconnect(view_, &QWebEngineView::printFinished, this, nullptr);
            busy_ = false;
            done(printed);
        });
        view_->print(&printer);
    });
    return true;
}

}  // namespace kestrin
