/*
 * Builds the main window and routes the command bar's buttons to their dialogs. The constructor
 * registers the frame in a file-level pointer that MainFrame() returns. It stacks the bar, the
 * view and the status strip in a layout without margins, where the view takes all spare height,
 * and sizes the frame from FrameGeometry. A successful restore sends the view back to its home
 * state, and closing the frame needs a confirming Yes.
 */
#include "app/shell/CMainFrame.h"

#include "app/reports/CDlgPageSet.h"
#include "app/reports/CDlgSuggest.h"
#include "app/shell/CDlgBackup.h"
#include "app/shell/CDlgRestore.h"
#include "app/shell/CDlgSetting.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"
#include "platform/web/ViewWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Set by the constructor. The destructor clears it only while it still points at that frame, so a
// newer frame stays registered.
CMainFrame* g_mainFrame = nullptr;
} // namespace

CMainFrame* MainFrame()
{
    return g_mainFrame;
}

CMainFrame::CMainFrame()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_wndStusBar(this), m_wndView(this), m_wndBarBtns(this)
{
    g_mainFrame = this;
    setWindowTitle(ui::LoadText(106));
    const QIcon icon = ui::LoadIcon(106);
    if (!icon.isNull())
        setWindowIcon(icon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&m_wndBarBtns);
    layout->addWidget(&m_wndView, 1);
    layout->addWidget(&m_wndStusBar);

    setFocusPolicy(Qt::StrongFocus);
    m_wndView.setFocusPolicy(Qt::StrongFocus);
    setGeometry(FrameGeometry());

    // The report and comparison pages show web views.
    web::MakeReadyForWebViews(this);

    // The bar's dialogs are local objects without a parent, run modally; their result is not used.
    connect(&m_wndBarBtns, &CBarBtns::suggestClicked, this, [] {
        CDlgSuggest dlg;
        dlg.exec();
    });
    connect(&m_wndBarBtns, &CBarBtns::pageSetClicked, this, [] {
        CDlgPageSet dlg;
        dlg.exec();
    });
    connect(&m_wndBarBtns, &CBarBtns::settingClicked, this, [] {
        CDlgSetting dlg;
        dlg.exec();
    });
    connect(&m_wndBarBtns, &CBarBtns::backupClicked, this, [] {
        CDlgBackup dlg;
        dlg.exec();
    });
    connect(&m_wndBarBtns, &CBarBtns::restoreClicked, this, [this] {
        CDlgRestore dlg;
        // A restored database: back to the home screen, the tree rebuilt, no examinee shown.
        connect(&dlg, &CDlgRestore::restored, this, [this] {
            m_wndView.HideAllPages();
            m_wndView.m_childList.LoadTree();
            m_wndView.m_childList.ShowExamer(0);
        });
        dlg.exec();
    });
}

CMainFrame::~CMainFrame()
{
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

QRect CMainFrame::FrameGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the frame falls back to a fixed 1024 by 768 rectangle.
    if (!screen)
        return QRect(0, 0, 1024, 768);
    const QRect work = screen->availableGeometry();
    // For example, a 1920x1080 screen with a 40-pixel bar at the bottom has the work area
    // (0,0,1920,1040), so the frame is (0,0,1920,1040). With the bar at the top the work area is
    // (0,40,1920,1040), and the frame reaches y 1080.
    return QRect(0, 0, screen->geometry().width(), work.y() + work.height());
}

void CMainFrame::BringForward()
{
    if (!isVisible())
        return;
    // Only the minimised flag is removed; a maximised or full-screen state is kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    // The open modal dialog is raised after the frame, so it stays above it and keeps the input.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Only a Yes answer lets the frame close; any other answer keeps it open.
    if (ui::MessageBoxById(57665, 61258, base::MbYesNo | base::MbIconQuestion) == base::IdYes)
        event->accept();
    else
        event->ignore();
}

void CMainFrame::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Focus given to the frame is passed on to the view, so keys reach the pages.
    m_wndView.setFocus();
}
