#include "ResultPrinter.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace kestrin {

namespace {

// Makes each line of every <pre> a block of its own that a page break may
// not split, and lets long lines wrap onto the paper instead of being cut.
// A line's text keeps the colours of the elements it is in: they are copied
// around each piece, since one element can span several lines.
constexpr const char* kPageLayoutScript = R"(
(function () {
  const style = document.createElement('style');
  style.textContent =
    '@media print { * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }' +
    ' pre { white-space: pre-wrap !important; overflow-wrap: anywhere; overflow: visible !important; }' +
    ' .kestrin-line { display: block; break-inside: avoid; } }';
  document.head.appendChild(style);
  for (const pre of document.querySelectorAll('pre')) {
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

}  // namespace

ResultPrinter::ResultPrinter(QWidget* viewParent) : view_(new QWebEngineView(viewParent)) {
    view_->setObjectName(QStringLiteral("printView"));
    view_->hide();
    view_->setAttribute(Qt::WA_DontShowOnScreen);
}

ResultPrinter::~ResultPrinter() {
    alive_.reset();
    delete view_;
}

QPageLayout ResultPrinter::DefaultPageLayout() {
    const QLocale::Country country = QLocale::system().territory();
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ||
                        country == QLocale::Canada || country == QLocale::Mexico;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

void ResultPrinter::Load(const QUrl& result, std::function<void(bool)> laidOut) {
    busy_ = true;
    connect(view_, &QWebEngineView::loadFinished, this, [this, laidOut, alive = std::weak_ptr<bool>(alive_)](bool ok) {
        if (alive.expired()) return;
        QObject::disconnect(view_, &QWebEngineView::loadFinished, this, nullptr);
        if (!ok) {
            busy_ = false;
            laidOut(false);
            return;
        }
        view_->page()->runJavaScript(QString::fromUtf8(kPageLayoutScript), [laidOut, alive](const QVariant&) {
            if (!alive.expired()) laidOut(true);
        });
    });
    view_->load(result);
}

bool ResultPrinter::MakePdf(const QUrl& result, std::function<void(const QByteArray&)> done) {
    if (busy_) return false;
    Load(result, [this, done](bool ok) {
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

bool ResultPrinter::Print(const QUrl& result, QPrinter& printer, std::function<void(bool)> done) {
    if (busy_) return false;
    Load(result, [this, &printer, done](bool ok) {
        if (!ok) return done(false);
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
