/*
 * Adds header and footer text to a PDF and keeps its pages as vector content. The qpdf library
 * loads the engine's PDF and picks the pages to keep. BandPages then draws one page of margin text
 * for each kept page into a second PDF with QPdfWriter. LayOver copies each of those pages, as a
 * form XObject, over its matching kept page, and pages not kept are removed. The document is
 * written back to memory, and any exception the library throws gives nullopt.
 */
#include "platform/web/PageOverlay.h"

#include "platform/web/PageBands.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <vector>

namespace web {
namespace {

// One page of header and footer for each page kept, on sheets of the layout's
// paper; the text is set in fonts the writer embeds, so Japanese prints too.
std::optional<QByteArray> BandPages(const QPageLayout& layout, const QString& header, const QString& footer,
                                    PageFacts facts, const std::vector<int>& kept)
{
    // The inner block ends before bytes is returned, so the painter, writer and buffer writing
    // into it are finished by then.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return std::nullopt;
        QPdfWriter writer(&buffer);
        // The band sheet has no margins so it covers the whole page; DrawPageBands places the text
        // in the margins itself from `layout`.
        writer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        bool first = true;
        for (int page : kept) {
            // The first page is already open once painter.begin succeeds, so newPage is called
            // only between pages.
            if (!first && !writer.newPage())
                return std::nullopt;
            first = false;
            // The band page carries the original page number: with kept {2, 5}, the two band pages
            // show 2 and 5.
            facts.page = page;
            DrawPageBands(painter, layout, writer.resolution(), header, footer, facts);
        }
        if (!painter.end())
            return std::nullopt;
    }
    return bytes;
}

void Load(QPDF& document, const char* name, const QByteArray& bytes)
{
    // Warnings about damaged input are not printed; errors still throw, and OverlayPageBands
    // catches them.
    document.setSuppressWarnings(true);
    document.processMemoryFile(name, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Lays `band`, a page of another document, over `page` of `document`.
void LayOver(QPDF& document, QPDFPageObjectHelper& page, QPDFPageObjectHelper& band)
{
    QPDFObjectHandle form = document.copyForeignObject(band.getFormXObjectForPage());
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    // getUniqueResourceName raises `suffix` until the name is unused in this page's resources, so
    // an existing entry is never replaced.
    int suffix = 1;
    const std::string name = resources.getUniqueResourceName("/Band", suffix);
    const std::string placement =
        page.placeFormXObject(form, name, page.getTrimBox().getArrayAsRectangle(), true, true, true);
    if (placement.empty())
        return;
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    resources.getKey("/XObject").replaceKey(name, form);
    // The page's own drawing is closed in a saved state of its own, so that
    // whatever it leaves set does not move or colour the bands.
    page.addPageContents(document.newStream("q\n"), true);
    // The placement comes after the closing Q, so the bands are drawn on top of the page's own
    // drawing.
    page.addPageContents(document.newStream("\nQ\n" + placement), false);
}

} // namespace

std::optional<QByteArray> OverlayPageBands(const QByteArray& pdf, const QPageLayout& layout, const QString& header,
                                           const QString& footer, PageFacts facts, const QPageRanges& pages)
{
    try {
        QPDF document;
        Load(document, "page", pdf);
        QPDFPageDocumentHelper helper(document);
        std::vector<QPDFPageObjectHelper> all = helper.getAllPages();
        std::vector<int> kept;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            // An empty range keeps every page.
            if (pages.isEmpty() || pages.contains(number))
                kept.push_back(number);
        }
        if (kept.empty())
            return std::nullopt;

        // &P counts every page of the document, not just the kept ones.
        facts.pageCount = static_cast<int>(all.size());
        const std::optional<QByteArray> bandBytes = BandPages(layout, header, footer, facts, kept);
        if (!bandBytes)
            return std::nullopt;
        QPDF bands;
        Load(bands, "bands", *bandBytes);
        std::vector<QPDFPageObjectHelper> bandPages = QPDFPageDocumentHelper(bands).getAllPages();
        // Each kept page needs exactly one band page; any other count gives nullopt.
        if (bandPages.size() != kept.size())
            return std::nullopt;

        std::size_t next = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // `kept` is ascending, so a single cursor walks it beside the pages. With 4 pages and
            // kept {2, 3}, pages 1 and 4 are removed, and pages 2 and 3 get band pages 0 and 1.
            if (next < kept.size() && kept[next] == static_cast<int>(i) + 1)
                LayOver(document, all[i], bandPages[next++]);
            else
                helper.removePage(all[i]);
        }

        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        // Copies the writer's memory buffer into the returned array.
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception&) {
        // A PDF the library cannot read or write.
        return std::nullopt;
    }
}

} // namespace web
