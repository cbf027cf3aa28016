/*
 * Builds the HTML of the body-composition page from fixed templates, wording tables and one row of
 * measured values. Expand turns each template into a BodyFragment. Wording is joined into its text
 * pieces at once, while places left for row values stay open and are recorded with their kind.
 * FormatBodyComposition picks one fragment per mode, from 0 to 25. BuildBodyCompositionPage walks
 * the modes in order: it fills a fragment's open places with formatted values through Fill, or
 * takes its text through Text where it has none. Grades drawn from the row decide which cells of
 * the assessment tables get a mark.
 */
#include "app/catalogue/Vocabulary.h"
#include "app/reports/BodyComposition.h"
#include "app/reports/HtmlFragments.h"
#include "platform/base/NumberFormat.h"

#include <initializer_list>

namespace {

// Fragment templates. "%s", "%d" and "%c" mark places; a place is filled either
// with wording when the fragment is made or left open for a value of the row.
// Only these templates are ever scanned for places: wording and values are
// inserted as they are, whatever "%" they hold.

const char* const kTitle =
    "<TABLE width=590 align=center border=0><TR><TD><Font size=3><STRONG>%s</STRONG></Font></TD></TR></TABLE>";

// Six heading cells, all filled in mode 0 with names from BodyCompositionComponents; it opens the
// table that kCompositionRows closes.
const char* const kCompositionHead =
    "<TABLE class=table cellSpacing=0 cellPadding=3 width=590 align=center border=0>"
    "<TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td width=110><STRONG>%s</STRONG></TD>"
    "<TD class=td width=40><STRONG>%s</STRONG></TD><TD class=td width=110><STRONG>%s</STRONG></TD>"
    "<TD class=td width=110><STRONG>%s</STRONG></TD><TD class=td width=110><STRONG>%s</STRONG></TD>"
    "<TD class=td width=110><STRONG>%s</STRONG></TD></TR>";

// "align=mleftiddle" in the fourth row is part of the page as it has always been written.
const char* const kCompositionRows =
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>(1)%s(L)</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td align=middle colspan=4>&nbsp;</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>(2)%s(L)</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td align=left colspan=4>(6)%s=(1)+(2)=%s</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>(3)%s(Kg)</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td2>&nbsp;</td>"
    "<TD class=td align=left colspan=3>(7)%s=(6)+(3)=%s</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>(4)%s(Kg)</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td2>&nbsp;</td><TD class=td2>&nbsp;</td>"
    "<TD class=td align=mleftiddle colspan=2>(8)%s=(7)+(4)=%s</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>(5)%s(Kg)</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td align=right colspan=4>&nbsp;(9)%s=(8)+(5)=%s</TD></TR>"
    "</TABLE>%s\n";

// Each bar row has three places: the name, the image width that draws the bar, and the value. Name
// and value are pasted in as literals, so BAR_ROW("1.%s(Cm)", "%scm") puts its unit around the
// places.
#define BAR_ROW(name, value)                                                                                    \
    "<TABLE align=center cellSpacing=0 cellPadding=0 width=600 border=0><TR><TD width=125 align=center>"      \
    "<FONT size=2>" name "</FONT></TD><TD align=left width=475 colSpan=10 valign=center>"                     \
    "<img src=Mark.jpg width=%s height=15 border=0/>&nbsp;<FONT size=3>" value "</FONT></TD></TR></TABLE>"

// Indexed by bar number 0 to 5, the same number that Scale, Bar and Note take.
const char* const kBars[6] = {
    BAR_ROW("1.%s(Cm)", "%scm"), BAR_ROW("2.%s(Kg)", "%skg"), BAR_ROW("3.%s", "%sKg"),
    BAR_ROW("4.%s", "%sKg"),     BAR_ROW("5.%s", "%s"),       BAR_ROW("6.%s", "%s"),
};
#undef BAR_ROW

const char* const kNoteTwoLines = "<TABLE width=590 align=center border=0><TR><TD width=20></TD><TD><b>%s:</b>%s"
                                  "</TD></TR><TR><TD width=20></TD><TD>%s</TD></TR></TABLE>";
const char* const kNoteOneLine =
    "<TABLE width=590 align=center border=0><TR><TD width=20></TD><TD><b>%s:</b>%s</TD></TR></TABLE>";
// Leaves its table open; kWhrTable, which Note always appends right after it, closes it.
const char* const kNoteOpeningWhr =
    "<TABLE width=590 align=center border=0><TR><TD width=20></TD><TD><b>%s:</b>%s</TD></TR>";

// The four heading places and the two row labels are wording; the limits in the two rows are fixed
// text, not places.
const char* const kWhrTable =
    "<TR><TD width=20></TD><TD><TABLE align=center border=0><TR align=center><TD width=80>%s</TD>"
    "<TD width=60>%s</TD><TD width=100>%s</TD><TD width=100>%s</TD></TR>"
    "<TR align=center><TD>%s</TD><TD><0.9</TD><TD>>1.0</TD><TD><1.0</TD></TR>"
    "<TR align=center><TD>%s</TD><TD><0.8</TD><TD>>0.85</TD><TD><0.85</TD></TR></TABLE></TD></TR></TABLE>\n";

// One heading place, then four label and value pairs; the units after the value places stay in the
// template, so mode 19 fills only the numbers.
const char* const kNutritionTable =
    "<TABLE class=table cellSpacing=0 cellPadding=3 width=590 align=center border=0>"
    "<TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td colspan=2><STRONG>%s</STRONG></TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s Kg/M<sup>2</sup></TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s kcal</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s Kg</TD></TR></TABLE>";

// A caption place and seven class headings, all wording; the ranges under them are fixed text.
const char* const kBmiClasses =
    "<TABLE width=590 align=center border=0><TR><TD></TD><TD>%s:</TD></TR></TABLE>"
    "<TABLE class=table cellSpacing=0 cellPadding=3 width=570 align=center border=0>"
    "<TR class=td align=middle><TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD>"
    "<TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD>"
    "<TD class=td><STRONG>%s</STRONG></TD><TD class=td><STRONG>%s</STRONG></TD>"
    "<TD class=td><STRONG>%s</STRONG></TD></TR>"
    "<TR class=td align=left><TD class=td align=middle><18.5</TD><TD class=td align=middle>18.5~22.9</TD>"
    "<TD class=td align=middle>>=23</TD><TD class=td align=middle>23~24.9</TD>"
    "<TD class=td align=middle>25~29.9</TD><TD class=td align=middle>>30</TD>"
    "<TD class=td align=middle>>=40</TD></TR></TABLE>";

const char* const kBmrNote =
    "<TABLE width=590 align=center border=0><TR><TD></TD><TD>%s</TD></TR><TR><TD></TD><TD>%s</TD></TR></TABLE>\n";

// Opens the assessment table, whose group cell spans four rows: this header row and the three from
// kAssessmentRows. kSymmetryGroup closes the table in mode 23, so modes 21 to 23 must be appended
// in that order.
const char* const kAssessmentHead =
    "<TABLE class=table cellSpacing=0 cellPadding=3 width=590 align=center border=0>"
    "<TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td colspan=5><STRONG>%s</STRONG></TD></TR>"
    "<TR class=td align=left bgcolor=#CCCCCC><TD class=td align=middle rowspan=4>%s</TD>"
    "<TD class=td align=middle>&nbsp;</TD><TD class=td align=middle width=100>%s</TD>"
    "<TD class=td align=middle width=100>%s</TD><TD class=td align=middle width=100>%s</TD></TR>";

// One name cell followed by three mark cells.
#define ASSESSMENT_ROW                                                                                          \
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD>" \
    "<TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD></TR>"
// Three rows and twelve places: a name and three marks for each row.
const char* const kAssessmentRows = ASSESSMENT_ROW ASSESSMENT_ROW ASSESSMENT_ROW;
#undef ASSESSMENT_ROW

const char* const kAssessmentGroupHead =
    "<TR class=td align=left bgcolor=#CCCCCC><TD class=td align=middle rowspan=4>%s</TD>"
    "<TD class=td align=middle>&nbsp;</TD><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD></TR>";

// A group of three rows whose two lower rows carry a fixed '#' mark, so none of their cells is
// open.
const char* const kBalanceGroup =
    "<TR class=td align=left bgcolor=#CCCCCC><TD class=td align=middle rowspan=3>%s</TD>"
    "<TD class=td align=middle>&nbsp;</TD><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td align=middle>%s</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD><TD class=td>&nbsp;</TD>"
    "<TD class=td align=middle>#</TD><TD class=td align=middle>&nbsp;</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD><TD class=td>&nbsp;</TD>"
    "<TD class=td align=middle>#</TD><TD class=td align=middle>&nbsp;</TD></TR>";

// Like kBalanceGroup, but with the fixed mark one column further left; it closes the table opened
// by kAssessmentHead.
const char* const kSymmetryGroup =
    "<TR class=td align=left bgcolor=#CCCCCC><TD class=td align=middle rowspan=3>%s</TD>"
    "<TD class=td align=middle>&nbsp;</TD><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s</TD><TD class=td align=middle>&nbsp;</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>#</TD><TD class=td align=middle>&nbsp;</TD>"
    "<TD class=td align=middle>&nbsp;</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>#</TD><TD class=td align=middle>&nbsp;</TD>"
    "<TD class=td align=middle>&nbsp;</TD></TR></TABLE>\n";

const char* const kWeightControlTable =
    "<TABLE class=table cellSpacing=0 cellPadding=3 width=590 align=center border=0>"
    "<TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td colspan=5><STRONG>%s</STRONG></TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s Kg</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s Kg</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s Kg</TD></TR>"
    "<TR class=td align=left bgcolor=ebf5fb height=32><TD class=td align=middle>%s</TD>"
    "<TD class=td align=middle>%s Kg</TD></TR></TABLE>";

// The leading place takes a spacer before the four note lines.
const char* const kWeightControlNotes =
    "%s<TABLE width=590 align=center border=0><TR><TD width=20></TD><TD> %s</TD></TR>"
    "<TR><TD width=20></TD><TD> %s</TD></TR><TR><TD width=20></TD><TD> %s</TD></TR>"
    "<TR><TD width=20></TD><TD> %s</TD></TR></TABLE>\n";

// Places in order: spacer, title, score value, spacer, closing text.
const char* const kScore =
    "%s<TABLE class=table cellSpacing=0 cellPadding=3 width=400 align=center border=0>"
    "<TR class=td align=middle bgcolor=b3d9ed height=28><TD class=td><STRONG>%s:%s</STRONG></TD></TR>"
    "</TABLE>%s<TABLE width=590 align=center border=0><TR align=center><TD> %s</TD></TR></TABLE>\n";

const char* const kMark = "#";
const char* const kNoMark = "&nbsp;";

// A fragment of one piece and no places; the text is kept as given and never scanned, so a '%' in
// it stays plain text.
BodyFragment Lit(std::string text)
{
    BodyFragment f;
    f.pieces.push_back(std::move(text));
    return f;
}

// An open place of the given kind.
BodyFragment Open(char kind = 's')
{
    BodyFragment f;
    // Two empty pieces around the place let Append join the text on either side of it. Fragments
    // built by Lit, Open, Append and Expand keep one more piece than they have places.
    f.pieces = {"", ""};
    f.places.assign(1, kind);
    return f;
}

// Joins two fragments so that the first piece of more continues the last piece of to. Example: to
// = ["a","b"] with place s and more = ["c","d"] with place c give ["a","bc","d"] with places "sc".
void Append(BodyFragment& to, const BodyFragment& more)
{
    // An empty to gets one empty piece so it can be extended; an empty more adds nothing.
    if (to.pieces.empty())
        to.pieces.emplace_back();
    if (more.pieces.empty())
        return;
    to.pieces.back() += more.pieces.front();
    to.pieces.insert(to.pieces.end(), more.pieces.begin() + 1, more.pieces.end());
    to.places += more.places;
}

// Puts `args` into the places of `tmpl` in order.
BodyFragment Expand(std::string_view tmpl, std::initializer_list<BodyFragment> args)
{
    BodyFragment f = Lit({});
    auto arg = args.begin();
    std::size_t start = 0;
    // Stops one short of the end, so a '%' as the last character is copied as text.
    for (std::size_t i = 0; i + 1 < tmpl.size(); ++i) {
        // Only %s, %d and %c are places; any other '%' stays in the text.
        if (tmpl[i] != '%' || (tmpl[i + 1] != 's' && tmpl[i + 1] != 'd' && tmpl[i + 1] != 'c'))
            continue;
        f.pieces.back().append(tmpl.substr(start, i - start));
        // Arguments go to the places in order. Once they run out, each further place stays open
        // with the template's own kind, and arguments beyond the last place are dropped. Example:
        // "<b>%s</b>%d" with {Lit("X")} gives pieces "<b>X</b>" and "" with one open place d.
        Append(f, arg != args.end() ? *arg++ : Open(tmpl[i + 1]));
        start = i + 2;
        // Skips the kind letter so it is not read as the start of the next place.
        ++i;
    }
    // Copies what follows the last place; with no places, this is the whole template.
    f.pieces.back().append(tmpl.substr(start));
    return f;
}

BodyFragment Spacer(int height)
{
    return Lit(FormatSpacer(height));
}

// Numbers are 1-based: Title(3) reads "3." followed by BodyCompositionTitles[2].
BodyFragment Title(int number)
{
    return Expand(kTitle, {Lit(base::FormatInt(number) + "." + BodyCompositionTitles[number - 1])});
}

BodyFragment Join(std::initializer_list<BodyFragment> parts)
{
    BodyFragment f = Lit({});
    for (const BodyFragment& p : parts)
        Append(f, p);
    return f;
}

const char* L(int i) { return BodyCompositionLabels[i]; }
const char* C(int i) { return BodyCompositionClasses[i]; }
const char* Tx(int i) { return BodyCompositionTexts[i]; }

// Each bar's section opens with a ruler. Bar 0 puts the heading of section 2 in front instead of a
// spacer, so the bars start a new section.
BodyFragment Scale(int bar)
{
    switch (bar) {
    case 0: return Join({Title(2), Lit(FormatRuler(80, 5, true))});
    case 1: return Join({Spacer(20), Lit(FormatRuler(60, 10, true))});
    case 2: return Join({Spacer(20), Lit(FormatRuler(60, 10, true))});
    case 3: return Join({Spacer(20), Lit(FormatRuler(20, 20, true))});
    case 4: return Join({Spacer(20), Lit(FormatRuler(0, 5, true))});
    default: return Join({Spacer(20), Lit(FormatRuler(55, 5, false))});
    }
}

// The name comes from L(4 + bar); bar 4, for example, uses L(8). Bar 4 splits its value place into
// %s and %c so the caller can pass the percent sign as its own value. Bars 4 and 5 mark the width
// place as %d.
BodyFragment Bar(int bar)
{
    const BodyFragment name = Lit(L(4 + bar));
    switch (bar) {
    case 4: return Expand(kBars[bar], {name, Open('d'), Join({Open('s'), Open('c')})});
    case 5: return Expand(kBars[bar], {name, Open('d'), Open('s')});
    default: return Expand(kBars[bar], {name, Open(), Open()});
    }
}

// Every note uses the caption L(10); bar 5 adds kWhrTable, which closes the table its note leaves
// open.
BodyFragment Note(int bar)
{
    const BodyFragment caption = Lit(L(10));
    switch (bar) {
    case 0: return Join({Spacer(12), Expand(kNoteTwoLines, {caption, Lit(Tx(0)), Lit(Tx(1))})});
    case 1: return Join({Spacer(12), Expand(kNoteTwoLines, {caption, Lit(Tx(2)), Lit(Tx(3))})});
    case 2: return Join({Spacer(12), Expand(kNoteOneLine, {caption, Lit(Tx(4))})});
    case 3: return Join({Spacer(12), Expand(kNoteOneLine, {caption, Lit(Tx(5))})});
    case 4: return Join({Spacer(12), Expand(kNoteOneLine, {caption, Lit(Tx(6))})});
    default:
        return Join({Spacer(12), Expand(kNoteOpeningWhr, {caption, Lit(Tx(7))}),
                     Expand(kWhrTable, {Lit(L(11)), Lit(L(12)), Lit(L(13)), Lit(L(14)), Lit(L(15)), Lit(L(16))})});
    }
}

// Names come from C(firstName) to C(firstName + 2), and the nine open places follow row by row.
// Example: AssessmentRows(4) names its rows C(4), C(5) and C(6).
BodyFragment AssessmentRows(int firstName)
{
    return Expand(kAssessmentRows, {Lit(C(firstName)), Open(), Open(), Open(), Lit(C(firstName + 1)), Open(),
                                    Open(), Open(), Lit(C(firstName + 2)), Open(), Open(), Open()});
}

// Maps a grade to its mark column; any other grade gives -1, which matches no column, so that row
// or column stays unmarked.
int GradeIndex(BodyGrade g)
{
    switch (g) {
    case BodyGrade::Low: return 0;
    case BodyGrade::Standard: return 1;
    case BodyGrade::High: return 2;
    default: return -1;
    }
}

std::string Mark(bool set)
{
    return set ? kMark : kNoMark;
}

} // namespace

// Gives the fragment back as a template, writing each open place as '%' and its kind. Example:
// pieces ["a","b"] with place 'd' give "a%db". A fragment without open places comes out as plain
// HTML.
std::string BodyFragment::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += pieces[i];
        if (i < places.size()) {
            text += '%';
            text += places[i];
        }
    }
    return text;
}

// Puts values[i] after piece i. Values beyond the places are ignored, and a place without a value
// is left empty rather than written as '%s'.
std::string BodyFragment::Fill(const std::vector<std::string>& values) const
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        text += pieces[i];
        if (i < places.size() && i < values.size())
            text += values[i];
    }
    return text;
}

// Mode 0 is the composition table, modes 1 to 18 the six bar sections and modes 19 to 25 the later
// tables; any other mode gives an empty fragment.
BodyFragment FormatBodyComposition(int mode)
{
    if (mode == 0) {
        const char* const* n = BodyCompositionComponents;
        // Nine open places in reading order: the values of rows 1 and 2, sum (6), the value of row
        // 3, sum (7), and so on up to sum (9); the last place takes a spacer.
        return Join({Title(1),
                     Expand(kCompositionHead, {Lit(n[0]), Lit(n[1]), Lit(n[2]), Lit(n[3]), Lit(n[4]), Lit(n[5])}),
                     Expand(kCompositionRows, {Lit(n[6]), Open(), Lit(n[7]), Open(), Lit(n[2]), Open(), Lit(n[8]),
                                               Open(), Lit(n[3]), Open(), Lit(n[9]), Open(), Lit(n[4]), Open(),
                                               Lit(n[10]), Open(), Lit(n[5]), Open(), Spacer(12)})});
    }
    if (mode >= 1 && mode <= 18) {
        // Three modes per bar: ruler, bar, note. Example: mode 14 gives bar 4 with remainder 1, so
        // Bar(4).
        const int bar = (mode - 1) / 3;
        switch ((mode - 1) % 3) {
        case 0: return Scale(bar);
        case 1: return Bar(bar);
        default: return Note(bar);
        }
    }
    const char* const* x = BodyCompositionIndexes;
    switch (mode) {
    // Five open places: the first value, its percent sign in the %c place, then three single
    // values.
    case 19:
        return Join({Spacer(12), Title(3),
                     Expand(kNutritionTable, {Lit(BodyCompositionTitles[2]), Lit(x[0]), Join({Open('s'), Open('c')}),
                                              Lit(x[1]), Open(), Lit(x[2]), Open(), Lit(x[3]), Open()})});
    // All wording, so the fragment has no open places.
    case 20:
        return Join({Spacer(12),
                     Expand(kBmiClasses,
                            {Lit(x[4]), Lit(x[5]), Lit(x[6]), Lit(x[7]), Lit(x[8]), Lit(x[9]), Lit(x[10]), Lit(x[11])}),
                     Spacer(12), Expand(kBmrNote, {Lit(x[12]), Lit(Tx(8))})});
    // The head and the first three assessment rows, with nine open mark places.
    case 21:
        return Join({Spacer(12), Title(4),
                     Expand(kAssessmentHead, {Lit(BodyCompositionTitles[3]), Lit(C(0)), Lit(C(1)), Lit(C(2)), Lit(C(3))}),
                     AssessmentRows(4)});
    // A second group of three rows, again with nine open marks.
    case 22:
        return Join({Expand(kAssessmentGroupHead, {Lit(C(7)), Lit(C(8)), Lit(C(9)), Lit(C(10))}), AssessmentRows(11)});
    // Both remaining groups are all wording; kSymmetryGroup closes the assessment table.
    case 23:
        return Join({Expand(kBalanceGroup, {Lit(C(14)), Lit(C(15)), Lit(C(16)), Lit(C(17)), Lit(C(18)), Lit(C(19))}),
                     Expand(kSymmetryGroup, {Lit(C(20)), Lit(C(21)), Lit(C(22)), Lit(C(18)), Lit(C(19))})});
    // Four open places, one per weight row; the notes below have none.
    case 24: {
        const char* const* c = BodyCompositionControls;
        return Join({Spacer(12), Title(5),
                     Expand(kWeightControlTable, {Lit(BodyCompositionTitles[4]), Lit(c[0]), Open(), Lit(c[1]), Open(),
                                                  Lit(c[2]), Open(), Lit(c[3]), Open()}),
                     Expand(kWeightControlNotes, {Spacer(12), Lit(Tx(9)), Lit(Tx(10)), Lit(Tx(11)), Lit(Tx(12))})});
    }
    // One open place, for the score.
    case 25:
        return Join({Spacer(12), Title(6),
                     Expand(kScore, {Spacer(4), Lit(BodyCompositionTitles[5]), Open(), Spacer(12), Lit(Tx(13))})});
    default:
        return BodyFragment{};
    }
}

// Returns an empty string when any shown value of the row is missing; otherwise returns the page,
// built section by section in mode order.
std::string BuildBodyCompositionPage(const BodyCompositionRow& row, const ReportHeader& header)
{
    // Every value the page shows must be there; Value20 to Value23 are not shown.
    for (std::size_t c = 1; c <= row.size(); ++c) {
        if ((c < 20 || c > 23) && !row[c - 1])
            return {};
    }
    // Columns are 1-based: raw(1) reads row[0].
    auto raw = [&row](int column) { return *row[static_cast<std::size_t>(column - 1)]; };
    // Each value is printed with at most 15 significant digits.
    auto text = [&raw](int column) { return base::FormatSignificant(raw(column), 15); };
    auto fill = [](int mode, const std::vector<std::string>& values) { return FormatBodyComposition(mode).Fill(values); };
    auto append = [](int mode) { return FormatBodyComposition(mode).Text(); };

    std::string page;
    // Nine values in the order mode 0's places expect: row values 1 to 5 interleaved with the sums
    // 6 to 9.
    page += fill(0, {text(1), text(2), text(6), text(3), text(7), text(4), text(8), text(5), text(9)});

    // Each bar section is ruler, bar and note, in that order. Bars 0 and 1 put the header's height
    // and weight, escaped as HTML, in the value place, while the row value fills the width place.
    page += append(1) + fill(2, {text(10), EscapeHtml(header.Height)}) + append(3);
    page += append(4) + fill(5, {text(11), EscapeHtml(header.Weight)}) + append(6);
    page += append(7) + fill(8, {text(12), text(7)}) + append(9);
    page += append(10) + fill(11, {text(13), text(5)}) + append(12);
    // Bars 4 and 5 get their width from the raw value through the width functions. Bar 4 also gets
    // the percent sign as a separate value for its %c place.
    page += append(13) + fill(14, {base::FormatInt(FatRateBarWidth(raw(14))), text(14), "%"}) + append(15);
    page += append(16) + fill(17, {base::FormatInt(WaistHipBarWidth(raw(15))), text(15)}) + append(18);

    // text(16) is followed by '%' in the same way.
    page += fill(19, {text(16), "%", text(17), text(18), text(19)});
    page += append(20);

    // Weight and height are taken from the leading integer of the header's text.
    const BodyCompositionGrades g =
        GradeBodyComposition(BodyLeadingInteger(header.Weight), BodyLeadingInteger(header.Height), header.Female,
                             raw(3), raw(4), raw(5), raw(7));
    std::vector<std::string> muscleMarks;
    // A 3 by 3 grid, with rows by muscle grade and columns by weight grade, marked '#' where the
    // two meet. Example: muscle Standard and weight High mark only entry 1*3+2 = 5.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            muscleMarks.push_back(Mark(GradeIndex(g.muscle) == r && GradeIndex(g.weight) == c));
    }
    std::vector<std::string> nutritionMarks;
    // One row each for protein, fat and mineral, with the mark in the column of its grade.
    for (BodyGrade grade : {g.protein, g.fat, g.mineral}) {
        for (int c = 0; c < 3; ++c)
            nutritionMarks.push_back(Mark(GradeIndex(grade) == c));
    }
    // Modes 21, 22 and 23, in this order, open, extend and close the assessment table.
    page += fill(21, muscleMarks);
    page += fill(22, nutritionMarks);
    page += append(23);

    // Values 24 to 27 go to the four weight rows, and value 28 to the score.
    page += fill(24, {text(24), text(25), text(26), text(27)});
    page += fill(25, {text(28)});
    return page;
}
