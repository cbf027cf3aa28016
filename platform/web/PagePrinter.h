#pragma once
#include "platform/web/PageCodes.h"

#include <QByteArray>
#include <QString>

class QPrinter;

namespace web {

// Draws the pages of `pdf` (laid out for the printer's page layout) onto the
// printer, each filling the sheet, with the header and footer, expanded for
// each page, drawn in the top and bottom margins. The printer's page range, when
// one is chosen, selects the pages; &P still counts them all. `facts` gives
// title, address, date and time. False when the PDF cannot be read, no page
// is in the range or the printer cannot be opened.
// The pages are drawn as pictures of at most `imageDpi` dots per inch: this is
// for the print preview, which shows pictures anyway. Printing proper keeps
// the text as text (OverlayPageBands, DeliverPdf).
inline constexpr int kScreenDpi = 96;  // for a preview: one dot per screen pixel at 100 %
bool PrintPdfPages(const QByteArray& pdf, QPrinter& printer, const QString& header,
                   const QString& footer, PageFacts facts, int imageDpi);

} // namespace web
