#pragma once
#include "platform/web/PageCodes.h"

#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QUrl>

#include <optional>

class QPrinter;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWidget;

namespace web {

// How a page is saved: the HTML alone, or with the images it shows copied
// into a "<name>_files" folder beside it and its addresses pointed there.
enum class SaveKind { PageOnly, WithImages };

// A web page without a window of its own: it loads a document, tells where
// it is, prints it with the page-setup header and footer, and saves it. A
// view shows its page(); without one it is the hidden browser that loads a
// page only to print or save it.
//
// A navigation that fails (a missing file, say) leaves a blank page that still
// reports the address asked for. The waiting calls below run a local event
// loop until the engine answers or `timeoutMs` passes.
class Browser : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 30000;

    explicit Browser(QObject* parent = nullptr);
    ~Browser() override;

    QWebEnginePage* page() const { return m_page; }

    // Shows the document at `url`.
    void navigate(const QUrl& url);
    // Shows a local file; a relative path is taken from the current folder.
    void navigateFile(const QString& path);
    // Shows an empty page with no address.
    void clear();

    // The address of the document shown (after a failed navigation, the one
    // that failed); empty before the first navigation.
    QUrl currentUrl() const;
    QString title() const;
    bool isLoading() const { return m_loading; }

    // Waits for the navigation under way; true when the document shown was
    // loaded, false after a failure or on time-out.
    bool waitForLoad(int timeoutMs = kWaitMs);

    // The four commands, each through its own dialog, acting on the document
    // shown at the time. `dialogParent` may be null.
    void print(QWidget* dialogParent);
    void printPreview(QWidget* dialogParent);
    static void pageSetup(QWidget* dialogParent);
    void saveAs(QWidget* dialogParent);

    // The same without dialogs. printTo prints onto a printer the caller has
    // set up, in its page layout: the document's own PDF, its text kept as
    // text, with the header and footer laid over each page, goes to the
    // printer's file or through the print server to the printer. False when
    // nothing was printed.
    bool printTo(QPrinter& printer, int timeoutMs = kWaitMs);
    // False when the engine did not write the file. A link at `path` is
    // saved through: the page replaces the file it points to.
    bool saveTo(const QString& path, SaveKind kind, int timeoutMs = kWaitMs);
    // The document laid out as PDF pages for `layout`; nullopt on failure.
    std::optional<QByteArray> renderPdf(const QPageLayout& layout, int timeoutMs = kWaitMs);

    // What the header and footer codes stand for now (page numbers aside).
    PageFacts facts() const;

signals:
    // A navigation ended: ok when the document shown was loaded; false when it
    // failed and the page was blanked.
    void loadFinished(bool ok);

private:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void finish(bool ok);
    // Prints `pdf`, this document laid out for the printer, with the header and footer.
    bool printRendered(const QByteArray& pdf, const QPrinter& printer) const;

    QWebEnginePage* m_page = nullptr;
    QUrl m_pending;       // address of the navigation under way that we asked for
    bool m_loading = false;
    bool m_ok = false;
    bool m_blanking = false; // the failed navigation's blank page is being loaded
    bool m_busy = false;     // a command is printing or saving
    QMetaObject::Connection m_lateSave; // cancels a timed-out save the engine has yet to ask for
};

} // namespace web
