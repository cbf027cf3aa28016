/*
 * Builds the PDF report of one measurement. Prepare loads the header and the mark mode;
 * GeneratePdf opens the writer, loads the font and images, then draws the listed system reports,
 * the body-composition report when listed, and three summaries. Layout runs on a cursor, a
 * page-used flag and a list of held heads: Reserve and PlaceOverPages move the cursor and open
 * pages, HoldBand queues a head's drawing, Placed releases the queue onto the page taking the next
 * content, and NewPage either carries held heads along or draws them where they are.
 */
#include "app/reports/GenPdf.h"

#include "app/catalogue/Vocabulary.h"
#include "app/reports/BodyComposition.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/StringTable.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfWriter.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDatabase = "Data.dll";
constexpr int kPdfNotWritten = 62142;
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;

// The show columns of ReportList; the only column names put into report queries.
bool IsShowColumn(const std::string& column)
{
    return column == "IfShow_C" || column == "IfShow_M" || column == "IfShow_F";
}

// The system index of a report number such as "R07" (0..39), or -1.
int SystemOfReport(const std::string& number)
{
    // The last two characters read as a two-digit number less one: "R07" gives 6, and "R00" gives
    // -1 as well.
    if (number.size() < 2)
        return -1;
    const char a = number[number.size() - 2];
    const char b = number[number.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0') - 1;
}

std::string ImageName(int index)
{
    // Index 3 gives "YC04.png", 12 gives "YCMark3.jpg".
    if (index < 10)
        return "YC" + base::FormatPadded(index + 1, 2) + ".png";
    if (index < 14)
        return "YCMark" + base::FormatInt(index - 9) + ".jpg";
    return "Mark.jpg";
}

} // namespace

db::Variant ReadColumn(const db::Recordset& rs, std::string_view column)
{
    try {
        return rs.GetCollect(column);
    } catch (const db::Error&) {
        return {};
    }
}

GenPdf::GenPdf() { m_nImages.fill(-1); }

bool GenPdf::Prepare()
{
    if (m_header.Load(m_nMeasID) == 0) {
        base::ShowMessage("System Error");
        return false;
    }
    m_nIfCanChu = 0;
    CAdoDatabase db;
    // A database that will not open, a failed query or an empty SetValue leaves the mode at 0,
    // without a message.
    if (db.Open(kDatabase) && db.OpenRecordset("select * from SetValue")) {
        const db::Recordset& rs = *db.m_pRecordset;
        if (!rs.IsEOF())
            m_nIfCanChu = static_cast<std::int16_t>(ReadColumn(rs, "IfCanChu").ToInt());
    }
    return true;
}

std::string GenPdf::FlowOptions(const char* rest) const
{
    return "fontname=" + m_strFontName + " encoding=unicode " + rest;
}

std::string GenPdf::LineOptions() const
{
    return "fittextline={position=center font=" + base::FormatInt(m_nFont) + " fontsize=12}";
}

std::string GenPdf::FlowText(std::string_view html)
{
    std::string text;
    text.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        // Only these two exact sequences are replaced; any other mark-up passes through unchanged.
        if (html.compare(i, 5, "<br/>") == 0) {
            text += '\n';
            i += 5;
        } else if (html.compare(i, 6, "&nbsp;") == 0) {
            text += ' ';
            i += 6;
        } else {
            text += html[i++];
        }
    }
    return text;
}

int GenPdf::BarLength(const std::string& width, bool fatRate)
{
    double n = BodyLeadingInteger(width);
    if (fatRate)
        n *= 10;
    // "150" gives trunc(124.05) = 124; a fat rate of "25" becomes 250 and gives 206. The negated
    // test also sends NaN to 1.
    const double length = std::trunc(n * 0.827);
    if (!(length >= 1))
        return 1;
    if (length > 393)
        return 393;
    return static_cast<int>(length);
}

// --- layout ---------------------------------------------------------------------

void GenPdf::NewPage(pdf::PdfWriter& pdf)
{
    // Held heads go along to the new page, unless they are all this page
    // holds: the page would be left empty, so they stay.
    const bool carry = !m_held.empty() && m_bPageUsed;
    if (!carry)
        ReleaseHeads(pdf);
    pdf.EndPage("");
    pdf.BeginPage(kPageWidth, kPageHeight, "");
    pdf.SetFont(m_nFont, 12);
    m_bPageUsed = false;
    if (carry) {
        // Moves the held band to the page top: heads first held at 700 with the cursor at 760
        // shift by 20 - 700 = -680, so the cursor becomes 80, just below them.
        const double shift = m_dTop - m_dHeldTop;
        for (HeldHead& head : m_held)
            head.cursor += shift;
        m_dHeldTop = m_dTop;
        m_dCursor += shift;
    } else {
        m_dCursor = m_dTop;
    }
}

void GenPdf::Placed(pdf::PdfWriter& pdf)
{
    ReleaseHeads(pdf);
    m_bPageUsed = true;
}

void GenPdf::EnsureSpace(pdf::PdfWriter& pdf, int gap, int height)
{
    Reserve(pdf, gap, height);
}

void GenPdf::Reserve(pdf::PdfWriter& pdf, double gap, double height)
{
    m_dCursor += gap;
    // A page started without carried heads restarts at m_dTop, which drops the gap. The second
    // test catches a band that still does not fit, for instance below carried heads; that second
    // new page finds m_bPageUsed false, so the heads are drawn on the first.
    if (m_dCursor >= m_dLimit)
        NewPage(pdf);
    if (m_dCursor + height > m_dLimit)
        NewPage(pdf);
    m_dCursor += height;
    // The band counts as content: held heads are drawn on this page before it, and the page is no
    // longer empty.
    Placed(pdf);
}

void GenPdf::KeepTogether(pdf::PdfWriter& pdf, double height)
{
    // An unused page gains nothing from a fresh one, so it is kept even when the height does not
    // fit.
    if (m_bPageUsed && m_dCursor + height > m_dLimit)
        NewPage(pdf);
}

void GenPdf::PlaceOverPages(pdf::PdfWriter& pdf, double gap, double left, double right, const char* refused,
                            const std::function<std::string(double left, double right, bool blind)>& fit)
{
    m_dCursor += gap;
    if (m_dCursor >= m_dLimit)
        NewPage(pdf);
    // What does not fit below goes to the next page; what a fresh page (or
    // one that holds only its heads) cannot hold either the writer places
    // all the same, split where it can be, so every round moves on.
    int refusals = 0;
    for (;;) {
        // Held heads are drawn before what follows them: measured first, so
        // that they are drawn on the page that takes it.
        if (!m_held.empty() && m_bPageUsed && fit(left, right, true) == refused) {
            NewPage(pdf);
            continue;
        }
        ReleaseHeads(pdf);
        const std::string result = fit(left, right, false);
        if (result == refused) {
            // The first refusal may be cured by a new page; a second in a row means even an unused
            // page took nothing, so the loop throws rather than spin.
            if (++refusals > 1)
                throw pdf::PdfError(pdf::PdfError::kScope, "GenPdf", "The layout does not move on");
            if (m_bPageUsed)
                NewPage(pdf);
            continue;
        }
        refusals = 0;
        Placed(pdf);
        // "_boxfull" means the box filled with text left over, which continues on the next page;
        // any other result ends the placement.
        if (result != "_boxfull")
            break;
        NewPage(pdf);
    }
}

void GenPdf::PlaceTextflow(pdf::PdfWriter& pdf, int textflow, int gap, int inset)
{
    PlaceTextflowBetween(pdf, textflow, gap, m_dLeft + inset, kPageWidth - m_dLeft - inset);
}

void GenPdf::PlaceTextflowBetween(pdf::PdfWriter& pdf, int textflow, double gap, double left, double right)
{
    PlaceOverPages(pdf, gap, left, right, "_boxempty", [&](double l, double r, bool blind) {
        // The box runs from the cursor down to m_dTop above the bottom edge, the same margin as at
        // the top (842 - 822 = 20).
        return pdf.FitTextflow(textflow, l, m_dTop, r, Y(), blind ? "blind=true" : "");
    });
    // The text height is that of the last part fitted, the one on the current page.
    m_dCursor += pdf.InfoTextflow(textflow, "textheight");
    pdf.DeleteTextflow(textflow);
}

void GenPdf::PlaceTable(pdf::PdfWriter& pdf, int table, int gap, const std::string& options, int inset)
{
    // Rows taller than any page are split from where they start.
    const std::string fit = options + (options.empty() ? "" : " ") + "splitheight=" +
                            base::FormatFixed(m_dLimit - m_dTop, 3);
    PlaceOverPages(pdf, gap, m_dLeft + inset, kPageWidth - m_dLeft - inset, "_error",
                   [&](double left, double right, bool blind) {
                       return pdf.FitTable(table, left, m_dTop, right, Y(), blind ? fit + " blind=true" : fit);
                   });
    // The table's bottom lies vertboxgap above the box's lower edge at m_dTop: a gap of 300 puts
    // it at y 320, so the cursor becomes 842 - 300 - 20 = 522.
    m_dCursor = kPageHeight - pdf.InfoTable(table, "vertboxgap") - m_dTop;
    pdf.DeleteTable(table, "");
}

void GenPdf::DrawRule(pdf::PdfWriter& pdf, double y)
{
    pdf.SetColor("stroke", "#0080FF", 0, 0, 0, 0);
    pdf.SetLineWidth(1.0);
    pdf.MoveTo(m_dLeft, y);
    pdf.LineTo(kPageWidth - m_dLeft, y);
    pdf.Stroke();
    // Restores black so later strokes, such as table rules, are not drawn in the rule colour.
    pdf.SetColor("stroke", "black", 0, 0, 0, 0);
}

void GenPdf::DrawSeparator(pdf::PdfWriter& pdf, int gap)
{
    EnsureSpace(pdf, gap, 1);
    // EnsureSpace leaves the cursor at the band's lower edge, where Y() puts the rule.
    DrawRule(pdf, Y());
}

void GenPdf::HoldBand(pdf::PdfWriter& pdf, double gap, double height,
                      std::function<void(pdf::PdfWriter&, double y)> draw)
{
    m_dCursor += gap;
    if (m_dCursor >= m_dLimit)
        NewPage(pdf);
    if (m_dCursor + height > m_dLimit)
        NewPage(pdf);
    // Only the first head of a run records the band's top, which NewPage uses to shift all of
    // them.
    if (m_held.empty())
        m_dHeldTop = m_dCursor;
    m_dCursor += height;
    // No Placed here: a held head neither releases the others nor marks the page used.
    m_held.push_back({m_dCursor, std::move(draw)});
}

void GenPdf::HoldTextflow(pdf::PdfWriter& pdf, int textflow, int gap, int inset)
{
    const double left = m_dLeft + inset;
    const double right = kPageWidth - m_dLeft - inset;
    // A head taller than a page is placed like any other text.
    if (pdf.FitTextflow(textflow, left, m_dTop, right, m_dLimit, "blind=true") != "_stop") {
        PlaceTextflow(pdf, textflow, gap, inset);
        return;
    }
    // "_stop" above means the whole text fit the page-sized box; the blind fit's text height
    // becomes the band height.
    const double height = pdf.InfoTextflow(textflow, "textheight");
    HoldBand(pdf, gap, height, [textflow, left, right, height](pdf::PdfWriter& writer, double y) {
        // The flow belongs to the held head until it is drawn, and is deleted with it.
        writer.FitTextflow(textflow, left, y, right, y + height, "");
        writer.DeleteTextflow(textflow);
    });
}

void GenPdf::HoldSeparator(pdf::PdfWriter& pdf, int gap)
{
    HoldBand(pdf, gap, 1, [this](pdf::PdfWriter& writer, double y) { DrawRule(writer, y); });
}

void GenPdf::ReleaseHeads(pdf::PdfWriter& pdf)
{
    // Taken first: drawing a head must not see it held any more.
    std::vector<HeldHead> heads;
    heads.swap(m_held);
    for (const HeldHead& head : heads)
        head.draw(pdf, kPageHeight - head.cursor);
}

void GenPdf::CloseDocument(pdf::PdfWriter& pdf)
{
    ReleaseHeads(pdf);
    for (int image : m_nImages)
        pdf.CloseImage(image);
    pdf.EndPage("");
    pdf.EndDocument("");
}

void GenPdf::DrawTitleLine(pdf::PdfWriter& pdf, const std::string& text, int gap)
{
    HoldBand(pdf, gap, 14, [this, text](pdf::PdfWriter& writer, double y) {
        writer.FitTextLine(text, m_dLeft, y, "fakebold=true fontsize=14");
    });
}

// --- the document -------------------------------------------------------------------

bool GenPdf::GeneratePdf()
{
    try {
        pdf::PdfWriter pdf;
        // With this policy failures come back as -1, which each call below is checked against.
        pdf.SetOption("errorpolicy=return");
        pdf.SetOption("searchpath={{Temp}}");
        if (pdf.BeginDocument(m_strPath, "") == -1) {
            base::ShowMessage("create pdf error");
            return false;
        }
        m_nFont = pdf.LoadFont(m_strFontName, "unicode", "");
        if (m_nFont == -1) {
            base::ShowMessage("load font error");
            return false;
        }
        for (int i = 0; i < kImageCount; ++i) {
            m_nImages[static_cast<std::size_t>(i)] = pdf.LoadImage("auto", ImageName(i), "");
            if (m_nImages[static_cast<std::size_t>(i)] == -1) {
                base::ShowMessage("load img error");
                return false;
            }
        }
        pdf.SetInfo("Creator", "abc");
        pdf.SetInfo("Title", "Report");

        m_dCursor = m_dTop;
        m_held.clear();
        m_bPageUsed = false;
        pdf.BeginPage(kPageWidth, kPageHeight, "");
        pdf.SetFont(m_nFont, 12);

        CAdoDatabase db;
        // The show column is spliced into the query text, so only the three known names get there;
        // rows whose show column is below 0 and whose number sorts before "R80" as text, in
        // ShowOrder.
        if (!IsShowColumn(m_header.ShowColumn) || !db.Open(kDatabase) ||
            !db.OpenRecordset("SELECT * FROM ReportList WHERE " + m_header.ShowColumn +
                              "<0 AND ReportNo<'R80' ORDER BY ShowOrder")) {
            CloseDocument(pdf);
            return false;
        }
        std::vector<std::pair<std::string, std::string>> reports; // number, name
        // The whole list is read first and the recordset closed, because the same connection opens
        // another query later.
        for (db::Recordset& rs = *db.m_pRecordset; !rs.IsEOF(); rs.MoveNext())
            reports.emplace_back(ReadColumn(rs, "ReportNo").ToString(), ReadColumn(rs, "ReportName").ToString());
        db.m_pRecordset->Close();

        int gap = 0;
        for (const auto& [number, name] : reports) {
            DrawReportHeader(pdf, name, gap, false);
            DrawSystemReport(pdf, SystemOfReport(number));
            DrawReportFooter(pdf);
            // No gap before the first section; 20 before every later one, summaries included.
            gap = 20;
        }

        if (!db.OpenRecordset("SELECT ReportName FROM ReportList WHERE ReportNo='R99'")) {
            CloseDocument(pdf);
            return false;
        }
        // The body-composition report is drawn only when ReportList has its row.
        if (!db.m_pRecordset->IsEOF()) {
            const std::string name = ReadColumn(*db.m_pRecordset, "ReportName").ToString();
            db.m_pRecordset->Close();
            DrawReportHeader(pdf, name, gap, false);
            DrawBodyComposition(pdf);
            DrawReportFooter(pdf);
        }
        db.Close();

        // Summary modes 1, 2 and 0 in that order, each with its title from ReportTitles.
        DrawReportHeader(pdf, ReportTitles[4], gap, true);
        DrawSummary(pdf, 1);
        DrawReportFooter(pdf);
        DrawReportHeader(pdf, ReportTitles[5], gap, true);
        DrawSummary(pdf, 2);
        DrawReportFooter(pdf);
        DrawReportHeader(pdf, ReportTitles[2], gap, true);
        DrawSummary(pdf, 0);
        DrawReportFooter(pdf);

        CloseDocument(pdf);
        return true;
    } catch (const pdf::PdfError&) {
        // The writer's failures (a page that cannot be laid out, a write or
        // commit that failed) leave no file: the operator must hear of it.
        base::ShowMessage(res::LoadString(kPdfNotWritten));
        return false;
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return false;
    } catch (const std::exception&) {
        base::ShowMessage("System Error");
        return false;
    }
}

bool WritePdfReport(int measId, const std::string& path)
{
    GenPdf writer;
    writer.m_nMeasID = measId;
    writer.m_strPath = path;
    if (!writer.Prepare())
        return false;
    return writer.GeneratePdf();
}
