/*
 * Wraps a web::Browser in a widget and forwards the browser's loadFinished and its page's
 * urlChanged as the NavigateComplete and LocationChanged signals. A visible explorer adds a
 * QWebEngineView that shows the browser's own page and follows the widget's size. A hidden one
 * keeps no view, which IsHidden and resizeEvent test. Each right-click builds a new menu through
 * CreateContextMenu, and its save and print entries run through ExecWB.
 */
#include "app/reports/CExplorer.h"

#include <QMenu>
#include <QResizeEvent>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

CExplorer::CExplorer(QWidget* parent, bool hidden)
    : QWidget(parent)
    , m_browser(new web::Browser(this))
{
    connect(m_browser, &web::Browser::loadFinished, this, &CExplorer::NavigateComplete);
    connect(m_browser->page(), &QWebEnginePage::urlChanged, this, &CExplorer::LocationChanged);
    if (hidden) {
        // The widget can still be shown and load pages, but it is never drawn on the screen.
        setAttribute(Qt::WA_DontShowOnScreen);
        QWidget::setVisible(false);
        // The early return leaves m_view null, which marks the explorer as hidden.
        return;
    }
    m_view = new QWebEngineView(this);
    // The view shows the browser's own page, so navigations made through m_browser appear in it.
    m_view->setPage(m_browser->page());
    m_view->setGeometry(rect());
    // The engine's own menu is English and offers what these pages cannot use.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = CreateContextMenu();
        // A new menu is made for every right-click, and each one frees itself once closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_view->mapToGlobal(at));
    });
}

QMenu* CExplorer::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    QWebEnginePage* page = m_browser->page();
    auto pageAction = [menu, page](const char* text, QWebEnginePage::WebAction action, bool enabled) {
        menu->addAction(QString::fromUtf8(text), page, [page, action] { page->triggerAction(action); })
            ->setEnabled(enabled);
    };
    // The commands open their dialogs once the menu has gone.
    auto command = [this, menu](const char* text, int id) {
        menu->addAction(QString::fromUtf8(text), this, [this, id] { ExecWB(id); }, Qt::QueuedConnection);
    };
    pageAction("戻る(&B)", QWebEnginePage::Back, page->history()->canGoBack());
    pageAction("進む(&O)", QWebEnginePage::Forward, page->history()->canGoForward());
    // Reload is enabled only after a first navigation has given the browser a current address.
    pageAction("最新の情報に更新(&R)", QWebEnginePage::Reload, !m_browser->currentUrl().isEmpty());
    menu->addSeparator();
    pageAction("コピー(&C)", QWebEnginePage::Copy, page->hasSelection());
    pageAction("すべて選択(&A)", QWebEnginePage::SelectAll, true);
    menu->addSeparator();
    command("名前を付けて保存(&S)...", OLECMDID_SAVEAS);
    command("印刷(&P)...", OLECMDID_PRINT);
    command("印刷プレビュー(&V)...", OLECMDID_PRINTPREVIEW);
    return menu;
}

CExplorer::~CExplorer()
{
    // The view goes before the page it shows.
    delete m_view;
    // Setting the pointer to null keeps IsHidden and resizeEvent from seeing a deleted view.
    m_view = nullptr;
}

void CExplorer::Navigate(const QUrl& url)
{
    m_browser->navigate(url);
}

void CExplorer::NavigateFile(const QString& path)
{
    m_browser->navigateFile(path);
}

// Dialogs are owned by the top-level window. A command number that is not listed does nothing.
void CExplorer::ExecWB(int command, int /*option: every command prompts*/)
{
    QWidget* owner = window();
    switch (command) {
    case OLECMDID_SAVEAS: m_browser->saveAs(owner); break;
    case OLECMDID_PRINT: m_browser->print(owner); break;
    case OLECMDID_PRINTPREVIEW: m_browser->printPreview(owner); break;
    case OLECMDID_PAGESETUP: web::Browser::pageSetup(owner); break;
    default: break;
    }
}

QUrl CExplorer::GetLocationURL() const
{
    return m_browser->currentUrl();
}

void CExplorer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden explorer has no view to resize.
    if (m_view)
        m_view->setGeometry(rect());
}
