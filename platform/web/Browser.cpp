#include "platform/web/Browser.h"

#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/ReplacingFile.h"
#include "platform/base/SaveGuard.h"
#include "platform/base/StringTable.h"
#include "platform/ui/FileDialog.h"
#include "platform/web/KeptPaper.h"
#include "platform/web/PageOverlay.h"
#include "platform/web/PagePrinter.h"
#include "platform/web/PageSetup.h"
#include "platform/web/PrintJob.h"

#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <memory>
#include <vector>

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

// Copies the file `from` over `to` as one step: readers of `to` see the old
// file or the new one, never a part.
bool ReplaceFile(const QString& from, const QString& to)
{
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    for (;;) {
        const QByteArray piece = in.read(1 << 16);
        if (piece.isEmpty())
            break;
        if (out.write(piece) != piece.size())
            return false;
    }
    // commit does not report a flush that failed (a full disk).
    return in.error() == QFileDevice::NoError && out.flush() && out.commit();
}

// Puts the folder `from` of a save in place as `to`, merged into a folder of
// that name (files of the same name replaced, as the engine itself would). A
// folder made here gets the mode of any new folder: the engine makes its own
// for its owner alone, while the page beside it is an ordinary new file.
bool PlaceFolder(const QString& from, const QString& to)
{
    if (!QFileInfo(to).isDir() && !QDir().mkdir(to))
        return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (!(entry.isDir() ? PlaceFolder(entry.filePath(), target) : ReplaceFile(entry.filePath(), target)))
            return false;
    }
    return true;
}

// Moves what the engine saved as `name` in `staging` into the folder of
// `path`: first its folder of pictures, then the page over any file at `path`.
bool PlaceSaved(const QString& staging, const QString& name, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    for (const QString& entry : QDir(staging).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!PlaceFolder(staging + QLatin1Char('/') + entry, folder + QLatin1Char('/') + entry))
            return false;
    }
    return ReplaceFile(staging + QLatin1Char('/') + name, path);
}

// Keeps `folder` until the engine's save has ended, then removes it.
void KeepUntilEnded(QWebEngineDownloadRequest* request, std::shared_ptr<QTemporaryDir> folder)
{
    if (request->isFinished())
        return;
    QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request,
                     [request, folder = std::move(folder)]() mutable {
                         if (request->isFinished())
                             folder.reset();
                     });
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
    ApplyPageSetup(printer);
    printer.setDocName(documentName);
}

// The engine saves the pictures a page's elements name in their attributes,
// but not those its inline styles name, such as the report pages' background.
// This hands each inline background picture of a body, table, row or cell to
// the element's background attribute, which the engine saves and points to
// the saved copy; the page looks the same.
const QString kBackgroundsToAttributes = QStringLiteral(R"js(
for (const e of document.querySelectorAll('body[style],table[style],tr[style],td[style],th[style]')) {
    const picture = /^url\("?(.*?)"?\)$/.exec(e.style.backgroundImage);
    if (!picture || e.hasAttribute('background'))
        continue;
    e.setAttribute('background', picture[1]);
    e.style.removeProperty('background-image');
})js");

// Runs `script` in the page and waits for it to end; false on time-out.
bool RunScript(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    // Shared with the engine's callback, which may come after a time-out.
    struct Done {
        QPointer<QEventLoop> loop;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    QEventLoop loop;
    done->loop = &loop;
    page->runJavaScript(script, [done](const QVariant&) {
        done->done = true;
        if (done->loop)
            done->loop->quit();
    });
    if (!done->done)
        RunFor(loop, timeoutMs);
    return done->done;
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

// While the preview paints it takes no command. Its page setup, orientation
// and print would arrive through the event loop that brings the engine's
// answer, and paint the preview again inside this painting, which Qt's print
// support does not survive (its printer is left standing in for itself). The
// commands are greyed meanwhile, so none is taken and then dropped; those
// Qt had turned off itself stay off.
class PreviewCommandsOff {
public:
    explicit PreviewCommandsOff(const QPrintPreviewDialog& preview)
    {
        for (QActionGroup* group : preview.findChildren<QActionGroup*>()) {
            if (group->isEnabled()) {
                group->setEnabled(false);
                m_groups.emplace_back(group);
            }
        }
    }
    ~PreviewCommandsOff()
    {
        for (const QPointer<QActionGroup>& group : m_groups) {
            if (group)
                group->setEnabled(true);
        }
    }
    PreviewCommandsOff(const PreviewCommandsOff&) = delete;
    PreviewCommandsOff& operator=(const PreviewCommandsOff&) = delete;

private:
    std::vector<QPointer<QActionGroup>> m_groups;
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
    return pdf && printRendered(*pdf, printer);
}

bool Browser::printRendered(const QByteArray& pdf, const QPrinter& printer) const
{
    // The engine's pages keep their text; only the header and footer are added.
    const QPageRanges pages = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    const std::optional<QByteArray> printed =
        OverlayPageBands(pdf, PrintLayout(printer), HeaderText(), FooterText(), facts(), pages);
    return printed && DeliverPdf(*printed, printer);
}

bool Browser::saveTo(const QString& chosen, SaveKind kind, int timeoutMs)
{
    // A link is saved through: the page, under the name of the file the link
    // points to, and its pictures' folder go where that file is.
    const QString path = QFile::decodeName(base::ResolveSaveTarget(QFile::encodeName(chosen).toStdString()).c_str());
    waitForLoad(timeoutMs);
    // A save that timed out before the engine asked for it is waited for no
    // longer: a request arriving now belongs to this save.
    disconnect(m_lateSave);
    // The engine saves into a private folder, under the file's own name (the
    // page refers to its pictures' folder by that name); only a complete save
    // is moved into place. So a save that fails, times out or ends late never
    // touches the operator's files: the engine also deletes what is at its
    // target when a save stops. It reports a save as done even when it wrote
    // nothing, so success is also the file being there afterwards.
    auto staging = std::make_shared<QTemporaryDir>();
    if (!staging->isValid())
        return false;
    const QString name = QFileInfo(path).fileName();
    const QString staged = staging->filePath(name);

    // Shared with the handler, which outlives this call when the engine asks
    // for the save only after the time-out.
    struct SaveState {
        QPointer<QEventLoop> loop;
        QPointer<QWebEngineDownloadRequest> request;
        bool started = false;
        bool saved = false;
        bool abandoned = false; // timed out: the save is stopped whenever it comes
    };
    auto state = std::make_shared<SaveState>();
    QEventLoop loop;
    state->loop = &loop;
    // The engine hands the save to the profile as a download, already accepted.
    QWebEnginePage* page = m_page;
    const QMetaObject::Connection handler = connect(
        m_page->profile(), &QWebEngineProfile::downloadRequested, this,
        [state, page, staging](QWebEngineDownloadRequest* request) mutable {
            if (state->started || request->page() != page || !request->isSavePageDownload())
                return;
            state->started = true;
            state->request = request;
            if (state->abandoned) {
                // The download a cancel reaches exists only once this
                // announcement has returned.
                QTimer::singleShot(0, request, [request] { request->cancel(); });
                KeepUntilEnded(request, std::move(staging));
                return;
            }
            auto settle = [state, request] {
                if (!request->isFinished() || state->abandoned)
                    return;
                state->saved = request->state() == QWebEngineDownloadRequest::DownloadCompleted;
                if (state->loop)
                    state->loop->quit();
            };
            connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request, settle);
            settle();
        });
    if (kind == SaveKind::WithImages && !RunScript(m_page, kBackgroundsToAttributes, timeoutMs)) {
        disconnect(handler);
        return false;
    }
    m_page->save(staged, kind == SaveKind::WithImages ? QWebEngineDownloadRequest::CompleteHtmlSaveFormat
                                                      : QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    auto finished = [&state] { return state->request && state->request->isFinished(); };
    if (!finished())
        RunFor(loop, timeoutMs);

    if (!finished()) {
        // Timed out: a save still running is stopped now, one still to come
        // when it comes; the folder it writes in stays until it has ended.
        state->abandoned = true;
        if (state->request) {
            state->request->cancel();
            KeepUntilEnded(state->request, staging);
        } else {
            m_lateSave = handler;
            return false;
        }
    }
    disconnect(handler);
    return state->saved && QFileInfo(staged).isFile() && PlaceSaved(staging->path(), name, path);
}

void Browser::print(QWidget* dialogParent)
{
    if (m_busy)
        return;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, title());
    const KeptPaper paper(CurrentPageLayout().pageSize());
    QPrintDialog dialog(&printer, dialogParent);
    if (dialog.exec() != QDialog::Accepted ||
        !base::SaveTargetAllowed(QFile::encodeName(printer.outputFileName()).toStdString()))
        return;
    paper.Restore(printer);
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
    const KeptPaper paper(CurrentPageLayout().pageSize());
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
        // Printing from the preview goes through its own print dialog, which
        // puts a print server's printer back on that printer's default paper.
        paper.Restore(*target);
        const QPageLayout layout = PrintLayout(*target);
        BusyScope busy(m_busy);
        const PreviewCommandsOff off(preview);
        if (!pdf || !layout.isEquivalentTo(madeFor)) {
            rendering = true;
            waitForLoad();
            pdf = renderPdf(layout);
            madeFor = layout;
            rendering = false;
        }
        if (!pdf)
            return;
        // The preview shows pictures; printing from it prints the text as text.
        const QPaintEngine* engine = target->paintEngine();
        if (engine && engine->type() == QPaintEngine::Picture)
            PrintPdfPages(*pdf, *target, header, footer, facts(), kScreenDpi);
        else if (base::SaveTargetAllowed(QFile::encodeName(target->outputFileName()).toStdString()) &&
                 !printRendered(*pdf, *target))
            base::ShowMessage(res::LoadString(kPrintFailed));
    });
    preview.exec();
    paper.Restore(printer);
    SetCurrentPageLayout(PrintLayout(printer));
}

void Browser::pageSetup(QWidget* dialogParent)
{
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, QString());
    const KeptPaper paper(CurrentPageLayout().pageSize());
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
    FileDialog dialog(dialogParent, Text(kSaveTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({withImages, pageOnly});
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(ProposedName(title(), currentUrl()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        !base::SaveTargetAllowed(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString()))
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
