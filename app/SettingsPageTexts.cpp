// The settings page's texts, in the language in use: captions, and what
// assistive technology says each control is called and does.
#include "SettingsPage.h"

#include "DesignedComponents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <iterator>

namespace kestrin {

namespace {

// The formats whose documents the header and footer wrap, by name.
QString HeaderFooterFormatList() {
    // Built from Formats() on each call, so a format whose headerFooter is set joins the notes and
    // descriptions with no edit here.
    QStringList names;
    for (const FormatInfo& format : Formats())
        if (format.headerFooter) names << FromView(format.name);
    return names.join(QLatin1String(", "));
}

// A control called by the label that captions it.
void DescribeByLabel(QLabel* label, QWidget* control, const QString& description) {
    // The label's text is copied as it is now, so the label must have its caption in the new
    // language before this call.
    label->setBuddy(control);
    Describe(control, label->text(), description);
}

}  // namespace

// The Korean texts are the source texts, exactly as designed.
void SettingsPage::RetranslateUi() {
    // Captions come first and descriptions last: the Describe calls below read the captions back
    // from the labels, check boxes and button, and would otherwise keep the names of the previous
    // language.
    headerLabel_->setText(tr("HTML 변환시 HEADER 설정"));
    footerLabel_->setText(tr("HTML 변환시 TAIL 설정"));
    const QString wrapped = HeaderFooterFormatList();
    const QString unused =
        tr("이 형식은 HEADER와 TAIL 설정을 쓰지 않습니다. 이 설정은 %1 형식에 쓰입니다.").arg(wrapped);
    headerNote_->setText(unused);
    footerNote_->setText(unused);
    formatLabel_->setText(tr("형식"));
    themeLabel_->setText(tr("테마"));
    lexerLabel_->setText(tr("분석기"));
    tabWidthLabel_->setText(tr("탭 간격"));
    fontSizeLabel_->setText(tr("글자 크기"));
    // The leading space is part of the suffix: a value of 10 shows as "10 pt".
    fontSizeBox_->setSuffix(tr(" pt"));
    lineNumbersBox_->setText(tr("줄 번호"));
    convertWhileTypingBox_->setText(tr("입력하면서 변환"));
    languageLabel_->setText(tr("언어"));
    restoreDefaultsButton_->setText(tr("기본값으로 되돌리기"));
    copyThemeLabel_->setText(tr("복사할 때 테마"));
    // Only item 0 is worded here; the other items keep the texts they have. Renaming it in place
    // leaves the user's choice as it is.
    copyThemeBox_->setItemText(0, tr("결과와 같게"));
    printThemeGroundBox_->setText(tr("인쇄할 때 테마의 배경색 그대로"));
    selectedLinesLabel_->setText(tr("선택한 줄"));
    // QT_TR_NOOP marks the literals for translation, since tr() below gets them through a
    // variable. Their order must match the items of selectedLinesBox_.
    const char* const selectedLinesTexts[] = {QT_TR_NOOP("그대로 두기"), QT_TR_NOOP("표시하기"),
                                              QT_TR_NOOP("그 줄만 변환하기")};
    // The smaller count limits the loop: a box with two items takes the first two texts, and one
    // with five keeps its last two as they are.
    const int named = std::min(selectedLinesBox_->count(), static_cast<int>(std::size(selectedLinesTexts)));
    for (int i = 0; i < named; ++i) selectedLinesBox_->setItemText(i, tr(selectedLinesTexts[i]));
    readDiffsBox_->setText(tr("diff는 diff로 보이기"));
    clangOptionsLabel_->setText(tr("clang 옵션"));
    clangOptionsEdit_->setPlaceholderText(tr("예: -DNDEBUG -I include"));

    // The format list goes in after tr(), so a translation can put %1 wherever its grammar needs
    // it.
    DescribeByLabel(headerLabel_, headerEditor_, tr("%1 형식의 변환 결과에서 코드 앞에 오는 HTML입니다").arg(wrapped));
    DescribeByLabel(footerLabel_, footerEditor_, tr("%1 형식의 변환 결과에서 코드 뒤에 오는 HTML입니다").arg(wrapped));
    DescribeByLabel(formatLabel_, formatBox_, tr("변환 결과의 HTML 형식을 고릅니다"));
    // A check box or button carries its own caption, so it needs no buddy label and its own text
    // serves as the name.
    Describe(lineNumbersBox_, lineNumbersBox_->text(), tr("줄 번호가 있는 형식에서 코드의 줄마다 번호를 붙입니다"));
    DescribeByLabel(themeLabel_, themeBox_, tr("변환 결과의 색 테마를 고릅니다"));
    DescribeByLabel(lexerLabel_, lexerBox_, tr("소스를 토큰으로 나누는 분석기를 고릅니다"));
    DescribeByLabel(tabWidthLabel_, tabWidthBox_, tr("탭을 몇 칸마다 있는 위치까지 넓힐지 정합니다"));
    DescribeByLabel(fontSizeLabel_, fontSizeBox_, tr("결과창과 복사한 결과에서 코드의 글자 크기를 포인트로 정합니다"));
    DescribeByLabel(copyThemeLabel_, copyThemeBox_, tr("클립보드로 내보낼 때 쓰는 색 테마를 고릅니다"));
    Describe(printThemeGroundBox_, printThemeGroundBox_->text(),
             tr("어두운 테마도 종이에 배경색을 그대로 찍습니다. 끄면 밝은 종이에 읽기 좋은 색으로 찍습니다"));
    DescribeByLabel(
        selectedLinesLabel_, selectedLinesBox_,
        tr("변환할 때 소스에서 선택한 줄을 표시하거나, 그 줄만 전체 소스에서와 같은 색과 번호로 변환합니다"));
    Describe(readDiffsBox_, readDiffsBox_->text(),
             tr("통합 diff(git diff, diff -u)로 보이는 소스는 양쪽 코드를 제 색으로, 더하고 뺀 줄을 띠로 보입니다"));
    DescribeByLabel(clangOptionsLabel_, clangOptionsEdit_,
                    tr("clang을 묻는 분석기가 빌드의 옵션에 더해 clang에 주는 컴파일 옵션입니다"));
    Describe(convertWhileTypingBox_, convertWhileTypingBox_->text(), tr("소스를 고치면 잠시 뒤 저절로 변환합니다"));
    DescribeByLabel(languageLabel_, languageBox_, tr("창의 언어를 고릅니다. 바로 바뀝니다"));
    Describe(restoreDefaultsButton_, restoreDefaultsButton_->text(),
             tr("언어를 뺀 모든 설정을 처음 값으로 되돌립니다"));
    // Laid out with its texts now, not when the page is first shown.
    moreChoices_->invalidate();
    // The layout must already belong to a widget, whose rectangle it fills. Without the
    // invalidate() before it, an unchanged rectangle could pass as already laid out, and the sizes
    // of the old texts would stay.
    moreChoices_->setGeometry(moreChoices_->parentWidget()->rect());
}

}  // namespace kestrin
