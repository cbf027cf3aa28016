/*
 * Lays out and drives the comparison page: two browsers stacked one above the other, each with a
 * date picture and labels to its left, and a framed column of print, save and back buttons on the
 * right. Compare writes each side's file through ShowMeasurement, then points that side's browser
 * at the file or clears it. Print and save act on both browsers in turn. resizeEvent places every
 * child from the current size.
 */
#include "app/reports/CChildPara.h"

#include "app/reports/CChildReport.h"
#include "app/reports/ComparisonPage.h"
#include "app/shell/CBtnIcon.h"
#include "app/shell/CChildView.h"
#include "platform/base/NumberFormat.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Resources.h"

#include <QFrame>
#include <QLabel>

namespace {

constexpr int kDateBitmap = 220;

// The text is read as UTF-8, and its colour is set through the label's palette.
QLabel* MakeLabel(QWidget* parent, int id, const char* text, const QColor& colour, const QFont& font)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    ui::SetControlId(label, id);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setFont(font);
    // Drawn straight onto the picture behind it.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

// The same date bitmap each time, scaled to whatever size resizeEvent gives the label.
QLabel* MakePicture(QWidget* parent, int id)
{
    auto* picture = new QLabel(parent);
    ui::SetControlId(picture, id);
    picture->setScaledContents(true);
    picture->setPixmap(ui::LoadBitmap(kDateBitmap));
    return picture;
}

} // namespace

CChildPara::CChildPara(QWidget* parent)
    : QWidget(parent)
    , m_browser1(this)
    , m_browser2(this)
{
    setAutoFillBackground(true);
    setFont(ui::DialogFont());
    ui::SetControlId(&m_browser1, 1127);
    ui::SetControlId(&m_browser2, 1128);

    m_frame = new QFrame(this);
    ui::SetControlId(m_frame, 1154);
    m_frame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    m_picture1 = MakePicture(this, 1160);
    m_picture2 = MakePicture(this, 1161);
    m_font = ui::FontWithHeight(font(), 16, 700);
    m_fontDate = ui::FontWithHeight(font(), 13, 700);
    m_fontButton = ui::FontWithHeight(font(), 13, 400);
    // The date labels keep their initial text until ShowMeasurement replaces it.
    m_caption1 = MakeLabel(this, 1162, "測定日時:", Qt::white, m_font);
    m_caption2 = MakeLabel(this, 1163, "測定日時:", Qt::white, m_font);
    m_date1 = MakeLabel(this, 1164, "2017-04-25 12:20", QColor(255, 0, 0), m_fontDate);
    m_date2 = MakeLabel(this, 1165, "2017-04-25 12:20", QColor(255, 0, 0), m_fontDate);

    // Entry i of buttons fills *targets[i], so the two arrays must stay in the same order.
    const struct {
        int id;
        const char* caption;
        int icon;
    } buttons[3] = {{kPrintId, "印刷(&P)", 221}, {kSaveId, "保存(&S)", 222}, {kBackId, "戻る(&R)", 223}};
    CBtnIcon** targets[3] = {&m_btnPrint, &m_btnSave, &m_btnBack};
    for (int i = 0; i < 3; ++i) {
        auto* button = new CBtnIcon(this);
        ui::SetControlId(button, buttons[i].id);
        button->setText(QString::fromUtf8(buttons[i].caption));
        button->m_hIcon = ui::LoadIcon(buttons[i].icon);
        button->m_nBmpNormal = 224;
        button->m_nBmpHover = 225;
        button->m_nBmpPressed = 226;
        button->m_nBmpDisabled = 0;
        button->m_nIconMode = 1;
        button->setFont(m_fontButton);
        *targets[i] = button;
    }
    connect(m_btnPrint, &QPushButton::clicked, this, &CChildPara::OnBnClickedPrint);
    connect(m_btnSave, &QPushButton::clicked, this, &CChildPara::OnBnClickedSave);
    // Back has no member handler; it calls ShowListPage directly.
    connect(m_btnBack, &QPushButton::clicked, this, [] { ShowListPage(); });
}

int CChildPara::ShowMeasurement(int measId, int side)
{
    std::optional<std::string> date;
    const int result = WriteComparisonFile(measId, side, m_header, date);
    // A side whose date was not read shows none, not the date of an earlier comparison.
    (side == 1 ? m_date1 : m_date2)->setText(date ? QString::fromStdString(*date) : QString());
    return result;
}

void CChildPara::Compare(int measId1, int measId2)
{
    CExplorer* browsers[2] = {&m_browser1, &m_browser2};
    const int ids[2] = {measId1, measId2};
    for (int side = 1; side <= 2; ++side) {
        CExplorer& browser = *browsers[side - 1];
        // A nonzero result means the file was written, so the browser loads it; otherwise the
        // browser's previous page is cleared.
        if (ShowMeasurement(ids[side - 1], side))
            browser.Navigate(CChildReport::PageUrl("Temp/Contrast0" + base::FormatInt(side) + ".htm"));
        else
            browser.Browser().clear();
    }
    show();
    update();
}

void CChildPara::OnBnClickedPrint()
{
    // Two print dialogs, the upper side first.
    m_browser1.ExecWB(CExplorer::OLECMDID_PRINT, CExplorer::OLECMDEXECOPT_PROMPTUSER);
    m_browser2.ExecWB(CExplorer::OLECMDID_PRINT, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CChildPara::OnBnClickedSave()
{
    // As with print, each browser gets its own prompt, the upper one first.
    m_browser1.ExecWB(CExplorer::OLECMDID_SAVEAS, CExplorer::OLECMDEXECOPT_PROMPTUSER);
    m_browser2.ExecWB(CExplorer::OLECMDID_SAVEAS, CExplorer::OLECMDEXECOPT_PROMPTUSER);
}

void CChildPara::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // The quarter and three-quarter lines of the height centre each side's picture and labels
    // beside its browser. Example: a height of 602 gives q1 = 150, q3 = 450 and half = 299, so the
    // lower browser starts at 303.
    const int q1 = (cy - 2) / 4;
    const int q3 = 3 * (cy - 2) / 4;
    const int half = (cy - 4) / 2;
    m_picture1->setGeometry(10, q1 - 30, 129, 59);
    m_picture2->setGeometry(10, q3 - 30, 129, 59);
    m_caption1->setGeometry(20, q1 - 20, 100, 20);
    m_caption2->setGeometry(20, q3 - 20, 100, 20);
    m_date1->setGeometry(23, q1 + 3, 120, 20);
    m_date2->setGeometry(23, q3 + 3, 120, 20);
    // The browsers start 150 pixels in and stop 90 pixels short of the right edge, leaving room
    // for the button frame at cx - 84.
    m_browser1.setGeometry(150, 1, cx - 240, half);
    m_browser2.setGeometry(150, half + 4, cx - 240, half);
    m_frame->setGeometry(cx - 84, 10, 81, 276);
    m_btnPrint->setGeometry(cx - 76, 22, 65, 73);
    m_btnSave->setGeometry(cx - 76, 110, 65, 73);
    m_btnBack->setGeometry(cx - 76, 198, 65, 73);
}
