/*
 * Owns the four pages as children, lays each over the whole view and paints the home picture
 * beneath them. The constructor hides every page and wires the requests that come from the list
 * page and its record page. A finished report hides the list, then loads and shows the report
 * page. A comparison hides the list and hands both measurement IDs to the comparison page. A mail
 * request opens a modal attachment dialog. ShowListPage reaches this view through the main frame
 * to go back to the list page.
 */
#include "app/shell/CChildView.h"

#include "app/reports/GetAttach.h"
#include "app/shell/CMainFrame.h"
#include "platform/ui/Resources.h"

#include <QPainter>

CChildView::CChildView(QWidget* parent)
    : QWidget(parent), m_childList(this), m_childReport(this), m_childPara(this), m_childTest(this)
{
    // All four pages start hidden: the home screen.
    HideAllPages();

    // The record page's buttons lead to the report and comparison pages and to the mail hand-off.
    connect(&m_childList, &CChildList::reportReady, this, [this](int measId) {
        m_childList.hide();
        m_childReport.LoadReports(measId);
        m_childReport.show();
        m_childReport.update();
    });
    connect(&m_childList.m_tabPage1, &CTabPage1::compareRequested, this, [this](int newer, int older) {
        m_childList.hide();
        m_childPara.Compare(newer, older);
    });
    connect(&m_childList.m_tabPage1, &CTabPage1::mailRequested, this, [this](int measId) {
        // The measurement ID must be set before exec, which returns only once the dialog has
        // closed.
        GetAttach mail(window());
        mail.m_nMeasID = measId;
        mail.exec();
    });
}

void CChildView::HideAllPages()
{
    m_childList.hide();
    m_childReport.hide();
    m_childPara.hide();
    m_childTest.hide();
}

QWidget* CChildView::VisiblePage()
{
    for (QWidget* page : {static_cast<QWidget*>(&m_childList), static_cast<QWidget*>(&m_childReport),
                          static_cast<QWidget*>(&m_childPara), static_cast<QWidget*>(&m_childTest)}) {
        // isVisibleTo(this) still finds the shown page while the view itself is hidden. Pages are
        // checked as list, report, comparison, scan, and the first visible one wins.
        if (page->isVisibleTo(this))
            return page;
    }
    return nullptr;
}

void CChildView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap home = ui::LoadBitmap(117);
    if (home.isNull())
        painter.fillRect(rect(), palette().base());
    else
        painter.drawPixmap(rect(), home);
}

void CChildView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every page gets the full client rectangle, so whichever one is shown covers the home picture
    // completely.
    const QRect area(0, 0, width(), height());
    m_childList.setGeometry(area);
    m_childReport.setGeometry(area);
    m_childPara.setGeometry(area);
    m_childTest.setGeometry(area);
}

void ShowListPage()
{
    CMainFrame* frame = MainFrame();
    // Without a main frame nothing changes.
    if (!frame)
        return;
    CChildView& view = frame->m_wndView;
    view.m_childPara.hide();
    view.m_childReport.hide();
    view.m_childTest.hide();
    view.m_childList.show();
}
