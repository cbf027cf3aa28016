#pragma once
#include "app/shell/CBarBtns.h"
#include "app/shell/CChildView.h"
#include "app/shell/CStusBar.h"

#include <QWidget>

// The main window: a borderless frame over the work area with the command bar
// on top, the client view with the pages and the status strip at the bottom.
// Building it makes it the application's main window.
class CMainFrame : public QWidget {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // (0, 0), the full screen width, down to the bottom of the work area.
    static QRect FrameGeometry();

    // Shows the frame again when minimised and brings it, with the dialog
    // open over it, to the front. Nothing before the frame is first shown.
    void BringForward();

    CStusBar m_wndStusBar;
    CChildView m_wndView;
    CBarBtns m_wndBarBtns;

protected:
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

// The application's main window; null when there is none.
CMainFrame* MainFrame();
