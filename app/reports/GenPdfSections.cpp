// Report headers, footers and the result section of each test system.
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/catalogue/ItemTexts.h"
#include "app/catalogue/Vocabulary.h"
#include "app/reports/ExamineeBlock.h"
#include "app/reports/GenPdf.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/pdf/PdfWriter.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Formats a whole number with base::FormatInt, for the handles and widths spliced into option
// lists below.
std::string Int(long long v) { return base::FormatInt(v); }

// A value printed with an item's count of decimals (a whole number held as a double).
std::string WithDecimals(double value, double decimals)
{
    // The decimal count is rounded to the nearest whole number and capped at 20. Zero, a negative
    // count or NaN (which fails the > 0 test) prints no decimals; for example 1.6 gives 2 places,
    // 25 gives 20 and -1 gives 0.
    const double rounded = std::nearbyint(decimals);
    return base::FormatFixed(value, rounded > 0 ? static_cast<int>(std::fmin(rounded, 20.0)) : 0);
}

// Both pointers point into the LevelWords and LevelColors tables; nothing is copied or owned.
struct LevelText {
    const char* word;
    const char* color;
};

// The word and colour of a level code in item i of system t; none for a code outside 1..10.
std::optional<LevelText> LevelWordOf(LevelCode level, int t, int i)
{
    // Codes 1..7 fold around 4 by distance: abs(4 - level) maps 4 to index 0, 3 and 5 to 1, 2 and
    // 6 to 2, and 1 and 7 to 3, so codes equally far from 4 share a word and a colour.
    if (level >= 1 && level <= 7)
        return LevelText{LevelWords[std::abs(4 - level)], LevelColors[std::abs(4 - level)]};
    // Past the first test this rejects only codes of 0 or below and codes above 10, so what
    // remains is 8, 9 or 10.
    if (level < 8 || level > 10)
        return std::nullopt;
    // Code 8 takes the first colour, while 9 and 10 take the fourth.
    const char* color = level == 8 ? LevelColors[0] : LevelColors[3];
    // The word index depends on the item; here codes 8..10 read LevelWords[7..9].
    if ((t == 3 && i == 4) || (t == 11 && i == 2))
        return LevelText{LevelWords[level - 1], color};
    // For item 4 of system 12 the same codes read LevelWords[10..12].
    if (t == 12 && i == 4)
        return LevelText{LevelWords[level + 2], color};
    // Every other item reads LevelWords[4..6].
    return LevelText{LevelWords[level - 4], color};
}

} // namespace

// Builds the report header in order: a title textflow, a separator, the examinee block and a
// closing separator. When summary is true the title is shown alone; otherwise it is shown as
// "(title) " followed by ReportTitles[1]. gap is passed on to the held title.
void GenPdf::DrawReportHeader(pdf::PdfWriter& pdf, const std::string& title, int gap, bool summary)
{
    // Title, rules and examinee block are held until the section's first
    // rows are placed: they go together onto one page.
    const std::string shown = summary ? title : "(" + title + ") " + ReportTitles[1];
    HoldTextflow(pdf, pdf.CreateTextflow(shown, FlowOptions("fontsize=24 alignment=center")), gap, 0);
    HoldSeparator(pdf, 11);
    const std::string separator = ": ";
    // Five lines of label, separator and value. Sex shows ExamineeLabels[6] for a female examinee
    // and ExamineeLabels[5] otherwise, and the block is laid out to the page width m_dWidth.
    const ExamineeBlock block({ExamineeLabels[0] + separator + m_header.Name,
                               ExamineeLabels[1] + separator + (m_header.Female ? ExamineeLabels[6] : ExamineeLabels[5]),
                               ExamineeLabels[2] + separator + Int(m_header.Age),
                               ExamineeLabels[3] + separator + m_header.BodyType,
                               ExamineeLabels[4] + separator + m_header.MeasDate},
                              m_dWidth);
    // Draws one text at the left margin plus its own x offset, on the given baseline, with its
    // size written to three decimals in the options.
    auto drawText = [this](pdf::PdfWriter& writer, const ExamineeBlock::Text& text, double baseline) {
        writer.FitTextLine(text.text, m_dLeft + text.x, baseline, "fontsize=" + base::FormatFixed(text.size, 3));
    };
    // Height already held since m_dHeldTop, or zero when nothing is held; for example a cursor at
    // 300 with the held top at 250 gives 50.
    const double held = m_held.empty() ? 0.0 : m_dCursor - m_dHeldTop;
    // The held material, a gap of 14 and the whole block must fit in one page's height, m_dLimit -
    // m_dTop; with 50 held and a block of 90, 154 must not exceed it.
    if (held + 14 + block.Height() <= m_dLimit - m_dTop) {
        // The block and the drawing lambda are captured by value, so the band's callback holds its
        // own copy of the texts.
        HoldBand(pdf, 14, block.Height(), [block, drawText](pdf::PdfWriter& writer, double y) {
            // The callback's y is taken as the band's bottom, and each baseline is measured down
            // from the band's top.
            const double top = y + block.Height();
            for (const ExamineeBlock::Text& text : block.Texts())
                drawText(writer, text, top - text.baseline);
        });
    } else {
        // Too tall to go onto one page with its title: its lines go on over
        // the pages like any other text.
        const std::vector<ExamineeBlock::Text>& texts = block.Texts();
        // Texts are drawn in groups that share a line number, and those groups must be
        // consecutive. Each group reserves space once: the first reserves a gap of 14 plus its
        // baseline, later ones the rise from the previous text's baseline. Baselines 12 and 30
        // reserve 14 + 12 and then 18.
        for (std::size_t i = 0; i < texts.size();) {
            const std::size_t line = texts[i].line;
            if (i == 0)
                Reserve(pdf, 14, texts[i].baseline);
            else
                Reserve(pdf, 0, texts[i].baseline - texts[i - 1].baseline);
            for (; i < texts.size() && texts[i].line == line; ++i)
                drawText(pdf, texts[i], Y());
        }
    }
    // The closing separator is held whether the block was held as one band or drawn line by line.
    HoldSeparator(pdf, 14);
}

void GenPdf::DrawReportFooter(pdf::PdfWriter& pdf)
{
    // Draws a separator and makes room for a 16-high line. It then right-aligns ReportTitles[3] at
    // the bottom of a box as wide as the page width.
    DrawSeparator(pdf, 14);
    EnsureSpace(pdf, 5, 16);
    pdf.FitTextLine(ReportTitles[3], m_dLeft, Y(),
                    "boxsize={" + base::FormatFixed(m_dWidth, 1) + " 16} position={right bottom} fontsize=12");
}

void GenPdf::DrawSystemReport(pdf::PdfWriter& pdf, int t)
{
    // The section title is drawn before t is checked, so an out-of-range t leaves only the title.
    DrawTitleLine(pdf, SectionHeaders[0], 16);
    if (t < 0 || t >= SystemCount)
        return;
    const int n = ItemCounts[t];
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    // names and ranges are filled for system t; the system 8 branch never reads ranges.
    GetSystemItems(t, names, ranges);

    // The stored row, read whole before anything is drawn.
    std::vector<db::Variant> values;
    {
        // The database is opened just for this read, scoped to the block. The table name is
        // ReportValue followed by t + 1 padded to two places. A failed open or query, or no row
        // for m_nMeasID, returns after the title, which skips the explanation and descriptions
        // too.
        CAdoDatabase db;
        if (!db.Open("Data.dll") ||
            !db.OpenRecordset("select * from ReportValue" + base::FormatPadded(t + 1, 2) + " where MeasID=?",
                              {db::Variant::Integer(m_nMeasID)}))
            return;
        const db::Recordset& rs = *db.m_pRecordset;
        if (rs.IsEOF())
            return;
        // System 8 reads four columns from index 2. Every other system reads n columns from index
        // 1, so with n = 6, columns 1..6 fill values[0..5].
        const int count = t == 8 ? 4 : n;
        const int first = t == 8 ? 2 : 1; // system 8 shows Value02..Value05
        for (int i = 0; i < count; ++i) {
            // A row with fewer columns than items gives empty cells.
            db::Variant value;
            // Columns past FieldCount leave a default-constructed Variant, so values always holds
            // count entries and the indexing below stays in range.
            if (first + i < rs.FieldCount())
                value = rs.GetCollect(first + i);
            values.push_back(value);
        }
    }

    const std::string plain = FlowOptions("fontsize=12 alignment=center");
    const std::string bold = plain + " fakebold=true";
    const std::string font = Int(m_nFont);
    // Starts at -1 and takes each AddTableCell's returned handle, so the first cell opens the
    // table.
    int table = -1;
    // System 8 has three equal columns and no result column. Its range texts come from
    // ItemRangeTexts8, and each value is printed as its stored text in LevelColors[0], whatever
    // the value is.
    if (t == 8) {
        for (int c = 0; c < 3; ++c) {
            const int flow = pdf.CreateTextflow(ResultHeaders[c], bold);
            table = pdf.AddTableCell(table, c + 1, 1, "",
                                     "colwidth=33% rowheight=24 textflow=" + Int(flow) +
                                         " fittextflow={verticalalign=center} margin=2");
        }
        for (int i = 0; i < 4; ++i) {
            const int flow = pdf.CreateTextflow(names[i], plain);
            table = pdf.AddTableCell(table, 1, i + 2, "",
                                     "colwidth=33% rowheight=24 textflow=" + Int(flow) +
                                         " fittextflow={verticalalign=center} margin=3");
            table = pdf.AddTableCell(table, 2, i + 2, ItemRangeTexts8[i],
                                     "colwidth=33% fittextline={position=center font=" + font + " fontsize=12}");
            table = pdf.AddTableCell(table, 3, i + 2, values[static_cast<std::size_t>(i)].ToString(),
                                     "colwidth=33% fittextline={position=center font=" + font +
                                         " fontsize=12 fillcolor=" + LevelColors[0] + "}");
        }
    } else {
        // Column widths in percent, summing to 100.
        const int widths[4] = {25, 22, 15, 38};
        for (int c = 0; c < 4; ++c) {
            const int flow = pdf.CreateTextflow(ResultHeaders[c], bold);
            table = pdf.AddTableCell(table, c + 1, 1, "",
                                     "colwidth=" + Int(widths[c]) + "% rowheight=24 textflow=" + Int(flow) +
                                         " fittextflow={verticalalign=center} margin=2");
        }
        // Row 1 holds the headers, so item i goes on row i + 2.
        for (int i = 0; i < n; ++i) {
            const ItemRange& range = ranges[i];
            const int row = i + 2;
            const int name = pdf.CreateTextflow(names[i], plain);
            table = pdf.AddTableCell(table, 1, row, "",
                                     "textflow=" + Int(name) + " rowheight=22 fittextflow={verticalalign=center} margin=3");
            // The range is printed with the item's own decimals; for example low 3.5, high 5.5 and
            // one decimal give "3.5 - 5.5".
            table = pdf.AddTableCell(table, 2, row,
                                     WithDecimals(range.low, range.decimals) + " - " +
                                         WithDecimals(range.high, range.decimals),
                                     LineOptions());
            // A missing value leaves its value and result cells empty.
            const db::Variant& stored = values[static_cast<std::size_t>(i)];
            if (stored.IsNull())
                continue;
            const double value = stored.ToDouble();
            table = pdf.AddTableCell(table, 3, row, WithDecimals(value, range.decimals), LineOptions());
            // With m_nIfCanChu set, codes 1..10 pick image m_nImages[level - 1]; otherwise
            // LevelWordOf gives a coloured word. A code with no image or word leaves the result
            // cell empty.
            const LevelCode level = ClassifyValue(value, &range);
            if (m_nIfCanChu != 0) {
                if (level >= 1 && level <= 10)
                    table = pdf.AddTableCell(table, 4, row, "",
                                             "image=" + Int(m_nImages[static_cast<std::size_t>(level - 1)]) +
                                                 " fitimage={fitmethod=nofit scale=0.75}");
            } else if (const auto text = LevelWordOf(level, t, i)) {
                const int flow = pdf.CreateTextflow(text->word, plain + " fillcolor=" + text->color);
                table = pdf.AddTableCell(table, 4, row, "",
                                         "textflow=" + Int(flow) + " fittextflow={verticalalign=center} margin=3");
            }
        }
    }
    // The table is placed with its first row as header, and then the explanation and the
    // descriptions follow for the same system.
    PlaceTable(pdf, table, 8, "stroke={line=other} header=1", 0);

    DrawExplanation(pdf, t);
    DrawDescriptions(pdf, t);
}

// Draws the explanation below the result table in one of four layouts chosen by t. t is used as an
// index without a check; DrawSystemReport checks it before calling.
void GenPdf::DrawExplanation(pdf::PdfWriter& pdf, int t)
{
    const int n = ItemCounts[t];
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(t, names, ranges);
    const char* const* advice = ItemAdvice[t];
    // Systems 3, 4, 6, 7, 8 and 11 draw from the advice texts and are skipped entirely when
    // ItemAdvice[t] is null. The other systems draw the legend and the bands from ranges.
    const bool hasAdvice = t == 3 || t == 4 || t == 6 || t == 7 || t == 8 || t == 11;
    if (hasAdvice && advice == nullptr)
        return;
    const std::string body = FlowOptions("fontsize=12 leading=140% begoptlistchar=none");
    const std::string font = Int(m_nFont);
    int table = -1;

    // Three advice texts per item, one row each; with n = 5 that is advice[0..14] on rows 1..15.
    if (t == 3 || t == 4 || t == 6 || t == 11) {
        DrawTitleLine(pdf, std::string(SectionHeaders[2]) + ":", 15);
        for (int r = 1; r <= 3 * n; ++r) {
            const int flow = pdf.CreateTextflow(FlowText(advice[r - 1]), body);
            table = pdf.AddTableCell(table, 1, r, "", "textflow=" + Int(flow) + " fittextflow={verticalalign=top}");
        }
    } else if (t == 7) {
        // Each item takes four advice texts and four rows: a heading across all three columns,
        // then three rows, each holding an empty indent cell, a finding and range label j. Item k
        // starts at row 4k + 1, and the fourth label written by FormatRangeLabels is not used
        // here.
        DrawTitleLine(pdf, std::string(SectionHeaders[3]) + ":", 15);
        int row = 1;
        for (int k = 0; k < n; ++k) {
            std::array<std::string, 4> labels;
            FormatRangeLabels(&ranges[k], labels, true);
            const int heading = pdf.CreateTextflow(advice[4 * k], body);
            table = pdf.AddTableCell(table, 1, row++, "",
                                     "colspan=3 textflow=" + Int(heading) + " fittextflow={verticalalign=center}");
            for (int j = 0; j < 3; ++j) {
                table = pdf.AddTableCell(table, 1, row, "", "colwidth=20%");
                const int finding = pdf.CreateTextflow(advice[4 * k + 1 + j], body);
                table = pdf.AddTableCell(table, 2, row, "",
                                         "colwidth=30% textflow=" + Int(finding) + " fittextflow={verticalalign=center}");
                const int label = pdf.CreateTextflow(labels[static_cast<std::size_t>(j)], body);
                table = pdf.AddTableCell(table, 3, row, "",
                                         "colwidth=50% textflow=" + Int(label) + " fittextflow={verticalalign=center}");
                ++row;
            }
        }
    } else if (t == 8) {
        // System 8 shows its first four advice texts, whatever n is.
        for (int r = 1; r <= 4; ++r) {
            const int flow = pdf.CreateTextflow(advice[r - 1], body);
            table = pdf.AddTableCell(table, 1, r, "", "textflow=" + Int(flow) + " fittextflow={verticalalign=top}");
        }
    } else {
        // The legend of the four marks, then the bands of every item.
        const std::string image = "colwidth=8% rowheight=18 fitimage={fitmethod=nofit scale=0.75} image=";
        const std::string word = "colwidth=25% fittextline={position={left center} fakebold=true font=" + font +
                                 " fontsize=12}";
        // The legend is its own table: a title cell spanning both rows, then images 13, 12, 11 and
        // 10, each beside LevelWords[0..3]. The handle from the first call is kept and the later
        // returns are ignored.
        int legend = pdf.AddTableCell(-1, 1, 1, std::string(SectionHeaders[1]) + ":",
                                      "rowspan=2 colwidth=33% rowheight=36 fittextline={position=center "
                                      "fakebold=true fontsize=12 font=" +
                                          font + "}");
        pdf.AddTableCell(legend, 2, 1, "", image + Int(m_nImages[13]));
        pdf.AddTableCell(legend, 3, 1, LevelWords[0], word);
        pdf.AddTableCell(legend, 4, 1, "", image + Int(m_nImages[12]));
        pdf.AddTableCell(legend, 5, 1, LevelWords[1], word);
        pdf.AddTableCell(legend, 2, 2, "", image + Int(m_nImages[11]));
        pdf.AddTableCell(legend, 3, 2, LevelWords[2], word);
        pdf.AddTableCell(legend, 4, 2, "", image + Int(m_nImages[10]));
        pdf.AddTableCell(legend, 5, 2, LevelWords[3], word);
        // The legend heads the bands: it goes onto the page of the first of
        // them (its two rows of 18 and a band of 40, with their gaps).
        constexpr double kLegendAndBand = 15 + 2 * 18 + 8 + 40;
        // 15 + 2 * 18 + 8 + 40 is 99; the 15 and the 8 match the gaps passed to PlaceTable for the
        // legend and for the bands below.
        KeepTogether(pdf, kLegendAndBand);
        PlaceTable(pdf, legend, 15, "", 0);

        const std::string centred = body + " alignment=center";
        const std::string cell = "colwidth=33% rowheight=40 fittextflow={verticalalign=top} textflow=";
        // Each item is one 40-high row holding its name, then labels 0 and 1 stacked in one cell
        // and labels 2 and 3 stacked in the next.
        for (int k = 0; k < n; ++k) {
            std::array<std::string, 4> labels;
            FormatRangeLabels(&ranges[k], labels, false);
            const int name = pdf.CreateTextflow(std::string(names[k]) + ":", centred);
            table = pdf.AddTableCell(table, 1, k + 1, "", cell + Int(name));
            const int low = pdf.CreateTextflow(labels[0] + "\n" + labels[1], centred);
            table = pdf.AddTableCell(table, 2, k + 1, "", cell + Int(low));
            const int high = pdf.CreateTextflow(labels[2] + "\n" + labels[3], centred);
            table = pdf.AddTableCell(table, 3, k + 1, "", cell + Int(high));
        }
    }
    // table stays -1 when no cell was added, as when n is 0 in an advice or band loop; the legend
    // is placed either way.
    if (table != -1)
        PlaceTable(pdf, table, 8, "rowheightdefault=minimum", 0);
}

// Lists each item's description under a header row; systems with no descriptions draw nothing.
void GenPdf::DrawDescriptions(pdf::PdfWriter& pdf, int t)
{
    const char* const* descriptions = nullptr;
    GetSystemDescriptions(t, descriptions);
    if (descriptions == nullptr)
        return;
    const char* const* aliases = nullptr;
    GetSystemAliases(t, aliases);
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(t, names, ranges);

    int table = pdf.AddTableCell(-1, 1, 1, SectionHeaders[4],
                                 "colwidth=100% rowheight=24 fittextline={position=center fakebold=true fontsize=12 "
                                 "font=" +
                                     Int(m_nFont) + "}");
    const std::string bodyBold = FlowOptions("fontsize=12 leading=140% begoptlistchar=none fakebold=true");
    for (int i = 0; i < ItemCounts[t]; ++i) {
        // An alias is shown only when the aliases table exists and the item's entry is non-null
        // and non-empty; a name with alias "X" heads as "name(X):".
        const bool alias = aliases != nullptr && aliases[i] != nullptr && aliases[i][0] != '\0';
        const std::string heading = alias ? std::string(names[i]) + "(" + aliases[i] + "):\n" : std::string(names[i]) + ":\n";
        const int flow = pdf.CreateTextflow(heading, bodyBold);
        // The description is appended to the heading's flow with fakebold=false, so one cell holds
        // a bold heading and a plain body.
        pdf.AddTextflow(flow, FlowText(descriptions[i]), "fakebold=false");
        table = pdf.AddTableCell(table, 1, i + 2, "",
                                 "textflow=" + Int(flow) + " fittextflow={verticalalign=top} margin=5 margintop=0");
    }
    // header=1 marks the first row as the header, and rows shrink to fit their text.
    PlaceTable(pdf, table, 15, "stroke={line=other} rowheightdefault=minimum header=1", 0);
}
