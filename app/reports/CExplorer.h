#pragma once
#include "platform/web/Browser.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QMenu;
class QWebEngineView;

// The browser window of the report, comparison and full-page views: it shows
// a document, runs the browser's own commands on it and tells its address.
// A hidden one (no view) only loads a page so that it can be printed or saved.
class CExplorer : public QWidget {
    Q_OBJECT
public:
    // The browser commands ExecWB runs; each opens its own dialog.
    enum Command {
        OLECMDID_SAVEAS = 4,
        OLECMDID_PRINT = 6,
        OLECMDID_PRINTPREVIEW = 7,
        OLECMDID_PAGESETUP = 8,
    };
    // The only execution option: the command asks the user through its dialog.
    enum Option { OLECMDEXECOPT_PROMPTUSER = 1 };

    explicit CExplorer(QWidget* parent = nullptr, bool hidden = false);
    ~CExplorer() override;

    // Shows the document at `url`; NavigateFile takes a local path (a
    // relative one from the current folder).
    void Navigate(const QUrl& url);
    void NavigateFile(const QString& path);
    void ExecWB(int command, int option = OLECMDEXECOPT_PROMPTUSER);
    // The address of the document shown; empty before the first navigation.
    QUrl GetLocationURL() const;

    web::Browser& Browser() { return *m_browser; }
    bool IsHidden() const { return m_view == nullptr; }

    // The menu a right click on the page opens, made for the page as it is
    // now: back, forward, reload, copy, select all, save, print and print
    // preview, each enabled only where it can act. The caller owns it.
    QMenu* CreateContextMenu();

signals:
    // A navigation ended; false when it failed and the page is blank.
    void NavigateComplete(bool ok);
    // The document shown has another address, whatever took it there (a
    // navigation, a link, back or forward in the menu).
    void LocationChanged(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    web::Browser* m_browser = nullptr;
    QWebEngineView* m_view = nullptr;
};
