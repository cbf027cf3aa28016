#pragma once
#include "platform/web/PageCodes.h"

#include <QString>

class QPageLayout;
class QPainter;

namespace web {

// Draws one printed page's header and footer, expanded for `facts`, in
// 9-point text: each band spans the sheet between the left and right margins
// of `layout`, the header centred in the top margin and the footer in the
// bottom one, its parts at the left, in the middle and at the right. The
// painter's origin is the sheet's top-left corner and its unit 1/`dpi` inch.
void DrawPageBands(QPainter& painter, const QPageLayout& layout, int dpi, const QString& header,
                   const QString& footer, const PageFacts& facts);

} // namespace web
