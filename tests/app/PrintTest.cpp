// The result on paper: Save as PDF and Print lay out the result as the
// preview shows it, in its theme and with its line numbers, a page breaking
// between lines and never inside one. The PDFs are read back with poppler's
// pdftotext and pdftoppm, as a reader would see them.
//
// KESTRIN_KEEP_PDF=DIR keeps the PDF of the long file and its first and last
// page as PNG in DIR.
#include "LightGround.h"
#include "Theme.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <climits>

using namespace kestrin;
using namespace kestrin::test;

namespace {

constexpr int kLines = 1000;
constexpr int kWait = 120000;  // the layout of a thousand lines, on a busy machine
const QString kLastLine = QStringLiteral("const char* last = \"the last line, %1\";").arg(kLines);

// A thousand lines of code of every kind, some long enough to wrap on the
// paper, and the only string literal on the last line.
QString LongSource() {
    QStringList lines;
    for (int i = 1; i < kLines; ++i) {
        if (i % 10 == 0)
            lines << QStringLiteral("/* block %1: the sum of the terms below */").arg(i);
        else if (i % 10 == 1)
            lines << QStringLiteral("#define TERM_%1 (%1 * 2)").arg(i);
        else if (i % 9 == 0)
            lines << QStringLiteral("    total += ") +
                         QStringList(40, QStringLiteral("values[%1]").arg(i)).join(QStringLiteral(" + ")) +
                         QLatin1Char(';');
        else
            lines << QStringLiteral("    total += values[%1] * 0x%2; // step %1").arg(i).arg(i, 0, 16);
    }
    lines << kLastLine;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWait) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return process.readAllStandardOutput();
}

// The text of each page, as pdftotext lays it out.
QStringList PageTexts(const QString& pdf) {
    QStringList pages =
        QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QImage PagePicture(const QString& pdf, int page, const QString& prefix) {
    const QString number = QString::number(page);
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"), QStringLiteral("72"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The pixels within a small distance of colour (the edges of letters are blended).
int PixelsOf(const QImage& picture, Rgb colour) {
    const QColor wanted = QColor::fromRgb(static_cast<QRgb>(colour));
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - wanted.red()) + std::abs(pixel.green() - wanted.green()) +
                    std::abs(pixel.blue() - wanted.blue()) <=
                24)
                ++count;
        }
    return count;
}

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    // The long file in the dark theme with line numbers: every line on
    // paper once, whole, in order; what wraps goes on in the code's column,
    // not under the numbers; the paper stays light, and the last line's
    // string is in its colour as darkened to read there.
    void pdfHoldsEveryLineWholeInItsColours() {
        const Theme& dark = *FindTheme("dark");
        for (const Rgb other : {dark.background, dark.foreground, dark.lineNumber, dark.keyword.color,
                                dark.number.color, dark.preprocessor.color, dark.comment.color})
            QVERIFY(other != dark.string.color);  // else the colour could not tell the last line

        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxFormat, QStringLiteral("inline"));
        ChooseByName(*ui.cbxTheme, QStringLiteral("dark"));
        ui.chkLineNumbers->setChecked(true);
        fixture.Convert(LongSource());
        const QString pdf = fixture.ScratchPath(QStringLiteral("long.pdf"));
        fixture.Shell().saveAnswer = pdf;
        FindComponent<QPushButton>(fixture.Window(), "btnSavePdf")->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), kWait);
        QVERIFY2(fixture.Shell().messages.isEmpty(), qPrintable(fixture.Shell().messages.value(0).text));
        QCOMPARE(fixture.Shell().saveQuestions.size(), 1);
        QVERIFY(fixture.Shell().saveQuestions[0].start.endsWith(QLatin1String(".pdf")));

        // Each source line starts with its number; a piece of a wrapped line
        // has none, so no page may start with one.
        const QStringList pages = PageTexts(pdf);
        QVERIFY2(pages.size() > 10, qPrintable(QString::number(pages.size())));
        static const QRegularExpression numbered(QStringLiteral("^(\\s*(\\d+) +)"));
        int expected = 1;
        qsizetype codeColumn = INT_MAX;  // where the least indented code starts
        QStringList pieces;              // the lines pieces of wrapped lines start
        for (qsizetype page = 0; page < pages.size(); ++page) {
            const QStringList lines = pages[page].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY(!lines.isEmpty());
            QVERIFY2(numbered.match(lines.first()).hasMatch(),
                     qPrintable(QStringLiteral("page %1 starts inside a line: %2").arg(page + 1).arg(lines.first())));
            for (const QString& line : lines) {
                if (const QRegularExpressionMatch match = numbered.match(line); match.hasMatch()) {
                    QCOMPARE(match.captured(2).toInt(), expected);
                    codeColumn = std::min(codeColumn, match.capturedLength(1));
                    ++expected;
                } else if (!line.trimmed().isEmpty()) {
                    pieces << line;
                }
            }
        }
        QCOMPARE(expected, kLines + 1);
        QVERIFY(pieces.size() > 50);
        for (const QString& piece : pieces) {
            const qsizetype indent =
                piece.size() - QString(piece).remove(QRegularExpression(QStringLiteral("^\\s+"))).size();
            QVERIFY2(
                indent >= codeColumn - 1,
                qPrintable(
                    QStringLiteral("starts in column %1, the code in %2: %3").arg(indent).arg(codeColumn).arg(piece)));
        }
        QVERIFY(pages.last().contains(QStringLiteral("\"the last line, %1\"").arg(kLines)));

        // The last page: light paper, and the last line's string in its colour for it.
        const QImage last = PagePicture(pdf, pages.size(), fixture.ScratchPath(QStringLiteral("last")));
        QVERIFY(!last.isNull());
        QVERIFY2(PixelsOf(last, 0xFFFFFF) > last.width() * last.height() / 2, "the paper is not light");
        QVERIFY2(PixelsOf(last, dark.background) < last.width(), "the page has the dark background");
        QVERIFY2(PixelsOf(last, ColorForLightGround(dark, dark.string.color)) > 20,
                 "the last line's string is not in its colour for light paper");

        if (const QString keep = qEnvironmentVariable("KESTRIN_KEEP_PDF"); !keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/print-1000-lines.pdf"));
            QFile::copy(pdf, keep + QStringLiteral("/print-1000-lines.pdf"));
            PagePicture(pdf, 1, keep + QStringLiteral("/print-1000-lines-first-page"));
            PagePicture(pdf, pages.size(), keep + QStringLiteral("/print-1000-lines-last-page"));
        }
    }

    // Asked for, the theme's own ground goes on paper, with its own colours.
    void themeGroundWhenAsked() {
        const Theme& dark = *FindTheme("dark");
        WindowFixture fixture;
        const WindowComponents& ui = fixture.Components();
        ChooseByName(*ui.cbxTheme, QStringLiteral("dark"));
        FindComponent<QCheckBox>(fixture.Window(), "chkPrintThemeGround")->setChecked(true);
        fixture.Convert(QStringLiteral("int first;\n") + kLastLine + QLatin1Char('\n'));
        const QString pdf = fixture.ScratchPath(QStringLiteral("dark.pdf"));
        fixture.Shell().saveAnswer = pdf;
        FindComponent<QPushButton>(fixture.Window(), "btnSavePdf")->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf) && QFileInfo(pdf).size() > 0, kWait);
        const QImage page = PagePicture(pdf, 1, fixture.ScratchPath(QStringLiteral("dark")));
        QVERIFY(!page.isNull());
        QVERIFY2(PixelsOf(page, dark.background) > page.width() * 20, "the page has no dark background");
        QVERIFY2(PixelsOf(page, dark.string.color) > 20, "the last line's string is not in its colour");
    }

    // Print hands the same pages to the printer the print dialog set up.
    void printGoesToTheChosenPrinter() {
        WindowFixture fixture;
        fixture.Convert(QStringLiteral("int first;\n") + kLastLine + QLatin1Char('\n'));
        auto* print = FindComponent<QPushButton>(fixture.Window(), "btnPrint");
        print->click();  // the dialog cancelled
        QCOMPARE(fixture.Shell().printQuestions, 1);

        const QString printed = fixture.ScratchPath(QStringLiteral("printed.pdf"));
        fixture.Shell().printAnswer = printed;
        print->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(printed) && QFileInfo(printed).size() > 0 && PageTexts(printed).size() == 1, kWait);
        // A printer gets the pages as pictures: the last line is there in its colour.
        const QImage page = PagePicture(printed, 1, fixture.ScratchPath(QStringLiteral("printed")));
        QVERIFY(!page.isNull());
        QVERIFY2(PixelsOf(page, DefaultTheme().string.color) > 20, "the last line's string is not on the printed page");
        QVERIFY2(fixture.Shell().messages.isEmpty(), qPrintable(fixture.Shell().messages.value(0).text));
    }

    // Without a result there is nothing to put on paper, and the user is told.
    void nothingToPrintBeforeAConversion_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("print") << QStringLiteral("btnPrint");
        QTest::newRow("PDF") << QStringLiteral("btnSavePdf");
    }

    void nothingToPrintBeforeAConversion() {
        QFETCH(QString, button);
        WindowFixture fixture;
        fixture.Shell().printAnswer = fixture.ScratchPath(QStringLiteral("never.pdf"));
        fixture.Shell().saveAnswer = fixture.Shell().printAnswer;
        FindComponent<QPushButton>(fixture.Window(), button.toLatin1().constData())->click();
        QCOMPARE(fixture.Shell().messages.size(), 1);
        QCOMPARE(fixture.Shell().messages[0].text, Ui("인쇄할 변환 결과가 없습니다. 먼저 변환을 하세요."));
        QCOMPARE(fixture.Shell().printQuestions + fixture.Shell().saveQuestions.size(), 0);
        QVERIFY(!QFile::exists(fixture.Shell().printAnswer));
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
