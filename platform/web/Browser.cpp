#include "platform/web/Browser.h"

#include "app/res/StringTable.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/web/PagePrinter.h"
#include "platform/web/PageSetup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <memory>

namespace web {
namespace {

// Texts of the browser's own dialogs and messages.
constexpr int kSaveTitle = 62101;
constexpr int kSaveWithImages = 62102;
constexpr int kSavePageOnly = 62103;
constexpr int kSaveFailed = 62104;
constexpr int kPrintFailed = 62105;

// The engine's code for a navigation that gave way to another one.
constexpr int kAborted = -3;

QString Text(int id)
{
    return QString::fromStdString(res::LoadString(id));
}

bool SameAddress(const QUrl& a, const QUrl& b)
{
    const auto form = QUrl::FullyEncoded | QUrl::NormalizePathSegments;
    return a.toString(form) == b.toString(form);
}

// Runs `loop` until it is quit or `timeoutMs` passes.
void RunFor(QEventLoop& loop, int timeoutMs)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
}

// The layout the page is laid out in: the printer's paper and margins.
QPageLayout PrintLayout(const QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::StandardMode);
    return layout;
}

// A printer set up as the last page setup left it.
void PreparePrinter(QPrinter& printer, const QString& documentName)
{
    printer.setPageLayout(CurrentPageLayout());
    printer.setDocName(documentName);
}

// The file name the save dialog proposes: the title, else the address's file name.
QString ProposedName(const QString& title, const QUrl& url)
{
    QString name = title;
    if (name.isEmpty() || name == url.toString() || name == url.toDisplayString())
        name = QFileInfo(url.path()).completeBaseName();
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        if (kForbidden.contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("page");
    return name + QStringLiteral(".htm");
}

// While a command works the pointer shows a wait cursor, and the browser
// takes no other command (the engine's answers arrive through the event loop,
// where the user's clicks arrive too).
class BusyScope {
public:
    explicit BusyScope(bool& busy)
        : m_busy(busy)
    {
        m_busy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        QApplication::restoreOverrideCursor();
        m_busy = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

} // namespace

Browser::Browser(QObject* parent)
    : QObject(parent)
    , m_page(new QWebEnginePage(this))
{
    // A failed navigation is blanked here instead of showing the engine's error page.
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &Browser::onLoadingChanged);
}

Browser::~Browser() = default;

void Browser::navigate(const QUrl& url)
{
    m_pending = url;
    m_loading = true;
    m_blanking = false;
    m_page->setUrl(url);
}

void Browser::navigateFile(const QString& path)
{
    navigate(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void Browser::clear()
{
    navigate(QUrl(QStringLiteral("about:blank")));
}

QUrl Browser::currentUrl() const
{
    return m_page->url();
}

QString Browser::title() const
{
    return m_page->title();
}

void Browser::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_loading = true;
        return;
    }
    // The end of a navigation that ours replaced says nothing about ours.
    if (m_pending.isValid() && !m_blanking && !SameAddress(info.url(), m_pending))
        return;
    if (m_blanking) {
        // The blank page stands where the failed document would be.
        m_blanking = false;
        finish(false);
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        finish(true);
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus || info.errorCode() == kAborted) {
        // Stopped, or handed over as a download: the document shown stays.
        m_pending = QUrl();
        m_loading = false;
        return;
    }
    m_pending = info.url();
    m_blanking = true;
    m_page->setHtml(QString(), info.url());
}

void Browser::finish(bool ok)
{
    m_pending = QUrl();
    m_loading = false;
    m_ok = ok;
    emit loadFinished(ok);
}

bool Browser::waitForLoad(int timeoutMs)
{
    if (m_loading) {
        QEventLoop loop;
        connect(this, &Browser::loadFinished, &loop, &QEventLoop::quit);
        RunFor(loop, timeoutMs);
    }
    return !m_loading && m_ok;
}

PageFacts Browser::facts() const
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(base::NowSeconds()));
    PageFacts facts;
    facts.title = title();
    facts.url = currentUrl().toDisplayString();
    facts.date = now.date();
    facts.time = now.time();
    return facts;
}

std::optional<QByteArray> Browser::renderPdf(const QPageLayout& layout, int timeoutMs)
{
    // Shared with the engine's callback, which may come after a time-out.
    struct Result {
        QPointer<QEventLoop> loop;
        std::optional<QByteArray> pdf;
    };
    auto result = std::make_shared<Result>();
    QEventLoop loop;
    result->loop = &loop;
    m_page->printToPdf(
        [result](const QByteArray& pdf) {
            result->pdf = pdf;
            if (result->loop)
                result->loop->quit();
        },
        layout);
    if (!result->pdf)
        RunFor(loop, timeoutMs);
    if (!result->pdf || result->pdf->isEmpty())
        return std::nullopt;
    return result->pdf;
}

bool Browser::printTo(QPrinter& printer, int timeoutMs)
{
    waitForLoad(timeoutMs);
    const std::optional<QByteArray> pdf = renderPdf(PrintLayout(printer), timeoutMs);
    return pdf && PrintPdfPages(*pdf, printer, HeaderText(), FooterText(), facts());
}

bool Browser::saveTo(const QString& path, SaveKind kind, int timeoutMs)
{
    waitForLoad(timeoutMs);
    // The engine reports a save as done even when it wrote nothing, so success
    // is the file being there afterwards; a file of that name is moved aside
    // first and put back when the save fails.
    QString previous;
    if (QFileInfo::exists(path)) {
        QTemporaryFile reserve(path + QStringLiteral(".XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            return false;
        previous = reserve.fileName();
        reserve.close();
        if (!QFile::remove(previous) || !QFile::rename(path, previous))
            return false;
    }
    QEventLoop loop;
    bool started = false;
    bool saved = false;
    // The engine hands the save to the profile as a download, already accepted.
    connect(m_page->profile(), &QWebEngineProfile::downloadRequested, &loop,
            [&](QWebEngineDownloadRequest* request) {
                if (started || request->page() != m_page || !request->isSavePageDownload())
                    return;
                started = true;
                auto settle = [&loop, &saved, request] {
                    if (!request->isFinished())
                        return;
                    saved = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
                    loop.quit();
                };
                connect(request, &QWebEngineDownloadRequest::isFinishedChanged, &loop, settle);
                settle();
            });
    m_page->save(path, kind == SaveKind::WithImages ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                                    : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    RunFor(loop, timeoutMs);
    saved = saved && QFileInfo(path).isFile();
    if (!previous.isEmpty()) {
        if (saved)
            QFile::remove(previous);
        else
            QFile::rename(previous, path);
    }
    return saved;
}

void Browser::print(QWidget* dialogParent)
{
    if (m_busy)
        return;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, title());
    QPrintDialog dialog(&printer, dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetCurrentPageLayout(PrintLayout(printer));
    bool printed = false;
    {
        BusyScope busy(m_busy);
        printed = printTo(printer);
    }
    if (!printed)
        base::ShowMessage(res::LoadString(kPrintFailed));
}

void Browser::printPreview(QWidget* dialogParent)
{
    if (m_busy)
        return;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, title());
    QPrintPreviewDialog preview(&printer, dialogParent);

    // The preview paints again whenever its settings change; the document is
    // laid out anew only when paper or margins did.
    const QString header = HeaderText();
    const QString footer = FooterText();
    std::optional<QByteArray> pdf;
    QPageLayout madeFor;
    bool rendering = false;
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        if (rendering)
            return;
        const QPageLayout layout = PrintLayout(*target);
        BusyScope busy(m_busy);
        if (!pdf || !layout.isEquivalentTo(madeFor)) {
            rendering = true;
            waitForLoad();
            pdf = renderPdf(layout);
            madeFor = layout;
            rendering = false;
        }
        // The preview keeps every page in memory; printing from it gets full detail.
        const QPaintEngine* engine = target->paintEngine();
        const bool onScreen = engine && engine->type() == QPaintEngine::Picture;
        if (pdf)
            PrintPdfPages(*pdf, *target, header, footer, facts(), onScreen ? kScreenDpi : kPaperDpi);
    });
    preview.exec();
    SetCurrentPageLayout(PrintLayout(printer));
}

void Browser::pageSetup(QWidget* dialogParent)
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, QString());
    QPageSetupDialog dialog(&printer, dialogParent);
    if (dialog.exec() == QDialog::Accepted)
        SetCurrentPageLayout(PrintLayout(printer));
}

void Browser::saveAs(QWidget* dialogParent)
{
    if (m_busy)
        return;
    const QString withImages = Text(kSaveWithImages);
    const QString pageOnly = Text(kSavePageOnly);
    QFileDialog dialog(dialogParent, Text(kSaveTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({withImages, pageOnly});
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(ProposedName(title(), currentUrl()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const SaveKind kind = dialog.selectedNameFilter() == pageOnly ? SaveKind::PageOnly : SaveKind::WithImages;
    bool saved = false;
    {
        BusyScope busy(m_busy);
        saved = saveTo(dialog.selectedFiles().constFirst(), kind);
    }
    if (!saved)
        base::ShowMessage(res::LoadString(kSaveFailed));
}

} // namespace web
