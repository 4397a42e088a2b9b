// English through Qt's translation system: with English chosen, no Korean
// is left anywhere the user reads, messages and dialogs included, and the
// translation file has an English text for every source text.
#include "ClonePaths.h"
#include "ConvertWhileTyping.h"
#include "EditorText.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Counts a character as Korean when it lies in one of three blocks: ready-made syllables, single
// letters (jamo) or their compatibility forms. For example 한 is U+D55C, between AC00 and D7A3,
// while A at U+0041 is in none. The blocks all lie below U+10000, so one QChar decides.
bool IsHangul(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F);
}

// Every text the window shows in its widgets, with where it is shown.
QStringList ShownTexts(MainWindow& window) {
    const WindowComponents ui(window);
    QStringList texts = {QStringLiteral("title: ") + window.windowTitle()};
    // Tab titles belong to no label or button, so the loop over the child widgets would miss them.
    for (int page = 0; page < ui.PageControl1->count(); ++page)
        texts << QStringLiteral("tab: ") + ui.PageControl1->tabText(page);
    // The search goes down through all levels and takes hidden widgets too, so no page has to be
    // opened first.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const QString where = widget->objectName() + QStringLiteral(": ");
        if (const auto* label = qobject_cast<QLabel*>(widget)) texts << where + label->text();
        if (const auto* button = qobject_cast<QAbstractButton*>(widget)) texts << where + button->text();
        if (const auto* editor = qobject_cast<QPlainTextEdit*>(widget); editor != nullptr && editor->isReadOnly())
            texts << where + EditorText(*editor);
        if (const auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box != ui.cbxLanguage)
            for (int item = 0; item < box->count(); ++item) texts << where + box->itemText(item);
        if (!widget->toolTip().isEmpty()) texts << where + widget->toolTip();
    }
    // The language list names each language in itself.
    for (int item = 0; item < ui.cbxLanguage->count(); ++item)
        if (ui.cbxLanguage->itemData(item).toString() == QLatin1String("en"))
            texts << QStringLiteral("cbxLanguage: ") + ui.cbxLanguage->itemText(item);
    return texts;
}

QStringList MessageTexts(const RecordingShell& shell) {
    QStringList texts;
    for (const Message& message : shell.messages) texts << message.caption << message.text;
    for (const FileQuestion& question : shell.openQuestions + shell.saveQuestions)
        texts << question.caption << question.filter;
    return texts;
}

// The texts with Korean in them.
QStringList Korean(const QStringList& texts) {
    // One Hangul character is enough to keep a text, and the whole text is kept so that a failed
    // check can print where it was found.
    QStringList korean;
    for (const QString& text : texts)
        if (std::any_of(text.begin(), text.end(), IsHangul)) korean << text;
    return korean;
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void englishLeavesNoKoreanOnScreen() {
        WindowFixture fixture({}, {}, Language::English);
        MainWindow& window = fixture.Window();
        const WindowComponents& ui = fixture.Components();
        // The clipboard is shared beyond this test, so text left in it could change what the
        // clipboard button does below.
        QApplication::clipboard()->clear();
        ui.lblHeaderNote->show();

        // Every message the window can give without a failing disk.
        QTest::mouseClick(ui.btnOpenWithExplorer, Qt::LeftButton);
        QTest::mouseClick(ui.btnSaveResult, Qt::LeftButton);
        QTest::mouseClick(ui.btnClipboardConvert, Qt::LeftButton);
        QTest::mouseClick(ui.btnOpenSource, Qt::LeftButton);
        fixture.Convert(QStringLiteral("int a;"));
        QTest::mouseClick(ui.btnSaveResult, Qt::LeftButton);
        ui.chkConvertWhileTyping->setChecked(true);
        // One character over the limit, set with the checkbox already on so that the window sees
        // the change while converting as one types.
        ui.redtSource->setPlainText(QStringLiteral("x").repeated(ConvertWhileTyping::kSourceLimit + 1));
        // These counts prove that the messages and questions really came up; without them the
        // search for Korean could pass on texts never shown.
        QCOMPARE(fixture.Shell().messages.size(), 3);
        QCOMPARE(fixture.Shell().openQuestions.size(), 1);
        QCOMPARE(fixture.Shell().saveQuestions.size(), 1);

        const QStringList texts = ShownTexts(window) + MessageTexts(fixture.Shell());
        QVERIFY(texts.size() > 50);
        QVERIFY2(Korean(texts).isEmpty(), qPrintable(Korean(texts).join(QLatin1Char('\n'))));
    }

    // The messages about the settings file, in English.
    void settingsMessagesAreEnglish() {
        const QTemporaryDir config;
        // A plain file takes the folder's name, so nothing below it can be created, whatever
        // rights the test runs with.
        WriteBytes(config.filePath(QStringLiteral("kestrin")), "a file where the folder should be");
        const QString unwritable = config.filePath(QStringLiteral("kestrin/kestrin.conf"));
        const QString damaged = config.filePath(QStringLiteral("damaged.conf"));
        WriteBytes(damaged, "[conversion\n\x01\xFF");
        const QString odd = config.filePath(QStringLiteral("odd.conf"));
        WriteBytes(odd, "[conversion]\nformat=nonsense\n");
        QStringList texts;

        for (const QString& path : {unwritable, damaged, odd}) {
            WindowFixture fixture({}, path, Language::English);
            // Changes a setting so that closing has something to save; the texts are read after
            // Close to include a failed save.
            fixture.Components().chkLineNumbers->toggle();
            fixture.Close();
            texts << MessageTexts(fixture.Shell());
        }

        // Three starts and one failed save make 4 messages, each with a caption and a text, hence
        // 8 strings.
        QCOMPARE(texts.size(), 2 * 4);  // a message at each start, and one that it cannot save
        QVERIFY2(Korean(texts).isEmpty(), qPrintable(Korean(texts).join(QLatin1Char('\n'))));
    }

    // Every source text has a finished English translation with the same
    // placeholders, so no Korean can show even where no test looks.
    void theTranslationFileIsComplete() {
        QFile file(QString::fromUtf8(kestrin::test_paths::kTsFile));
        QVERIFY2(file.open(QIODevice::ReadOnly), kestrin::test_paths::kTsFile);
        QXmlStreamReader xml(&file);
        int messages = 0;
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            // Kept for the translation element that follows in the same message. Reading the text
            // moves xml to the closing tag, still named source, so the next check goes on to the
            // next element.
            if (xml.name() == QLatin1String("source")) source = xml.readElementText();
            if (xml.name() != QLatin1String("translation")) continue;
            ++messages;
            // Attributes must be read before readElementText, which moves past the opening tag
            // that holds them.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            // Qt marks a translation as unfinished, vanished or obsolete in type; a finished one
            // has no such attribute.
            QVERIFY2(type.isEmpty(), qPrintable(type + QStringLiteral(": ") + source));
            QVERIFY2(!translation.isEmpty() && Korean({translation}).isEmpty(), qPrintable(source));
            // Finds a percent sign with one digit, so a source with %1 and %2 needs both in its
            // translation.
            static const QRegularExpression placeholder(QStringLiteral("%\\d"));
            for (const QRegularExpressionMatch& match : placeholder.globalMatch(source))
                QVERIFY2(translation.contains(match.captured()), qPrintable(source));
        }
        // atEnd is also true after a parse error, so a broken file would otherwise end the loop
        // quietly.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages >= 40);
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
