/*
 * The command bar: nine command buttons plus minimise and close, each wired either to a local
 * handler, to the list page or to a re-emitted signal. Each resize places the buttons, the command
 * row through CommandRect and the two corner buttons at the right edge. paintEvent stretches a
 * background bitmap over the whole bar, and it shows through the CBtnIcon buttons because they do
 * not erase. OnBnClickedTest hands control to the scan page and disables the bar until that page
 * enables it again.
 */
#include "app/shell/CBarBtns.h"

#include "app/measure/CChildTest.h"
#include "app/measure/CHidDevice.h"
#include "app/shell/CChildList.h"
#include "app/shell/CChildView.h"
#include "app/shell/CMainFrame.h"
#include "platform/base/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/OpenAddress.h"
#include "platform/ui/Resources.h"

#include <QPainter>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace {
// Eight pitches plus one button: 8 × 100 + 95 = 895.
constexpr int kRowWidth = 895;
constexpr int kButtonSize = 95;
constexpr int kButtonPitch = 100;
// Two 45-pixel corner buttons side by side.
constexpr int kCornerWidth = 90; // the minimise and close buttons
// Passed as the default when the Shell/WebPage setting is read.
const char* const kDefaultWebPage = "https://www.example.com/";
} // namespace

CBarBtns::CBarBtns(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    // Ids run 1000 to 1008, normal bitmaps 275 to 283, and hover and pressed bitmaps 284 to 292.
    for (int i = 0; i < kCommandCount; ++i) {
        auto* button = new CBtnIcon(this);
        ui::SetControlId(button, 1000 + i);
        button->m_nBmpNormal = 275 + i;
        button->m_nBmpHover = 284 + i;
        button->m_nBmpPressed = 284 + i;
        m_btnCommand[i] = button;
    }
    m_btnMinimize = new CBtnIcon(this);
    ui::SetControlId(m_btnMinimize, 1028);
    m_btnMinimize->m_nBmpNormal = 250;
    m_btnMinimize->m_nBmpHover = m_btnMinimize->m_nBmpPressed = 251;
    m_btnClose = new CBtnIcon(this);
    ui::SetControlId(m_btnClose, 1030);
    m_btnClose->m_nBmpNormal = 252;
    m_btnClose->m_nBmpHover = m_btnClose->m_nBmpPressed = 253;

    connect(m_btnCommand[0], &QPushButton::clicked, this, &CBarBtns::OnBnClickedHome);
    // The list command needs no state of the bar, so it calls the page function directly.
    connect(m_btnCommand[1], &QPushButton::clicked, this, [] { ShowListPage(); });
    connect(m_btnCommand[2], &QPushButton::clicked, this, &CBarBtns::OnBnClickedTest);
    // Commands 3 to 7 open dialogs owned elsewhere and are only passed on as signals.
    connect(m_btnCommand[3], &QPushButton::clicked, this, &CBarBtns::suggestClicked);
    connect(m_btnCommand[4], &QPushButton::clicked, this, &CBarBtns::pageSetClicked);
    connect(m_btnCommand[5], &QPushButton::clicked, this, &CBarBtns::settingClicked);
    connect(m_btnCommand[6], &QPushButton::clicked, this, &CBarBtns::backupClicked);
    connect(m_btnCommand[7], &QPushButton::clicked, this, &CBarBtns::restoreClicked);
    connect(m_btnCommand[8], &QPushButton::clicked, this, &CBarBtns::OnBnClickedWebsite);
    connect(m_btnMinimize, &QPushButton::clicked, this, &CBarBtns::OnBnClickedMinimize);
    connect(m_btnClose, &QPushButton::clicked, this, &CBarBtns::OnBnClickedClose);
}

QRect CBarBtns::CommandRect(int barWidth, int i)
{
    // The row is centred, but moved left where it would reach the minimise
    // button (a 1024-pixel screen); a narrow bar starts it at 0 and lets it
    // overflow to the right.
    const int x0 = std::max(0, std::min((barWidth - kRowWidth) / 2, barWidth - kCornerWidth - kRowWidth));
    // Buttons are 95 pixels square, 100 apart, one pixel below the top.
    return QRect(x0 + kButtonPitch * i, 1, kButtonSize, kButtonSize);
}

void CBarBtns::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap background = ui::LoadBitmap(143);
    // A bitmap that fails to load leaves the bar unpainted.
    if (!background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(rect(), background);
    }
}

void CBarBtns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    for (int i = 0; i < kCommandCount; ++i)
        m_btnCommand[i]->setGeometry(CommandRect(w, i));
    // Minimise sits at w − 90 and close at w − 45, both 45 × 29 at the top.
    m_btnMinimize->setGeometry(w - kCornerWidth, 0, 45, 29);
    m_btnClose->setGeometry(w - 45, 0, 45, 29);
}

void CBarBtns::OnBnClickedHome()
{
    // MainFrame may be null, and then nothing happens.
    if (CMainFrame* frame = MainFrame())
        frame->m_wndView.HideAllPages();
}

void CBarBtns::OnBnClickedTest()
{
    CMainFrame* frame = MainFrame();
    if (!frame)
        return;
    CChildView& view = frame->m_wndView;
    // The list page is shown first, so a refusal below appears over the list.
    ShowListPage();

    auto* tree = ui::FindControl<QTreeWidget>(&view.m_childList, CChildList::kTreeId);
    const QList<QTreeWidgetItem*> selected = tree ? tree->selectedItems() : QList<QTreeWidgetItem*>();
    QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    const int examerId = item ? CChildList::ItemData(item) : 0;
    // Only an examinee qualifies: a child item with a nonzero id. A group or an empty selection
    // shows message 61204.
    if (!item || !item->parent() || examerId == 0) {
        ui::MessageBoxById(61204);
        return;
    }
    // The device is probed before the page changes; on failure the list stays shown.
    if (!ProbeDevice()) {
        ui::MessageBoxById(61239);
        return;
    }

    // The scan page enables the bar again when it is left.
    setEnabled(false);
    view.m_childList.hide();
    view.m_childPara.hide();
    view.m_childReport.hide();
    // The examinee is set before the page becomes visible.
    view.m_childTest.SetExamer(examerId);
    view.m_childTest.show();
}

void CBarBtns::OnBnClickedWebsite()
{
    // A configured address replaces the default.
    const std::string address = base::ReadSetting("Shell/WebPage", kDefaultWebPage);
    ui::OpenAddress(QUrl(QString::fromStdString(address)));
}

void CBarBtns::OnBnClickedMinimize()
{
    if (CMainFrame* frame = MainFrame())
        frame->showMinimized();
}

void CBarBtns::OnBnClickedClose()
{
    // The frame asks before it closes.
    if (CMainFrame* frame = MainFrame())
        frame->close();
}
