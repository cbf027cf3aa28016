#pragma once
#include "app/measure/CChildTest.h"
#include "app/reports/CChildPara.h"
#include "app/reports/CChildReport.h"
#include "app/shell/CChildList.h"

#include <QWidget>

// The client view: the home picture and the four pages over it, at most one shown.
class CChildView : public QWidget {
    Q_OBJECT
public:
    explicit CChildView(QWidget* parent = nullptr);

    // No page shown: the home screen.
    void HideAllPages();
    // The page shown, or null on the home screen.
    QWidget* VisiblePage();

    CChildList m_childList;
    CChildReport m_childReport;
    CChildPara m_childPara;
    CChildTest m_childTest;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Hides the comparison, report and scan pages and shows the list page. Works
// through the main window, so the command bar and the pages' back buttons share it.
void ShowListPage();
