#pragma once
#include "app/reports/ReportHeader.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {
class PdfWriter;
}
namespace db {
class Recordset;
class Variant;
} // namespace db

// The PDF report of one measurement, without its window: the layout
// operations and the sections (report headers, system results, body
// composition, summaries, footers) drawn through our PDF writer onto A4
// pages. The wait box wraps it: it sets m_nMeasID and m_strPath, calls
// Prepare on its own thread and GeneratePdf on a worker. WritePdfReport does
// the same without any window.
//
// Lengths are points. The layout cursor is the distance from the top edge of
// the page down to the bottom of what was placed last, so a PDF y
// coordinate is 842 - cursor. Everything works in the current folder, which
// holds "Data.dll" and "Temp" (the images). One object per document, used
// by one thread at a time.
class GenPdf {
public:
    static constexpr int kImageCount = 15;

    std::string m_strPath;
    int m_nMeasID = 0;
    double m_dLeft = 50.0;
    double m_dTop = 20.0;
    double m_dWidth = 495.0;
    double m_dLimit = 822.0;
    double m_dCursor = 0.0;
    int m_nFont = -1;
    // Entries 0..9 "YC01.png".."YC10.png" (level code - 1), 10..13
    // "YCMark1.jpg".."YCMark4.jpg", 14 "Mark.jpg".
    std::array<int, kImageCount> m_nImages;
    std::string m_strFontName = "fonts/msgothic";
    ReportHeader m_header;
    int m_nIfCanChu = 0; // -1: abnormal results as level images; 0: as coloured words

    GenPdf();

    // What the wait box does before it starts the worker: loads the header
    // of m_nMeasID (on failure shows "System Error" and returns false) and
    // the mark mode from SetValue (a failure there leaves it 0).
    bool Prepare();

    // Writes the whole document to m_strPath. True when it ran to the end;
    // false after a failure, which is shown unless it came from the PDF
    // writer itself. A document that fails part way is not written at all,
    // except after a database failure of the report list, where the pages
    // drawn so far are kept.
    bool GeneratePdf();

    // Layout operations. Text flows and tables that do not fit a page
    // continue on the next; one too tall for any page is split between
    // lines of its text.
    void NewPage(pdf::PdfWriter& pdf);
    void EnsureSpace(pdf::PdfWriter& pdf, int gap, int height);
    void PlaceTextflow(pdf::PdfWriter& pdf, int textflow, int gap, int inset);
    void PlaceTable(pdf::PdfWriter& pdf, int table, int gap, const std::string& options, int inset);
    void DrawSeparator(pdf::PdfWriter& pdf, int gap);
    void CloseDocument(pdf::PdfWriter& pdf);

    // Heads (section titles, the examinee block and the rules around it)
    // are held back until what follows them is measured, and drawn on the
    // page that takes it, before it: when it does not fit below them, they
    // move to the next page with it, so that a page never ends with a head
    // and the page's text reads in order. `draw` gets the y of the lower
    // edge of the head's band.
    void HoldBand(pdf::PdfWriter& pdf, double gap, double height,
                  std::function<void(pdf::PdfWriter&, double y)> draw);
    void HoldTextflow(pdf::PdfWriter& pdf, int textflow, int gap, int inset);
    void HoldSeparator(pdf::PdfWriter& pdf, int gap);
    void ReleaseHeads(pdf::PdfWriter& pdf);
    // A new page, unless the next `height` points fit on this one or it holds nothing but heads.
    void KeepTogether(pdf::PdfWriter& pdf, double height);

    // Sections.
    void DrawReportHeader(pdf::PdfWriter& pdf, const std::string& title, int gap, bool summary);
    void DrawSystemReport(pdf::PdfWriter& pdf, int t);
    void DrawReportFooter(pdf::PdfWriter& pdf);
    void DrawSummary(pdf::PdfWriter& pdf, int mode);
    void DrawBodyComposition(pdf::PdfWriter& pdf);
    void DrawGradeTable(pdf::PdfWriter& pdf, int start, int step, bool decimal);
    void DrawValueBar(pdf::PdfWriter& pdf, const std::string& width, const std::string& caption,
                      const std::string& value, const std::string& note);

    // Catalogue texts carry page mark-up: "<br/>" becomes a line break and
    // "&nbsp;" a blank.
    static std::string FlowText(std::string_view html);
    // Length of a body-composition bar from its width text: the leading
    // integer (times ten for the fat-rate bar) scaled to the drawn scale,
    // 1 to 393 points.
    static int BarLength(const std::string& width, bool fatRate);

private:
    struct HeldHead {
        double cursor; // the lower edge of its band
        std::function<void(pdf::PdfWriter&, double)> draw;
    };

    double Y() const { return 842.0 - m_dCursor; }
    // Something other than a held head is about to be drawn: the heads go on this page first.
    void Placed(pdf::PdfWriter& pdf);
    // The band rule of EnsureSpace in points.
    void Reserve(pdf::PdfWriter& pdf, double gap, double height);
    // PlaceTextflow between `left` and `right`.
    void PlaceTextflowBetween(pdf::PdfWriter& pdf, int textflow, double gap, double left, double right);
    // Places a text flow or table over as many pages as it takes: `fit`
    // pours what is left into the box below the cursor between `left` and
    // `right` (only measuring it when `blind`) and gives the writer's
    // result, `refused` when nothing fit.
    void PlaceOverPages(pdf::PdfWriter& pdf, double gap, double left, double right, const char* refused,
                        const std::function<std::string(double left, double right, bool blind)>& fit);
    void DrawRule(pdf::PdfWriter& pdf, double y);
    std::string FlowOptions(const char* rest) const; // "fontname=... encoding=unicode " + rest
    std::string LineOptions() const;                 // centred text line in the report font
    void DrawTitleLine(pdf::PdfWriter& pdf, const std::string& text, int gap);
    void DrawExplanation(pdf::PdfWriter& pdf, int t);
    void DrawDescriptions(pdf::PdfWriter& pdf, int t);

    std::vector<HeldHead> m_held;
    double m_dHeldTop = 0;    // the upper edge of the first held head
    bool m_bPageUsed = false; // the page holds something besides held heads
};

// A column of the current row; Null when the column does not exist.
db::Variant ReadColumn(const db::Recordset& rs, std::string_view column);

// Writes the PDF report of measurement `measId` to `path` (used as given)
// without a window, from the data folder that is the current folder. True on
// success; failures are shown through base::ShowMessage as the wait box
// would show them.
bool WritePdfReport(int measId, const std::string& path);
