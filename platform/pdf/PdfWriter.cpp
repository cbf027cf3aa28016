/*
 * Implements the PdfWriter calls on top of one Impl that holds a single open document, its current
 * page, and handle maps for fonts, images, text flows and tables. Each public call goes through
 * Run, which adds the operation name to any PdfError that escapes. Drawing calls append operators
 * to the page's content text. FinishPage writes the content stream, a resource object and a page
 * object. An image is written the first time it is drawn, while font objects are reserved on first
 * use but written only when the document ends. Calls must follow the order BeginDocument,
 * BeginPage, drawing, EndPage, EndDocument; EndDocument writes the pages tree, catalog and info,
 * commits the file and drops every handle.
 */
#include "platform/pdf/PdfWriter.h"

#include "platform/base/NumberFormat.h"
#include "platform/pdf/FontSet.h"
#include "platform/pdf/ImageData.h"
#include "platform/pdf/OptionList.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfFile.h"
#include "platform/pdf/Style.h"
#include "platform/pdf/Table.h"
#include "platform/pdf/Textflow.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace pdf {
namespace {

// Slack for comparing a text width with its box, so that rounding alone does not shrink a line
// that just fits.
constexpr double kTolerance = 1e-6;
constexpr double kBorderWidth = 0.5;
// The only font name FontByName and LoadFont accept; any other name fails.
constexpr const char* kBuiltInFont = "fonts/msgothic";

// The operation name is left empty here so that Run can fill in the name of the public call.
[[noreturn]] void Fail(int number, const std::string& message) { throw PdfError(number, {}, message); }

// A run of characters drawn in one style.
struct Span {
    int font = -1;
    double size = 0;
    bool fakebold = false;
    Color fill;
    std::u32string text;
};

// objects and resources grow together: index k stands for font object k of the FontSet. descriptor
// is assigned only in WriteFonts.
struct LoadedFont {
    std::string name;
    FontSet set;
    std::vector<int> objects;   // object number of each font object, reserved on first use
    std::vector<int> resources; // resource index of each font object ("/F<index>")
    int descriptor = 0;
};

struct LoadedImage {
    std::optional<ImageData> data; // released once written
    int width = 0;
    int height = 0;
    int object = 0; // 0 until first drawn
};

// position is the index of the next item to place. lastHeight is the height of the latest fit,
// blind or not, as InfoTextflow reports it. ownerTable is the owning table's handle once the flow
// is put in a cell.
struct FlowState {
    Textflow flow;
    std::size_t position = 0;
    double lastHeight = 0;
    int ownerTable = -1;
    bool refused = false; // the last box could not hold its next line: the next one gets it all the same
};

struct TableState {
    Table table;
    // Listed so that DeleteTable can delete the table's flows along with it.
    std::vector<int> flows; // flows that belong to the table
};

// The fonts set lists each (font, object) pair only once for the page's font dictionary.
// currentFont and currentSize come from SetFont and serve as defaults for text lines and cell
// lines on this page.
struct Page {
    double width = 0;
    double height = 0;
    std::string content;
    std::set<std::pair<int, int>> fonts; // (font handle, font object)
    std::map<int, int> images;           // image handle -> object
    int currentFont = -1;
    double currentSize = 0;
};

bool IsAbsolute(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isAbsolute(); }

// Widths are in thousandths of the font size, so a character width of 500 at size 12 adds 6
// points.
double TextWidth(std::u32string_view text, double size)
{
    double width = 0;
    for (char32_t c : text)
        width += FontMetrics::Width(c) * size / 1000.0;
    return width;
}

double AlignmentFraction(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left:
        return 0;
    case Alignment::Center:
        return 0.5;
    case Alignment::Right:
        return 1;
    }
    return 0;
}

// Two lowercase hex digits, so 0xA3 gives "a3".
std::string HexCode(std::uint8_t code)
{
    static const char digits[] = "0123456789abcdef";
    return {digits[code >> 4], digits[code & 0xF]};
}

// Glyph names let a viewer that lacks the font find the characters
// ("/uni3042", "/u1F600").
std::string GlyphName(char32_t c)
{
    static const char digits[] = "0123456789ABCDEF";
    const int nibbles = c > 0xFFFF ? 6 : 4;
    std::string name = c > 0xFFFF ? "/u" : "/uni";
    for (int n = nibbles - 1; n >= 0; --n)
        name += digits[(c >> (4 * n)) & 0xF];
    return name;
}

// Only ASCII letters and digits are accepted, so the key can follow "/" as a PDF name with no
// escaping; an empty key is rejected.
bool IsNameText(const std::string& key)
{
    if (key.empty())
        return false;
    for (char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

struct PdfWriter::Impl {
    // Set by errorpolicy; it only affects the paths that report through LoadFailure.
    bool errorsReturn = false;
    // Each searchpath option appends to this list, Reset leaves it as it is, and LoadImage tries
    // it for relative file names.
    std::vector<std::string> searchPath;
    std::string lastError;

    // file is present exactly while a document is open; output is the target it is committed to.
    std::optional<QSaveFile> output;
    std::optional<PdfFile> file;
    // Reserved in BeginDocument so that page objects can name their parent, and written in Finish
    // once all kids are known.
    int pagesObject = 0;
    std::vector<int> pageObjects;
    std::vector<std::pair<std::string, std::string>> info;
    std::optional<Page> page;
    // One counter for all /F resource names across fonts, restarted for each document.
    int nextResource = 1;

    std::vector<LoadedFont> fonts;
    std::map<int, LoadedImage> images;
    std::map<int, FlowState> flows;
    std::map<int, TableState> tables;
    // Handle counters only grow; erasing a handle never frees its number for reuse.
    int nextImage = 0;
    int nextFlow = 0;
    int nextTable = 0;

    // --- checks --------------------------------------------------------------

    void RequireDocument() const
    {
        if (!file)
            Fail(PdfError::kScope, "No document is open");
    }

    Page& RequirePage()
    {
        if (!page)
            Fail(PdfError::kScope, "No page is open");
        return *page;
    }

    // Fonts live in a vector, and Reset alone clears it, so a font handle is simply its index.
    LoadedFont& FontAt(int handle)
    {
        if (handle < 0 || static_cast<std::size_t>(handle) >= fonts.size())
            Fail(PdfError::kHandle, "Unknown font handle " + std::to_string(handle));
        return fonts[static_cast<std::size_t>(handle)];
    }

    LoadedImage& ImageAt(int handle)
    {
        const auto found = images.find(handle);
        if (found == images.end())
            Fail(PdfError::kHandle, "Unknown image handle " + std::to_string(handle));
        return found->second;
    }

    FlowState& FlowAt(int handle)
    {
        const auto found = flows.find(handle);
        if (found == flows.end())
            Fail(PdfError::kHandle, "Unknown text flow handle " + std::to_string(handle));
        return found->second;
    }

    TableState& TableAt(int handle)
    {
        const auto found = tables.find(handle);
        if (found == tables.end())
            Fail(PdfError::kHandle, "Unknown table handle " + std::to_string(handle));
        return found->second;
    }

    // A loading failure: -1 under "errorpolicy=return", otherwise an exception.
    int LoadFailure(const std::string& message)
    {
        if (!errorsReturn)
            Fail(PdfError::kResource, message);
        lastError = message;
        return -1;
    }

    // --- fonts ---------------------------------------------------------------

    std::optional<int> FindFont(const std::string& name) const
    {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i].name == name)
                return static_cast<int>(i);
        }
        return std::nullopt;
    }

    // The handle of a font named in a text flow, loading it the first time.
    int FontByName(const std::string& name)
    {
        if (const auto handle = FindFont(name))
            return *handle;
        if (name != kBuiltInFont)
            Fail(PdfError::kResource, "Font '" + name + "' not found");
        fonts.push_back(LoadedFont{name, {}, {}, {}, 0});
        return static_cast<int>(fonts.size()) - 1;
    }

    // The resource name of a font object, reserving its object on first use.
    std::string FontResource(int handle, int object)
    {
        LoadedFont& font = FontAt(handle);
        while (static_cast<int>(font.objects.size()) <= object) {
            font.objects.push_back(file->Reserve());
            font.resources.push_back(nextResource++);
        }
        page->fonts.emplace(handle, object);
        return "/F" + base::FormatInt(font.resources[static_cast<std::size_t>(object)]);
    }

    // --- drawing -------------------------------------------------------------

    // One line of spans with its baseline starting at x, y.
    void DrawSpans(double x, double y, const std::vector<Span>& spans)
    {
        Page& p = RequirePage();
        std::string text;
        int currentObject = -1;
        int currentFont = -1;
        double currentSize = -1;
        bool bold = false;
        std::optional<Color> fill;
        for (const Span& span : spans) {
            LoadedFont& font = FontAt(span.font);
            std::size_t i = 0;
            while (i < span.text.size()) {
                // The longest stretch of characters in one font object.
                const FontSet::Glyph first = font.set.Encode(span.text[i]);
                std::string codes = HexCode(first.code);
                std::size_t j = i + 1;
                for (; j < span.text.size(); ++j) {
                    const FontSet::Glyph glyph = font.set.Encode(span.text[j]);
                    if (glyph.object != first.object)
                        break;
                    codes += HexCode(glyph.code);
                }
                // Every text object selects its font before it shows anything.
                if (first.object != currentObject || span.font != currentFont || span.size != currentSize) {
                    text += FontResource(span.font, first.object) + " " + Num(span.size) + " Tf\n";
                    // Td is written once, before the first run; each later Tj continues where the
                    // previous one left the pen.
                    if (currentObject < 0)
                        text += Num(x) + " " + Num(y) + " Td\n";
                    currentObject = first.object;
                    currentFont = span.font;
                    currentSize = span.size;
                }
                // Simulated bold strokes the outlines in the text colour.
                if (!fill || span.fill != *fill) {
                    text += span.fill.Operands() + " rg " + span.fill.Operands() + " RG\n";
                    fill = span.fill;
                }
                if (span.fakebold != bold) {
                    // Render mode 2 fills and then strokes the outlines, with a stroke width that
                    // grows with the font size; 0 Tr returns to plain fill.
                    text += span.fakebold ? Num(kFakeBoldWidth * span.size) + " w 2 Tr\n" : std::string("0 Tr\n");
                    bold = span.fakebold;
                }
                text += "<" + codes + "> Tj\n";
                i = j;
            }
        }
        // Spans that hold no characters leave the page content untouched.
        if (text.empty())
            return;
        p.content += "q\nBT\n" + text + "ET\nQ\n";
    }

    // A line wider than a non-zero box shrinks to fit: 120 points of text at size 12 in a
    // 100-point box becomes size 10. The placement fractions place the line in the box. With
    // boxWidth 0 the left edge is x minus width times the horizontal fraction, so horizontal 1
    // makes the line end at x.
    void DrawTextLine(std::u32string_view text, int font, double size, bool fakebold, const Color& fill, double x,
                      double y, double boxWidth, double boxHeight, const Placement& placement)
    {
        if (text.empty())
            return;
        if (size <= 0)
            Fail(PdfError::kOption, "Font size must be positive");
        double width = TextWidth(text, size);
        if (boxWidth > 0 && width > boxWidth + kTolerance) {
            size *= boxWidth / width;
            width = boxWidth;
        }
        const double left = x + (boxWidth - width) * placement.horizontal;
        // With vertical 0 the baseline sits at y; with vertical 1 the top of the ascender touches
        // y + boxHeight.
        const double baseline = y + (boxHeight - FontMetrics::kAscender * size) * placement.vertical;
        DrawSpans(left, baseline, {Span{font, size, fakebold, fill, std::u32string(text)}});
    }

    // Consecutive items with the same font, size, bold and fill are joined into one span. Each
    // line's baseline is measured down from top, and its spare width is split according to its
    // alignment.
    void DrawFlowLines(const Textflow& flow, const std::vector<Textflow::Line>& lines, double left, double top,
                       double width)
    {
        const auto& items = flow.Items();
        const auto& styles = flow.Styles();
        for (const Textflow::Line& line : lines) {
            std::vector<Span> spans;
            for (std::size_t k = line.begin; k < line.end; ++k) {
                const TextStyle& style = styles[items[k].style];
                if (spans.empty() || spans.back().font != style.font || spans.back().size != style.fontsize ||
                    spans.back().fakebold != style.fakebold || spans.back().fill != style.fill)
                    spans.push_back(Span{style.font, style.fontsize, style.fakebold, style.fill, {}});
                spans.back().text += items[k].c;
            }
            const double x = left + (width - line.width) * AlignmentFraction(line.alignment);
            DrawSpans(x, top - line.baseline, spans);
        }
    }

    // The object of an image, written the first time the image is drawn.
    std::string ImageResource(int handle)
    {
        // An alpha channel becomes a separate grey image linked by /SMask. The pixel data is
        // dropped once written, and later draws reuse the object. The resource name comes from the
        // handle, so it stays the same on every page.
        LoadedImage& image = ImageAt(handle);
        if (image.object == 0) {
            const ImageData& data = *image.data;
            int mask = 0;
            if (!data.alpha.empty()) {
                mask = file->Reserve();
                file->WriteStream(mask,
                                  "/Type /XObject /Subtype /Image /Width " + base::FormatInt(data.width) + " /Height " +
                                      base::FormatInt(data.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                  data.alpha);
            }
            image.object = file->Reserve();
            std::string dictionary = "/Type /XObject /Subtype /Image /Width " + base::FormatInt(data.width) +
                                     " /Height " + base::FormatInt(data.height) +
                                     " /ColorSpace /DeviceRGB /BitsPerComponent 8";
            if (mask != 0)
                dictionary += " /SMask " + base::FormatInt(mask) + " 0 R";
            file->WriteStream(image.object, dictionary, data.rgb);
            image.data.reset();
        }
        // The page records the object so that FinishPage can list it; the image itself is written
        // only once.
        page->images[handle] = image.object;
        return "/Im" + base::FormatInt(handle);
    }

    void DrawImage(int handle, double x, double y, double width, double height)
    {
        RequirePage();
        const std::string name = ImageResource(handle);
        // The cm matrix scales the image's unit square to width by height and moves it to x, y.
        page->content += "q\n" + Num(width) + " 0 0 " + Num(height) + " " + Num(x) + " " + Num(y) + " cm\n" + name +
                         " Do\nQ\n";
    }

    // --- option lists ----------------------------------------------------------

    TextStyle ApplyFlowOptions(TextStyle style, const OptionList& options)
    {
        // Starts from the given style, so add_textflow keeps every setting that its option list
        // does not change.
        options.AllowOnly({"fontname", "encoding", "fontsize", "alignment", "leading", "begoptlistchar", "fakebold",
                           "fillcolor"});
        if (const auto encoding = options.Text("encoding"); encoding && *encoding != "unicode")
            Fail(PdfError::kOption, "Encoding '" + *encoding + "' is not supported");
        if (const auto name = options.Text("fontname"))
            style.font = FontByName(*name);
        if (const auto size = options.Number("fontsize")) {
            if (*size <= 0)
                Fail(PdfError::kOption, "Font size must be positive");
            style.fontsize = *size;
        }
        if (const auto alignment = options.Text("alignment")) {
            if (*alignment == "left")
                style.alignment = Alignment::Left;
            else if (*alignment == "center")
                style.alignment = Alignment::Center;
            else if (*alignment == "right")
                style.alignment = Alignment::Right;
            else
                Fail(PdfError::kOption, "Unknown alignment '" + *alignment + "'");
        }
        if (const auto leading = options.LengthValue("leading"))
            style.leading = *leading;
        // Option lists inside the text are never read; "none" is the only setting.
        if (const auto marker = options.Text("begoptlistchar"); marker && *marker != "none")
            Fail(PdfError::kOption, "Option lists inside text are not supported");
        if (const auto bold = options.Bool("fakebold"))
            style.fakebold = *bold;
        if (const auto fill = options.Text("fillcolor"))
            style.fill = ParseColor(*fill);
        return style;
    }

    static Color ParseColor(const std::string& text)
    {
        const auto color = Color::Parse(text);
        if (!color)
            Fail(PdfError::kOption, "Unknown colour '" + text + "'");
        return *color;
    }

    // An absent boxsize gives 0 by 0, which the callers treat as no box; "boxsize={495.0 26}"
    // gives 495 by 26.
    static std::pair<double, double> BoxSize(const OptionList& options)
    {
        const auto size = options.List("boxsize");
        if (!size)
            return {0, 0};
        if (size->size() != 2)
            Fail(PdfError::kOption, "boxsize needs a width and a height");
        const double width = OptionList::ParseNumber((*size)[0]);
        const double height = OptionList::ParseNumber((*size)[1]);
        if (width < 0 || height < 0)
            Fail(PdfError::kOption, "boxsize must not be negative");
        return {width, height};
    }

    // The font handle is checked now. fontsize may stay empty and then falls back, at measuring
    // and drawing time, to the page's current size.
    CellLine ParseCellLine(const OptionList& options)
    {
        options.AllowOnly({"font", "fontsize", "position", "fakebold", "fillcolor"});
        CellLine line;
        if (const auto font = options.Integer("font")) {
            FontAt(*font);
            line.font = *font;
        }
        line.fontsize = options.Number("fontsize");
        if (line.fontsize && *line.fontsize <= 0)
            Fail(PdfError::kOption, "Font size must be positive");
        if (const auto position = options.Text("position"))
            line.placement = Placement::Parse(*position);
        line.fakebold = options.Bool("fakebold").value_or(false);
        if (const auto fill = options.Text("fillcolor"))
            line.fill = ParseColor(*fill);
        return line;
    }

    static VerticalAlign ParseVerticalAlign(const std::string& text)
    {
        if (text == "top")
            return VerticalAlign::Top;
        if (text == "center")
            return VerticalAlign::Center;
        if (text == "bottom")
            return VerticalAlign::Bottom;
        Fail(PdfError::kOption, "Unknown vertical alignment '" + text + "'");
    }

    // room is the spare height: room 30 with Center gives 15. When the content is taller than the
    // box, room is negative and the content starts at the top.
    static double AlignOffset(VerticalAlign align, double room)
    {
        if (room <= 0)
            return 0;
        switch (align) {
        case VerticalAlign::Top:
            return 0;
        case VerticalAlign::Center:
            return room / 2;
        case VerticalAlign::Bottom:
            return room;
        }
        return 0;
    }

    // --- tables ----------------------------------------------------------------

    double CellLineSize(const CellLine& line) const
    {
        if (line.fontsize)
            return *line.fontsize;
        if (page && page->currentSize > 0)
            return page->currentSize;
        Fail(PdfError::kOption, "Cell text without a font size");
    }

    // Height of a cell's content without its margins; of a text flow from `from` on.
    double CellContentHeight(const TableCell& cell, std::size_t from, double width)
    {
        double height = 0;
        if (cell.textflow >= 0)
            height = FlowAt(cell.textflow).flow.Height(from, width);
        if (cell.line && !cell.text.empty())
            height = std::max(height, CellLineSize(*cell.line));
        if (cell.image >= 0) {
            const LoadedImage& image = ImageAt(cell.image);
            height = std::max(height, image.height * cell.imageScale);
        }
        return height;
    }

    // Callbacks let Table measure and split cells without knowing flows. fitFlow returns the index
    // after the last item that fits, and flowEnd returns the item count.
    CellContent TableContent()
    {
        CellContent content;
        content.height = [this](const TableCell& cell, std::size_t from, double width) {
            return CellContentHeight(cell, from, width);
        };
        content.fitFlow = [this](const TableCell& cell, std::size_t from, double width, double height, bool force) {
            return FlowAt(cell.textflow).flow.Fit(from, width, height, force).next;
        };
        content.flowEnd = [this](const TableCell& cell) { return FlowAt(cell.textflow).flow.Size(); };
        return content;
    }

    // Margins are taken off all four sides first. An image is centred horizontally and also
    // vertically unless the cell is cut and shown from the top.
    void DrawCell(const TableCell& cell, const Table::PlacedCell& placed, double left, double bottom, double width,
                  double height)
    {
        const double innerLeft = left + cell.marginLeft;
        const double innerBottom = bottom + cell.marginBottom;
        const double innerWidth = width - cell.marginLeft - cell.marginRight;
        const double innerHeight = height - cell.marginTop - cell.marginBottom;
        // A cell cut by the lower edge of the box shows its content from the top.
        if (cell.image >= 0) {
            const LoadedImage& image = ImageAt(cell.image);
            const double w = image.width * cell.imageScale;
            const double h = image.height * cell.imageScale;
            DrawImage(cell.image, innerLeft + (innerWidth - w) / 2,
                      innerBottom + (innerHeight - h) * (placed.fromTop ? 1.0 : 0.5), w, h);
        }
        if (cell.line && !cell.text.empty()) {
            Placement linePlacement = cell.line->placement;
            if (placed.fromTop)
                linePlacement.vertical = 1;
            DrawTextLine(cell.text, cell.line->font, CellLineSize(*cell.line), cell.line->fakebold, cell.line->fill,
                         innerLeft, innerBottom, innerWidth, innerHeight, linePlacement);
        }
        if (cell.textflow >= 0) {
            const Textflow& flow = FlowAt(cell.textflow).flow;
            // The flow is laid out again with unlimited height from flowFrom. For a cut cell it
            // stops at flowTo, so only the part the table placed is drawn.
            const Textflow::Layout layout =
                flow.Fit(placed.flowFrom, innerWidth, std::numeric_limits<double>::infinity(), false,
                         placed.fromTop ? placed.flowTo : std::u32string::npos);
            const VerticalAlign align = placed.fromTop ? VerticalAlign::Top : cell.flowAlign;
            const double top = innerBottom + innerHeight - AlignOffset(align, innerHeight - layout.height);
            DrawFlowLines(flow, layout.lines, innerLeft, top, innerWidth);
        }
    }

    // Reads the options, works out column widths from the box width and lets Table place as many
    // rows as fit. It draws the placed cells, strokes their borders and records the unused box
    // height in vertBoxGap. The result is _stop, _boxfull or _error.
    std::string FitTable(TableState& state, double llx, double lly, double urx, double ury, const OptionList& options)
    {
        options.AllowOnly({"stroke", "rowheightdefault", "header", "splitheight", "blind"});
        bool stroke = false;
        if (const auto strokeOptions = options.Nested("stroke")) {
            strokeOptions->AllowOnly({"line"});
            const auto line = strokeOptions->Text("line");
            // The only line kind accepted is "other", and naming it turns on cell borders.
            if (line && *line != "other")
                Fail(PdfError::kOption, "Unknown line kind '" + *line + "'");
            stroke = line.has_value();
        }
        std::optional<double> rowDefault;
        // Both an absent rowheightdefault and "minimum" leave rowDefault empty.
        if (const auto text = options.Text("rowheightdefault"); text && *text != "minimum") {
            rowDefault = OptionList::ParseNumber(*text);
            if (*rowDefault < 0)
                Fail(PdfError::kOption, "rowheightdefault must not be negative");
        }
        int header = 0;
        if (const auto rows = options.Integer("header")) {
            if (*rows < 0)
                Fail(PdfError::kOption, "header must not be negative");
            header = *rows;
        }
        const std::optional<double> splitHeight = options.Number("splitheight");
        Table& table = state.table;
        const double boxWidth = urx - llx;
        const double boxHeight = ury - lly;
        const std::vector<double> widths = table.ColumnWidths(std::max(0.0, boxWidth));
        if (options.Bool("blind").value_or(false)) {
            // What this fit would give, found on a copy: nothing is placed, nothing moves on.
            Table trial = table;
            const Table::Status status =
                trial.Fit(widths, rowDefault, header, boxHeight, splitHeight, TableContent()).status;
            return status == Table::Status::Error ? "_error" : status == Table::Status::Done ? "_stop" : "_boxfull";
        }
        // Nothing is placed for a finished table, so the whole box height counts as the gap.
        if (table.Finished()) {
            table.vertBoxGap = std::max(0.0, boxHeight);
            return "_stop";
        }
        const Table::Part part = table.Fit(widths, rowDefault, header, boxHeight, splitHeight, TableContent());
        if (part.status == Table::Status::Error) {
            table.vertBoxGap = std::max(0.0, boxHeight);
            return "_error";
        }

        RequirePage();
        std::string borders;
        for (const Table::PlacedCell& placed : part.cells) {
            const TableCell& cell = table.Cells()[placed.index];
            // placed.top and placed.bottom are distances down from the box's upper edge ury.
            const double top = ury - placed.top;
            const double bottom = ury - placed.bottom;
            const double left = llx + Table::CellLeft(cell, widths);
            const double width = Table::CellWidth(cell, widths);
            if (placed.content)
                DrawCell(cell, placed, left, bottom, width, top - bottom);
            // A cell whose content is not drawn still gets its border.
            if (stroke)
                borders += Num(left) + " " + Num(bottom) + " " + Num(width) + " " + Num(top - bottom) + " re\n";
        }
        // All borders go into one stroked path after the cell contents, so they are drawn on top
        // of them.
        if (!borders.empty())
            page->content += "q\n0 0 0 RG " + Num(kBorderWidth) + " w\n" + borders + "S\nQ\n";
        // The unused height of the box, as InfoTable reports it: a 500-point box holding 320
        // points of rows gives 180.
        table.vertBoxGap = boxHeight - part.height;
        return part.status == Table::Status::Done ? "_stop" : "_boxfull";
    }

    // --- document --------------------------------------------------------------

    void FinishPage()
    {
        Page& p = *page;
        const int contents = file->Reserve();
        file->WriteStream(contents, "", p.content);
        std::string fontEntries;
        for (const auto& [handle, object] : p.fonts) {
            const LoadedFont& font = fonts[static_cast<std::size_t>(handle)];
            fontEntries += "/F" + base::FormatInt(font.resources[static_cast<std::size_t>(object)]) + " " +
                           base::FormatInt(font.objects[static_cast<std::size_t>(object)]) + " 0 R ";
        }
        std::string imageEntries;
        for (const auto& [handle, object] : p.images)
            imageEntries += "/Im" + base::FormatInt(handle) + " " + base::FormatInt(object) + " 0 R ";
        // Each page has a resource object of its own, and a font dictionary
        // even when it shows no text: the font tool relies on both.
        const int resources = file->Reserve();
        std::string body = "<</Font <<" + fontEntries + ">>";
        if (!imageEntries.empty())
            body += " /XObject <<" + imageEntries + ">>";
        body += " /ProcSet [/PDF /Text /ImageC]>>";
        file->WriteObject(resources, body);
        const int object = file->Reserve();
        file->WriteObject(object, "<</Type /Page /Parent " + base::FormatInt(pagesObject) + " 0 R /MediaBox [0 0 " +
                                      Num(p.width) + " " + Num(p.height) + "] /Resources " +
                                      base::FormatInt(resources) + " 0 R /Contents " + base::FormatInt(contents) +
                                      " 0 R>>");
        pageObjects.push_back(object);
        page.reset();
    }

    // Runs after all pages because the FontSet gains characters as pages are drawn. Each font
    // object gets a ToUnicode stream, a width list and a Differences array that names the glyph
    // for every code. Codes start at 0, so 40 characters give /LastChar 39. Widths break every 16
    // entries and names every 8.
    void WriteFonts()
    {
        for (LoadedFont& font : fonts) {
            if (font.objects.empty())
                continue;
            font.descriptor = file->Reserve();
            file->WriteObject(font.descriptor,
                              "<</Type /FontDescriptor /FontName /MS-Gothic /Flags 32 /FontBBox [0 -141 1000 859] "
                              "/ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 709 /StemV 80>>");
            for (std::size_t k = 0; k < font.objects.size(); ++k) {
                const std::vector<char32_t>& characters = font.set.Characters(static_cast<int>(k));
                const int toUnicode = file->Reserve();
                file->WriteStream(toUnicode, "", FontSet::ToUnicodeCMap(characters));
                std::string widths;
                std::string names;
                for (std::size_t code = 0; code < characters.size(); ++code) {
                    widths += (code % 16 == 0 ? "\n" : " ") + base::FormatInt(FontMetrics::Width(characters[code]));
                    names += (code % 8 == 0 ? "\n" : " ") + GlyphName(characters[code]);
                }
                const std::string last = base::FormatInt(static_cast<long long>(characters.size()) - 1);
                file->WriteObject(font.objects[k],
                                  "<</Type /Font /Subtype /Type1 /BaseFont /MS-Gothic /FirstChar 0 /LastChar " + last +
                                      " /Widths [" + widths + "]\n/Encoding <</Type /Encoding /Differences [0" + names +
                                      "]>>\n/FontDescriptor " + base::FormatInt(font.descriptor) +
                                      " 0 R /ToUnicode " + base::FormatInt(toUnicode) + " 0 R>>");
            }
        }
    }

    // Fails when no page was ended. Fonts are written first, then the pages tree, the catalog and
    // the info dictionary, and the whole file is committed to the target.
    void Finish()
    {
        if (pageObjects.empty())
            Fail(PdfError::kScope, "The document has no pages");
        WriteFonts();
        std::string kids;
        for (int object : pageObjects)
            kids += base::FormatInt(object) + " 0 R ";
        file->WriteObject(pagesObject, "<</Type /Pages /Kids [" + kids + "] /Count " +
                                           base::FormatInt(static_cast<long long>(pageObjects.size())) + ">>");
        const int catalog = file->Reserve();
        file->WriteObject(catalog, "<</Type /Catalog /Pages " + base::FormatInt(pagesObject) + " 0 R>>");
        bool producer = false;
        std::string infoBody = "<<";
        // Keys already passed IsNameText in SetInfo, and values are escaped by TextStringToken. A
        // default /Producer is added only when none was set.
        for (const auto& [key, value] : info) {
            infoBody += "/" + key + " " + TextStringToken(value) + " ";
            producer = producer || key == "Producer";
        }
        if (!producer)
            infoBody += "/Producer (Quillane)";
        infoBody += ">>";
        const int infoObject = file->Reserve();
        file->WriteObject(infoObject, infoBody);
        const std::string bytes = file->Finish(catalog, infoObject);
        // The write only fills a buffer, and commit does not report a flush
        // that failed (a full disk): the flush is checked on its own.
        if (output->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
            !output->flush() || !output->commit())
            Fail(PdfError::kResource, "Cannot write the file: " + output->errorString().toStdString());
    }

    // After a document: every handle of it is gone.
    void Reset()
    {
        output.reset();
        file.reset();
        page.reset();
        pageObjects.clear();
        info.clear();
        pagesObject = 0;
        nextResource = 1;
        fonts.clear();
        images.clear();
        flows.clear();
        tables.clear();
    }
};

namespace {

// Runs one operation, naming it in any PdfError that leaves it.
template <typename F>
auto Run(const char* operation, F&& body) -> decltype(body())
{
    try {
        return body();
    } catch (const PdfError& error) {
        if (!error.Operation().empty())
            throw;
        throw PdfError(error.Number(), operation, error.what());
    }
}

} // namespace

PdfWriter::PdfWriter() : d_(std::make_unique<Impl>()) {}

// cancelWriting leaves the target file as it was and discards the data.
PdfWriter::~PdfWriter()
{
    // A document that was not ended writes nothing.
    if (d_->output && d_->output->isOpen())
        d_->output->cancelWriting();
}

const std::string& PdfWriter::LastErrorMessage() const { return d_->lastError; }

// errorpolicy switches between returning -1 and throwing for loading failures; each searchpath
// folder is appended to the list.
void PdfWriter::SetOption(const std::string& options)
{
    Run("set_option", [&] {
        const OptionList list = OptionList::Parse(options);
        list.AllowOnly({"errorpolicy", "searchpath"});
        if (const auto policy = list.Text("errorpolicy")) {
            if (*policy == "return")
                d_->errorsReturn = true;
            else if (*policy == "exception")
                d_->errorsReturn = false;
            else
                Fail(PdfError::kOption, "Unknown error policy '" + *policy + "'");
        }
        if (const auto folders = list.List("searchpath")) {
            for (const std::string& folder : *folders)
                d_->searchPath.push_back(folder);
        }
    });
}

// Returns 1 on success, or -1 under errorpolicy=return when the file cannot be opened. The pages
// object is the first one reserved, so it is always object 1.
int PdfWriter::BeginDocument(const std::string& path, const std::string& options)
{
    return Run("begin_document", [&] {
        // An empty allowed set rejects any option key at all.
        OptionList::Parse(options).AllowOnly({});
        if (d_->file)
            Fail(PdfError::kScope, "A document is already open");
        d_->output.emplace(QString::fromStdString(path));
        if (path.empty() || !d_->output->open(QIODevice::WriteOnly)) {
            const std::string reason = path.empty() ? std::string("empty file name") : d_->output->errorString().toStdString();
            d_->output.reset();
            return d_->LoadFailure("Cannot create file '" + path + "': " + reason);
        }
        d_->file.emplace();
        d_->pagesObject = d_->file->Reserve();
        return 1;
    });
}

// Reset runs only after Finish succeeds; if writing fails, the exception leaves the document state
// as it was.
void PdfWriter::EndDocument(const std::string& options)
{
    Run("end_document", [&] {
        OptionList::Parse(options).AllowOnly({});
        d_->RequireDocument();
        if (d_->page)
            Fail(PdfError::kScope, "A page is still open");
        d_->Finish();
        d_->Reset();
    });
}

// Setting a key again replaces its value and keeps its place in the info dictionary.
void PdfWriter::SetInfo(const std::string& key, const std::string& value)
{
    Run("set_info", [&] {
        d_->RequireDocument();
        if (!IsNameText(key))
            Fail(PdfError::kOption, "Bad information key '" + key + "'");
        for (auto& entry : d_->info) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        d_->info.emplace_back(key, value);
    });
}

// A second load of the same name returns the same handle. Any encoding other than unicode, or any
// font other than the built-in one, fails as a load failure.
int PdfWriter::LoadFont(const std::string& name, const std::string& encoding, const std::string& options)
{
    return Run("load_font", [&] {
        OptionList::Parse(options).AllowOnly({});
        if (encoding != "unicode")
            return d_->LoadFailure("Encoding '" + encoding + "' is not supported");
        if (const auto handle = d_->FindFont(name))
            return *handle;
        if (name != kBuiltInFont)
            return d_->LoadFailure("Font '" + name + "' not found");
        return d_->FontByName(name);
    });
}

// Tries the search path folders in order for a relative name, then the name itself. The first
// candidate that is a regular file decides: if it cannot be read, the load fails without trying
// the rest. An empty name skips every candidate and ends as not found.
int PdfWriter::LoadImage(const std::string& type, const std::string& file, const std::string& options)
{
    return Run("load_image", [&] {
        OptionList::Parse(options).AllowOnly({});
        if (type != "auto")
            Fail(PdfError::kOption, "Image type '" + type + "' is not supported");
        std::vector<std::string> candidates;
        if (!file.empty() && !IsAbsolute(file)) {
            for (const std::string& folder : d_->searchPath)
                candidates.push_back(QDir(QString::fromStdString(folder)).filePath(QString::fromStdString(file)).toStdString());
        }
        candidates.push_back(file);
        for (const std::string& candidate : candidates) {
            if (file.empty() || !QFileInfo(QString::fromStdString(candidate)).isFile())
                continue;
            std::optional<ImageData> data = ImageData::Load(candidate);
            if (!data)
                return d_->LoadFailure("Cannot read image '" + candidate + "'");
            LoadedImage image;
            image.width = data->width;
            image.height = data->height;
            image.data = std::move(data);
            const int handle = d_->nextImage++;
            d_->images.emplace(handle, std::move(image));
            return handle;
        }
        return d_->LoadFailure("Image '" + file + "' not found");
    });
}

// ImageAt throws for an unknown handle before anything is erased.
void PdfWriter::CloseImage(int image)
{
    Run("close_image", [&] {
        // An image already drawn stays in the file; only the handle goes.
        d_->ImageAt(image);
        d_->images.erase(image);
    });
}

// Both sides must be greater than 0 and less than 14400 points.
void PdfWriter::BeginPage(double width, double height, const std::string& options)
{
    Run("begin_page_ext", [&] {
        OptionList::Parse(options).AllowOnly({});
        d_->RequireDocument();
        if (d_->page)
            Fail(PdfError::kScope, "A page is already open");
        if (!(width > 0 && height > 0 && width < 14400 && height < 14400))
            Fail(PdfError::kOption, "Bad page size");
        d_->page.emplace();
        d_->page->width = width;
        d_->page->height = height;
    });
}

void PdfWriter::EndPage(const std::string& options)
{
    Run("end_page_ext", [&] {
        OptionList::Parse(options).AllowOnly({});
        d_->RequirePage();
        d_->FinishPage();
    });
}

// The setting belongs to the open page; each new page starts with no font and size 0.
void PdfWriter::SetFont(int font, double size)
{
    Run("setfont", [&] {
        Page& page = d_->RequirePage();
        d_->FontAt(font);
        if (!(size > 0))
            Fail(PdfError::kOption, "Font size must be positive");
        page.currentFont = font;
        page.currentSize = size;
    });
}

// The font comes from the font option or from SetFont. The size defaults to the page's current
// size, so 0 fails in DrawTextLine for any text that is not empty. The fill defaults to Color{}.
void PdfWriter::FitTextLine(const std::string& text, double x, double y, const std::string& options)
{
    Run("fit_textline", [&] {
        const OptionList list = OptionList::Parse(options);
        list.AllowOnly({"font", "fontsize", "fakebold", "fillcolor", "boxsize", "position"});
        Page& page = d_->RequirePage();
        int font = page.currentFont;
        if (const auto handle = list.Integer("font")) {
            d_->FontAt(*handle);
            font = *handle;
        }
        if (font < 0)
            Fail(PdfError::kScope, "No font set for the text line");
        const double size = list.Number("fontsize").value_or(page.currentSize);
        const Color fill = list.Has("fillcolor") ? Impl::ParseColor(*list.Text("fillcolor")) : Color{};
        const auto [boxWidth, boxHeight] = Impl::BoxSize(list);
        const Placement placement = list.Has("position") ? Placement::Parse(*list.Text("position")) : Placement{};
        d_->DrawTextLine(PrintableText(text, false), font, size, list.Bool("fakebold").value_or(false), fill, x, y,
                         boxWidth, boxHeight, placement);
    });
}

// With nofit the image keeps its own size times scale. With entire it is stretched to boxsize, and
// scale has no effect.
void PdfWriter::FitImage(int image, double x, double y, const std::string& options)
{
    Run("fit_image", [&] {
        const OptionList list = OptionList::Parse(options);
        list.AllowOnly({"fitmethod", "boxsize", "scale"});
        d_->RequirePage();
        const LoadedImage& loaded = d_->ImageAt(image);
        const double scale = list.Number("scale").value_or(1.0);
        if (!(scale > 0))
            Fail(PdfError::kOption, "scale must be positive");
        const std::string method = list.Text("fitmethod").value_or("nofit");
        double width = loaded.width * scale;
        double height = loaded.height * scale;
        if (method == "entire") {
            if (!list.Has("boxsize"))
                Fail(PdfError::kOption, "fitmethod=entire needs a boxsize");
            std::tie(width, height) = Impl::BoxSize(list);
        } else if (method != "nofit") {
            Fail(PdfError::kOption, "Unknown fit method '" + method + "'");
        }
        d_->DrawImage(image, x, y, width, height);
    });
}

// TextStyle{} alone has no usable font or size, so the options must set both fontname and
// fontsize.
int PdfWriter::CreateTextflow(const std::string& text, const std::string& options)
{
    return Run("create_textflow", [&] {
        const TextStyle style = d_->ApplyFlowOptions(TextStyle{}, OptionList::Parse(options));
        if (style.font < 0 || style.fontsize <= 0)
            Fail(PdfError::kOption, "A text flow needs a font name and a font size");
        FlowState state;
        state.flow.Append(PrintableText(text), style);
        const int handle = d_->nextFlow++;
        d_->flows.emplace(handle, std::move(state));
        return handle;
    });
}

// The new text starts from the style of the flow's last item, so only the changed options need to
// be given.
int PdfWriter::AddTextflow(int textflow, const std::string& text, const std::string& options)
{
    return Run("add_textflow", [&] {
        FlowState& state = d_->FlowAt(textflow);
        const TextStyle style = d_->ApplyFlowOptions(state.flow.LastStyle(), OptionList::Parse(options));
        state.flow.Append(PrintableText(text), style);
        return textflow;
    });
}

// Places as much of the flow as fits in the box, aligns it vertically and moves the flow on; a
// blind fit only measures. After _boxempty the next fit forces a line in, even if that line is
// taller than the box.
std::string PdfWriter::FitTextflow(int textflow, double llx, double lly, double urx, double ury,
                                   const std::string& options)
{
    return Run("fit_textflow", [&] {
        const OptionList list = OptionList::Parse(options);
        list.AllowOnly({"verticalalign", "blind"});
        const VerticalAlign align =
            list.Has("verticalalign") ? Impl::ParseVerticalAlign(*list.Text("verticalalign")) : VerticalAlign::Top;
        const bool blind = list.Bool("blind").value_or(false);
        d_->RequirePage();
        FlowState& state = d_->FlowAt(textflow);
        if (state.ownerTable >= 0)
            Fail(PdfError::kScope, "The text flow belongs to a table");
        const double width = urx - llx;
        const double height = ury - lly;
        // A line refused by one box goes into the next even when it is too
        // tall for it: a flow always moves on. A blind fit tells what that
        // fit would place.
        const Textflow::Layout layout = state.flow.Fit(state.position, width, height, state.refused);
        state.lastHeight = layout.height;
        if (!blind) {
            const double top = ury - Impl::AlignOffset(align, height - layout.height);
            d_->DrawFlowLines(state.flow, layout.lines, llx, top, width);
            state.position = layout.next;
            state.refused = layout.status == Textflow::Status::BoxEmpty;
        }
        switch (layout.status) {
        case Textflow::Status::Done:
            return std::string("_stop");
        case Textflow::Status::BoxFull:
            return std::string("_boxfull");
        case Textflow::Status::BoxEmpty:
            return std::string("_boxempty");
        }
        return std::string("_stop");
    });
}

// lastHeight is updated by blind fits too, so this gives the height a blind fit would use.
double PdfWriter::InfoTextflow(int textflow, const std::string& keyword)
{
    return Run("info_textflow", [&] {
        const FlowState& state = d_->FlowAt(textflow);
        if (keyword != "textheight")
            Fail(PdfError::kOption, "Unknown keyword '" + keyword + "'");
        return state.lastHeight;
    });
}

void PdfWriter::DeleteTextflow(int textflow)
{
    Run("delete_textflow", [&] {
        const FlowState& state = d_->FlowAt(textflow);
        if (state.ownerTable >= 0)
            Fail(PdfError::kScope, "The text flow belongs to a table");
        d_->flows.erase(textflow);
    });
}

// Builds a TableCell from the options. With table -1 it creates a table that takes the next table
// handle. If AddCell throws, a newly created entry is removed and the counter is not advanced. A
// flow is marked as owned by the table only after the cell was accepted. margin sets all four
// margins, and margintop then overrides the top one.
int PdfWriter::AddTableCell(int table, int column, int row, const std::string& text, const std::string& options)
{
    return Run("add_table_cell", [&] {
        const OptionList list = OptionList::Parse(options);
        list.AllowOnly({"colwidth", "rowheight", "colspan", "rowspan", "margin", "margintop", "textflow", "fittextflow",
                        "fittextline", "image", "fitimage"});
        if (table != -1)
            d_->TableAt(table);
        TableCell cell;
        cell.column = column;
        cell.row = row;
        cell.text = PrintableText(text, false);
        cell.colspan = list.Integer("colspan").value_or(1);
        cell.rowspan = list.Integer("rowspan").value_or(1);
        cell.colwidth = list.LengthValue("colwidth");
        if (cell.colwidth && cell.colwidth->value < 0)
            Fail(PdfError::kOption, "colwidth must not be negative");
        cell.rowheight = list.Number("rowheight");
        if (cell.rowheight && *cell.rowheight < 0)
            Fail(PdfError::kOption, "rowheight must not be negative");
        const double margin = list.Number("margin").value_or(0);
        cell.marginLeft = cell.marginRight = cell.marginTop = cell.marginBottom = margin;
        cell.marginTop = list.Number("margintop").value_or(margin);
        if (margin < 0 || cell.marginTop < 0)
            Fail(PdfError::kOption, "Margins must not be negative");
        if (const auto line = list.Nested("fittextline"))
            cell.line = d_->ParseCellLine(*line);
        // Text in a cell is drawn as a single line, so it needs a fittextline list with a font
        // handle.
        if (!cell.text.empty()) {
            if (!cell.line)
                cell.line = CellLine{};
            if (cell.line->font < 0)
                Fail(PdfError::kOption, "Cell text needs fittextline={font=...}");
        }
        if (const auto flow = list.Integer("textflow")) {
            FlowState& state = d_->FlowAt(*flow);
            if (state.ownerTable >= 0)
                Fail(PdfError::kScope, "The text flow is already in a table");
            cell.textflow = *flow;
        }
        if (const auto fit = list.Nested("fittextflow")) {
            fit->AllowOnly({"verticalalign"});
            if (const auto align = fit->Text("verticalalign"))
                cell.flowAlign = Impl::ParseVerticalAlign(*align);
        }
        if (const auto image = list.Integer("image")) {
            d_->ImageAt(*image);
            cell.image = *image;
        }
        if (const auto fit = list.Nested("fitimage")) {
            fit->AllowOnly({"fitmethod", "scale"});
            if (const auto method = fit->Text("fitmethod"); method && *method != "nofit")
                Fail(PdfError::kOption, "Unknown fit method '" + *method + "' for a cell image");
            cell.imageScale = fit->Number("scale").value_or(1.0);
            if (!(cell.imageScale > 0))
                Fail(PdfError::kOption, "scale must be positive");
        }

        const int handle = table == -1 ? d_->nextTable : table;
        // operator[] creates the entry for a new table and finds the existing one otherwise.
        TableState& state = d_->tables[handle]; // a new table when -1
        try {
            state.table.AddCell(cell);
        } catch (...) {
            if (table == -1)
                d_->tables.erase(handle);
            throw;
        }
        if (table == -1)
            ++d_->nextTable;
        if (cell.textflow >= 0) {
            d_->FlowAt(cell.textflow).ownerTable = handle;
            state.flows.push_back(cell.textflow);
        }
        return handle;
    });
}

// The option keys are checked inside Impl::FitTable, after the page and handle checks.
std::string PdfWriter::FitTable(int table, double llx, double lly, double urx, double ury, const std::string& options)
{
    return Run("fit_table", [&] {
        const OptionList list = OptionList::Parse(options);
        d_->RequirePage();
        return d_->FitTable(d_->TableAt(table), llx, lly, urx, ury, list);
    });
}

double PdfWriter::InfoTable(int table, const std::string& keyword)
{
    return Run("info_table", [&] {
        const TableState& state = d_->TableAt(table);
        if (keyword != "vertboxgap")
            Fail(PdfError::kOption, "Unknown keyword '" + keyword + "'");
        return state.table.vertBoxGap;
    });
}

// Flows placed in the table are deleted with it; DeleteTextflow refuses them while the table
// exists.
void PdfWriter::DeleteTable(int table, const std::string& options)
{
    Run("delete_table", [&] {
        OptionList::Parse(options).AllowOnly({});
        const TableState& state = d_->TableAt(table);
        for (int flow : state.flows)
            d_->flows.erase(flow);
        d_->tables.erase(table);
    });
}

// The colour comes from the color text alone; the four numeric parameters are ignored.
void PdfWriter::SetColor(const std::string& type, const std::string& color, double, double, double, double)
{
    Run("setcolor", [&] {
        Page& page = d_->RequirePage();
        const Color value = Impl::ParseColor(color);
        if (type == "fill")
            page.content += value.Operands() + " rg\n";
        else if (type == "stroke")
            page.content += value.Operands() + " RG\n";
        else if (type == "fillstroke")
            page.content += value.Operands() + " rg " + value.Operands() + " RG\n";
        else
            Fail(PdfError::kOption, "Unknown colour type '" + type + "'");
    });
}

void PdfWriter::SetLineWidth(double width)
{
    Run("setlinewidth", [&] {
        Page& page = d_->RequirePage();
        if (!(width >= 0))
            Fail(PdfError::kOption, "Line width must not be negative");
        page.content += Num(width) + " w\n";
    });
}

// Path operators are appended as they come; nothing checks that a moveto comes before lineto or
// stroke.
void PdfWriter::MoveTo(double x, double y)
{
    Run("moveto", [&] { d_->RequirePage().content += Num(x) + " " + Num(y) + " m\n"; });
}

void PdfWriter::LineTo(double x, double y)
{
    Run("lineto", [&] { d_->RequirePage().content += Num(x) + " " + Num(y) + " l\n"; });
}

void PdfWriter::Stroke()
{
    Run("stroke", [&] { d_->RequirePage().content += "S\n"; });
}

} // namespace pdf
