#pragma once
#include <memory>
#include <string>

namespace pdf {

// Writes one PDF document: A4 pages of text lines, text flows, tables,
// images and straight lines, set in the report font "fonts/msgothic".
// Coordinates are points with the origin at the lower left of the page;
// handles are ints (a table handle of -1 asks for a new table); option lists
// are "key=value" texts. Texts are UTF-8, printed as PrintableText
// (FontSet.h) makes them: what the converted font cannot show prints as 〓.
//
// Every operation throws PdfError when it fails, except the three loading
// operations (BeginDocument, LoadFont, LoadImage), which return -1 instead
// once SetOption("errorpolicy=return") was given. Nothing is written to the
// chosen path until EndDocument succeeds; a document that is never ended
// leaves an earlier file at that path as it was.
//
// The text is set in simple single-byte fonts named /MS-Gothic of at most
// 256 codes each, each with a compressed ToUnicode map of one code range,
// so that the font tool can turn them into one composite Japanese font.
// One object per document, used by one thread at a time.
class PdfWriter {
public:
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // "errorpolicy=return|exception", "searchpath={{dir} ...}" (folders in
    // which LoadImage looks for relative file names, relative to the current folder).
    void SetOption(const std::string& options);

    int BeginDocument(const std::string& path, const std::string& options);
    void EndDocument(const std::string& options);
    // A document information entry ("Creator", "Title", ...).
    void SetInfo(const std::string& key, const std::string& value);

    // The one built-in font is "fonts/msgothic" with encoding "unicode".
    int LoadFont(const std::string& name, const std::string& encoding, const std::string& options);
    // Image type "auto": PNG, JPEG and the other formats the image library reads.
    int LoadImage(const std::string& type, const std::string& file, const std::string& options);
    void CloseImage(int image);

    void BeginPage(double width, double height, const std::string& options);
    void EndPage(const std::string& options);

    // The font of text lines that name none; reset at every page start.
    void SetFont(int font, double size);
    // One line of text. Options: font, fontsize, fakebold, fillcolor,
    // boxsize={w h} and position={horizontal vertical}; without a box the
    // baseline starts at x, y. Text wider than its box is set smaller.
    void FitTextLine(const std::string& text, double x, double y, const std::string& options);
    // Options: fitmethod=nofit (natural size times "scale") or entire
    // (stretched to "boxsize"); lower left corner at x, y.
    void FitImage(int image, double x, double y, const std::string& options);

    // Text flows. Options: fontname, encoding, fontsize, alignment, leading,
    // fakebold, fillcolor, begoptlistchar=none; text added to a flow keeps
    // the options in force and changes those it names. Line breaks are
    // taken from the text; option lists are never read from inside it.
    int CreateTextflow(const std::string& text, const std::string& options);
    int AddTextflow(int textflow, const std::string& text, const std::string& options);
    // Pours the rest of the flow into the box: "_stop" when all of it was
    // placed, "_boxfull" when text is left over, "_boxempty" when not even
    // one line fits. A flow whose next line a box refused gets that line
    // into the next box even when it is too tall for it. Options:
    // verticalalign=top|center|bottom; blind=true lays the text out (for
    // InfoTextflow) as this fit would, without placing it.
    std::string FitTextflow(int textflow, double llx, double lly, double urx, double ury, const std::string& options);
    // "textheight": the height of the text placed by the last fit.
    double InfoTextflow(int textflow, const std::string& keyword);
    void DeleteTextflow(int textflow);

    // Tables. Cell options: colwidth (points or per cent), rowheight,
    // colspan, rowspan, margin, margintop, textflow and fittextflow,
    // fittextline={font fontsize position fakebold fillcolor} for the cell
    // text, image and fitimage={fitmethod=nofit scale}. A flow put into a
    // cell belongs to the table from then on.
    int AddTableCell(int table, int column, int row, const std::string& text, const std::string& options);
    // Places the rows not placed yet, from the top of the box: "_stop" when
    // all are placed, "_boxfull" when rows are left over, "_error" when not
    // even the next row fits. Rows joined by a spanning cell go together; a
    // group that one box refused and the next cannot hold either is split
    // between lines of its text flows. Options: stroke={line=other} (cell
    // borders), rowheightdefault=<points>|minimum, header=<n> (the first n
    // rows head every part and are never placed without a row below them),
    // splitheight=<points> (the height of the largest box to come: a group
    // taller than that is split at once, from this box on), blind=true (the
    // result this fit would give; nothing is placed, "vertboxgap" stays).
    std::string FitTable(int table, double llx, double lly, double urx, double ury, const std::string& options);
    // "vertboxgap": room left between the table's last placed row and the box's lower edge.
    double InfoTable(int table, const std::string& keyword);
    void DeleteTable(int table, const std::string& options);

    // Colour of lines ("stroke"), of text and areas ("fill") or both
    // ("fillstroke"); `color` is "#RRGGBB" or a name such as "black". The four
    // component values are not used with these colour texts.
    void SetColor(const std::string& type, const std::string& color, double c1, double c2, double c3, double c4);
    void SetLineWidth(double width);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Stroke();

    // Why the last loading operation returned -1.
    const std::string& LastErrorMessage() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace pdf
