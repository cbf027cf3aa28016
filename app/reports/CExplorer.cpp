#include "app/reports/CExplorer.h"

#include <QResizeEvent>
#include <QWebEngineView>

CExplorer::CExplorer(QWidget* parent, bool hidden)
    : QWidget(parent)
    , m_browser(new web::Browser(this))
{
    connect(m_browser, &web::Browser::loadFinished, this, &CExplorer::NavigateComplete);
    if (hidden) {
        setAttribute(Qt::WA_DontShowOnScreen);
        QWidget::setVisible(false);
        return;
    }
    m_view = new QWebEngineView(this);
    m_view->setPage(m_browser->page());
    m_view->setGeometry(rect());
}

CExplorer::~CExplorer()
{
    // The view goes before the page it shows.
    delete m_view;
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
    if (m_view)
        m_view->setGeometry(rect());
}
