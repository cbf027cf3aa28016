// The body-composition section: six parts printed from the measurement's stored row.
#include "app/catalogue/Vocabulary.h"
#include "app/reports/BodyComposition.h"
#include "app/reports/ExamineeBlock.h"
#include "app/reports/GenPdf.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Recordset.h"
#include "platform/db/Variant.h"
#include "platform/pdf/FontSet.h"
#include "platform/pdf/PdfWriter.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace {

std::string Int(long long v) { return base::FormatInt(v); }

// Two-digit column names: 3 gives "Value03".
std::string ValueColumn(int k) { return "Value" + base::FormatPadded(k, 2); }

// A stored text read back as a number (0 when it is not one).
double TextAsNumber(const std::string& text)
{
    double value = 0;
    // from_chars needs no locale and succeeds on a leading number, so "0.85cm" gives 0.85, while
    // an empty or blank-led text gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

void GenPdf::DrawGradeTable(pdf::PdfWriter& pdf, int start, int step, bool decimal)
{
    const std::string line = LineOptions();
    // Both tables are 600 points wide: 124 + 150 + 100 + 226 here, and 100 + 10 × 50 for the
    // ticks.
    const int widths[4] = {124, 150, 100, 226};
    int head = -1;
    for (int c = 0; c < 4; ++c)
        head = pdf.AddTableCell(head, c + 1, 1, BodyCompositionLabels[c], "colwidth=" + Int(widths[c]) + " " + line);
    PlaceTable(pdf, head, 10, "stroke={line=other} rowheightdefault=20", 0);

    int ticks = pdf.AddTableCell(-1, 1, 1, "", "colwidth=100 " + line);
    for (int k = 2; k <= 11; ++k)
        pdf.AddTableCell(ticks, k, 1, "|", "colwidth=50 " + line);
    // Row 2 repeats the empty first column, then one label under each tick.
    pdf.AddTableCell(ticks, 1, 2, "", line);
    for (int k = 2; k <= 11; ++k) {
        // Labels run from `start` by `step`: 80 and 5 give 80% to 125%; decimal 55 and 5 give 0.55
        // to 1.00.
        const std::string label =
            decimal ? base::FormatFixed(start / 100.0 + (k - 2) * step / 100.0, 2) : Int(start + (k - 2) * step) + "%";
        pdf.AddTableCell(ticks, k, 2, label, line);
    }
    PlaceTable(pdf, ticks, 2, "", 0);
}

void GenPdf::DrawValueBar(pdf::PdfWriter& pdf, const std::string& width, const std::string& caption,
                          const std::string& value, const std::string& note)
{
    // Of the six captions only the fifth starts with "5.", so its width alone is taken times ten.
    const int length = BarLength(width, !caption.empty() && caption[0] == '5');
    // A 24-point band; after it Y() is the band's lower edge, and the caption, bar and value are
    // drawn inside it.
    EnsureSpace(pdf, 2, 24);

    const int flow = pdf.CreateTextflow(caption, FlowOptions("alignment=center fontsize=12"));
    pdf.FitTextflow(flow, 50, Y(), 152, Y() + 24, "verticalalign=center");
    pdf.DeleteTextflow(flow);
    // The bar starts at 153, 2 points above the band's bottom, `length` wide and 15 high.
    pdf.FitImage(m_nImages[14], 153, Y() + 2, "fitmethod=entire boxsize={" + Int(length) + " 15}");
    // The value beside the bar, set smaller where the room up to the right
    // margin is short; a value too long for that goes below the bar, wrapped.
    const double left = 156 + length;
    const double right = m_dLeft + m_dWidth;
    // With a 124-point bar the value starts at 280 and has 545 - 280 = 265 points.
    const double room = right - left;
    double natural = 0;
    for (char32_t c : pdf::PrintableText(value, false))
        natural += pdf::FontMetrics::Width(c) * 12 / 1000.0;
    // The value goes beside the bar when it would fit at the smallest readable size: 300 points
    // natural needs 225 at size 9, which fits 265.
    if (natural * ExamineeBlock::kMinSize / 12 <= room) {
        pdf.FitTextLine(value, left, Y() + 5, "boxsize={" + base::FormatFixed(room, 3) + " 0}");
    } else {
        const int wrapped = pdf.CreateTextflow(value, FlowOptions("fontsize=12"));
        // Gap 0: the wrapped value goes directly under the band, between the bar's start and the
        // right margin.
        PlaceTextflowBetween(pdf, wrapped, 0, 153, right);
    }

    const int notes = pdf.CreateTextflow(std::string(BodyCompositionLabels[10]) + ":",
                                         FlowOptions("fontsize=12 fakebold=true leading=140% begoptlistchar=none"));
    // The label is bold and the note after it plain, with the catalogue mark-up turned into breaks
    // and blanks.
    pdf.AddTextflow(notes, FlowText(note), "fakebold=false");
    PlaceTextflow(pdf, notes, 12, 20);
}

void GenPdf::DrawBodyComposition(pdf::PdfWriter& pdf)
{
    // Value01..Value28 as text, and the raw numbers the assessment needs.
    std::array<std::string, 29> v;
    double value03 = 0, value04 = 0, value05 = 0, value07 = 0;
    {
        CAdoDatabase db;
        // Without a database or a stored row the section keeps the title and footer its caller
        // draws, with nothing between them.
        if (!db.Open("Data.dll") || !db.OpenRecordset("select * from ReportValue99 where MeasID=?",
                                                      {db::Variant::Integer(m_header.MeasID)}))
            return;
        const db::Recordset& rs = *db.m_pRecordset;
        if (rs.IsEOF())
            return;
        // v[0] stays empty so that v[k] holds column k.
        for (int k = 1; k <= 28; ++k)
            v[static_cast<std::size_t>(k)] = ReadColumn(rs, ValueColumn(k)).ToString();
        // The four numbers the grading needs are read again as doubles rather than parsed from the
        // text.
        value03 = ReadColumn(rs, "Value03").ToDouble();
        value04 = ReadColumn(rs, "Value04").ToDouble();
        value05 = ReadColumn(rs, "Value05").ToDouble();
        value07 = ReadColumn(rs, "Value07").ToDouble();
    }
    auto V = [&v](int k) -> const std::string& { return v[static_cast<std::size_t>(k)]; };

    const std::string centredFlow = FlowOptions("fontsize=12 alignment=center leading=120%");
    const std::string line = LineOptions();
    const std::string flowCell = " fittextflow={verticalalign=center} margin=3";
    // 1. The composition table.
    DrawTitleLine(pdf, std::string("1.") + BodyCompositionTitles[0], 16);
    int table = -1;
    for (int c = 0; c < 6; ++c) {
        const int flow = pdf.CreateTextflow(BodyCompositionComponents[c], centredFlow + " fakebold=true");
        // Six head cells of 17% each; each text flow handle goes to its cell by number in the
        // option list.
        table = pdf.AddTableCell(table, c + 1, 1, "", "colwidth=17% textflow=" + Int(flow) + flowCell);
    }
    const char* const units[5] = {"(L)", "(L)", "(Kg)", "(Kg)", "(Kg)"};
    // Rows 2 to 6: the five components numbered (1) to (5) with units, and their values V(1) to
    // V(5) in column 2.
    for (int r = 0; r < 5; ++r) {
        const int flow = pdf.CreateTextflow(
            "(" + Int(r + 1) + ")" + BodyCompositionComponents[6 + r] + units[r], centredFlow);
        table = pdf.AddTableCell(table, 1, r + 2, "", "textflow=" + Int(flow) + flowCell);
        table = pdf.AddTableCell(table, 2, r + 2, V(r + 1), line);
    }
    // Columns 3 to 6 form a staircase: (6) spans all four in row 3, (7) starts one column right in
    // row 4, (8) one more in row 5, and (9) spans all four again in row 6, right-aligned; the
    // cells left of each sum are filled blank.
    table = pdf.AddTableCell(table, 3, 2, "", "colspan=4");
    auto sum = [&](const char* label, int component, const char* formula, int value, const char* alignment) {
        return pdf.CreateTextflow(label + std::string(BodyCompositionComponents[component]) + formula + V(value),
                                  centredFlow + alignment);
    };
    int flow = sum("(6)", 2, "=(1)+(2)=", 6, " alignment=left");
    table = pdf.AddTableCell(table, 3, 3, "", "colspan=4 textflow=" + Int(flow) + flowCell);
    table = pdf.AddTableCell(table, 3, 4, "", "");
    flow = sum("(7)", 3, "=(6)+(3)=", 7, " alignment=left");
    table = pdf.AddTableCell(table, 4, 4, "", "colspan=3 textflow=" + Int(flow) + flowCell);
    table = pdf.AddTableCell(table, 3, 5, "", "");
    table = pdf.AddTableCell(table, 4, 5, "", "");
    flow = sum("(8)", 4, "=(7)+(4)=", 8, " alignment=left");
    table = pdf.AddTableCell(table, 5, 5, "", "colspan=2 textflow=" + Int(flow) + flowCell);
    flow = sum("(9)", 5, "=(8)+(5)=", 9, " alignment=right");
    table = pdf.AddTableCell(table, 3, 6, "", "colspan=4 textflow=" + Int(flow) + flowCell);
    PlaceTable(pdf, table, 8, "stroke={line=other} rowheightdefault=22 header=1", 0);

    // 2. Six values on their scales, each with its note, then the waist-to-hip table.
    DrawTitleLine(pdf, std::string("2.") + BodyCompositionTitles[1], 15);
    struct Bar {
        int start, step;
        bool decimal;
        std::string width, caption, value, note;
    };
    const std::string lineBreak = "\n";
    // Each scale: its start and step, whether labels are decimal, the bar width text, the caption,
    // the value shown and the note. The first two values come from the header's height and weight
    // texts, the others from the stored row.
    const Bar bars[6] = {
        {80, 5, false, V(10), std::string("1.") + BodyCompositionLabels[4] + "(Cm)", m_header.Height + "cm",
         BodyCompositionTexts[0] + lineBreak + BodyCompositionTexts[1]},
        {60, 10, false, V(11), std::string("2.") + BodyCompositionLabels[5] + "(Kg)", m_header.Weight + "kg",
         BodyCompositionTexts[2] + lineBreak + BodyCompositionTexts[3]},
        {60, 10, false, V(12), std::string("3.") + BodyCompositionLabels[6], V(7) + "Kg", BodyCompositionTexts[4]},
        {20, 20, false, V(13), std::string("4.") + BodyCompositionLabels[7], V(5) + "Kg", BodyCompositionTexts[5]},
        {0, 5, false, V(14), std::string("5.") + BodyCompositionLabels[8], V(14) + "%", BodyCompositionTexts[6]},
        // Counted from 0.65 in whole hundredths, as on the page (0.85 gives 200).
        {55, 5, true, Int(WaistHipBarWidth(TextAsNumber(V(15)))), std::string("6.") + BodyCompositionLabels[9], V(15),
         BodyCompositionTexts[7]},
    };
    // A scale and its bar stay on one page: the scale's head (20) and ticks
    // (two lines of 12) with their gaps, and the bar's band.
    constexpr double kScaleAndBar = 10 + 20 + 2 + 2 * 12 + 2 + 24;
    for (int b = 0; b < 6; ++b) {
        // A 10-point gap between scales, reserved with no height, so it can start a page and
        // releases any held heads first.
        if (b > 0)
            EnsureSpace(pdf, 10, 0);
        // 82 points: the head row and ticks of DrawGradeTable and the bar band of DrawValueBar
        // with their gaps; the notes may go on to the next page.
        KeepTogether(pdf, kScaleAndBar);
        DrawGradeTable(pdf, bars[b].start, bars[b].step, bars[b].decimal);
        DrawValueBar(pdf, bars[b].width, bars[b].caption, bars[b].value, bars[b].note);
    }
    const int whrWidths[4] = {80, 60, 100, 100};
    int whr = -1;
    for (int c = 0; c < 4; ++c)
        whr = pdf.AddTableCell(whr, c + 1, 1, BodyCompositionLabels[11 + c], "colwidth=" + Int(whrWidths[c]) + " " + line);
    // Rows 2 and 3 hold a label in column 1 and three limit texts fixed in the code.
    const char* const bands[2][3] = {{"<0.9", ">1.0", "<1.0"}, {"<0.8", ">0.85", "<0.85"}};
    for (int r = 0; r < 2; ++r) {
        pdf.AddTableCell(whr, 1, r + 2, BodyCompositionLabels[15 + r], line);
        for (int c = 0; c < 3; ++c)
            pdf.AddTableCell(whr, c + 2, r + 2, bands[r][c], line);
    }
    // Inset 100 narrows this table's box by 100 points on each side.
    PlaceTable(pdf, whr, 5, "rowheightdefault=20 header=1", 100);

    // 3. Nutrition: the indexes, the BMI classes and the BMR note.
    DrawTitleLine(pdf, std::string("3.") + BodyCompositionTitles[2], 15);
    const std::string boldHead =
        "colwidth=100% colspan=2 fittextline={position=center font=" + Int(m_nFont) + " fontsize=12 fakebold=true}";
    int nutrition = pdf.AddTableCell(-1, 1, 1, BodyCompositionTitles[2], boldHead);
    const std::string nutritionValues[4] = {V(16) + "%", V(17) + " Kg/M2", V(18) + " kcal", V(19) + " Kg"};
    for (int r = 0; r < 4; ++r) {
        pdf.AddTableCell(nutrition, 1, r + 2, BodyCompositionIndexes[r], line);
        pdf.AddTableCell(nutrition, 2, r + 2, nutritionValues[r], line);
    }
    PlaceTable(pdf, nutrition, 10, "stroke={line=other} rowheightdefault=24 header=1", 0);
    // Held, so this line is drawn with the BMI table that follows it, on the same page.
    HoldBand(pdf, 10, 14, [](pdf::PdfWriter& writer, double y) {
        writer.FitTextLine(BodyCompositionIndexes[4], 58, y, "fontsize=12");
    });
    int bmi = -1;
    for (int c = 0; c < 7; ++c) {
        const int name = pdf.CreateTextflow(BodyCompositionIndexes[5 + c], centredFlow + " fakebold=true");
        // Seven columns of 14.3% each, about the full width.
        bmi = pdf.AddTableCell(bmi, c + 1, 1, "", "colwidth=14.3% textflow=" + Int(name) + flowCell);
    }
    const char* const classes[7] = {"<18.5", "18.5~22.9", ">=23", "23~24.9", "25~29.9", ">30", ">=40"};
    for (int c = 0; c < 7; ++c)
        pdf.AddTableCell(bmi, c + 1, 2, classes[c], line);
    PlaceTable(pdf, bmi, 5, "stroke={line=other} rowheightdefault=20 header=1", 8);
    const std::string bodyFlow = FlowOptions("fontsize=12 leading=140% begoptlistchar=none");
    const int bmr = pdf.CreateTextflow(BodyCompositionIndexes[12] + lineBreak + FlowText(BodyCompositionTexts[8]), bodyFlow);
    PlaceTextflow(pdf, bmr, 10, 5);

    // 4. The overall assessment: where the five ratios grade.
    const BodyCompositionGrades grades =
        GradeBodyComposition(BodyLeadingInteger(m_header.Weight), BodyLeadingInteger(m_header.Height),
                             m_header.Female, value03, value04, value05, value07);
    // Weight and height come from the header's texts; the four ratios from the numbers read above.
    DrawTitleLine(pdf, std::string("4.") + BodyCompositionTitles[3], 15);
    int grid = pdf.AddTableCell(
        -1, 1, 1, BodyCompositionTitles[3],
        "colwidth=100% colspan=5 fittextline={position=center font=" + Int(m_nFont) + " fontsize=12 fakebold=true}");
    using Rows = std::vector<std::array<std::string, 4>>;
    int row = 2;
    // A group: its name in column 1 spanning its rows, four texts per row in columns 2 to 5.
    auto addGroup = [&](int nameIndex, const Rows& rows) {
        const int name = pdf.CreateTextflow(BodyCompositionClasses[nameIndex], centredFlow);
        pdf.AddTableCell(grid, 1, row, "",
                         "colwidth=27% rowspan=" + Int(static_cast<long long>(rows.size())) + " textflow=" + Int(name) +
                             flowCell);
        for (const auto& texts : rows) {
            for (int c = 0; c < 4; ++c) {
                const int cell = pdf.CreateTextflow(texts[static_cast<std::size_t>(c)], centredFlow);
                pdf.AddTableCell(grid, c + 2, row, "", "textflow=" + Int(cell) + flowCell);
            }
            ++row;
        }
    };
    const BodyGrade order[3] = {BodyGrade::Low, BodyGrade::Standard, BodyGrade::High};
    auto mark = [](bool set) { return set ? std::string("#") : std::string(); };
    auto C = [](int k) { return std::string(BodyCompositionClasses[k]); };
    // Muscle type: the row of the muscle grade, the column of the weight grade.
    Rows muscle = {{"", C(1), C(2), C(3)}};
    // A "#" goes where the muscle grade's row meets the weight grade's column, so at most one of
    // the nine cells is marked.
    for (int r = 0; r < 3; ++r)
        muscle.push_back({C(4 + r), mark(grades.muscle == order[r] && grades.weight == order[0]),
                          mark(grades.muscle == order[r] && grades.weight == order[1]),
                          mark(grades.muscle == order[r] && grades.weight == order[2])});
    addGroup(0, muscle);
    // Nutrition: each nutrient in the column of its own grade.
    Rows nutrients = {{"", C(8), C(9), C(10)}};
    const BodyGrade nutrientGrades[3] = {grades.protein, grades.fat, grades.mineral};
    // Each nutrient row marks the column of its own grade, at most one per row.
    for (int r = 0; r < 3; ++r)
        nutrients.push_back({C(11 + r), mark(nutrientGrades[r] == order[0]), mark(nutrientGrades[r] == order[1]),
                             mark(nutrientGrades[r] == order[2])});
    addGroup(7, nutrients);
    // These two groups carry fixed marks, the same for every measurement.
    addGroup(14, {{"", C(15), C(16), C(17)}, {C(18), "", "#", ""}, {C(19), "", "#", ""}});
    addGroup(20, {{"", C(21), C(22), ""}, {C(18), "#", "", ""}, {C(19), "#", "", ""}});
    PlaceTable(pdf, grid, 10, "stroke={line=other} rowheightdefault=24 header=1", 0);

    // 5. Weight control and its notes.
    DrawTitleLine(pdf, std::string("5.") + BodyCompositionTitles[4], 15);
    const std::string controlHead =
        "colwidth=100% colspan=2 fittextline={position=center font=" + Int(m_nFont) + " fontsize=12 fakebold=true}";
    int control = pdf.AddTableCell(-1, 1, 1, BodyCompositionTitles[4], controlHead);
    // Rows 2 to 5: the four control labels with V(24) to V(27) in kilograms.
    for (int r = 0; r < 4; ++r) {
        pdf.AddTableCell(control, 1, r + 2, BodyCompositionControls[r], line);
        pdf.AddTableCell(control, 2, r + 2, V(24 + r) + " Kg", line);
    }
    PlaceTable(pdf, control, 10, "stroke={line=other} rowheightdefault=24 header=1", 0);
    const int controlNotes = pdf.CreateTextflow(BodyCompositionTexts[9], bodyFlow);
    // Texts 9 to 12 form one flow, each after a line break.
    for (int k = 10; k <= 12; ++k)
        pdf.AddTextflow(controlNotes, lineBreak + BodyCompositionTexts[k], "");
    PlaceTextflow(pdf, controlNotes, 15, 20);

    // 6. The body-type score.
    DrawTitleLine(pdf, std::string("6.") + BodyCompositionTitles[5], 15);
    // One centred bold cell: the title, a colon and V(28).
    const int score = pdf.AddTableCell(
        -1, 1, 1, std::string(BodyCompositionTitles[5]) + ":" + V(28),
        "colwidth=100% fittextline={position=center font=" + Int(m_nFont) + " fontsize=12 fakebold=true}");
    // Inset 80 on both sides narrows the cell's box.
    PlaceTable(pdf, score, 15, "stroke={line=other} rowheightdefault=24", 80);
    const int scoreNote = pdf.CreateTextflow(BodyCompositionTexts[13], centredFlow);
    PlaceTextflow(pdf, scoreNote, 10, 0);
}
