#pragma once
#include "platform/web/PageCodes.h"

#include <QByteArray>
#include <QPageRanges>
#include <QString>

#include <optional>

class QPageLayout;

namespace web {

// The web engine's own PDF of a document, laid out for `layout`, with the
// header and footer, expanded for each page, laid over each page as text in
// the margins of `layout`, just as the preview draws them. Only the pages in
// `pages` (numbered from 1; every page when empty) are kept; &P still counts
// them all. `facts` gives title, address, date and time. The pages' own text,
// fonts and pictures stay as the engine wrote them. nullopt when the PDF
// cannot be read or no page is kept.
std::optional<QByteArray> OverlayPageBands(const QByteArray& pdf, const QPageLayout& layout,
                                           const QString& header, const QString& footer, PageFacts facts,
                                           const QPageRanges& pages = {});

} // namespace web
