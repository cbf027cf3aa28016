// Writes the font tool's sample PDF files into a folder: the seed corpus of
// its fuzz targets and files to look at with other PDF tools. The folder
// "content" in it gets the report's page contents, the seeds of the content
// re-encoder's target (each led by the byte that picks its page layout).
#include "tests/fonttool/PdfFixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace {

bool Write(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::string path = folder;
    path += '/';
    path += name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The two-page document in every form of cross-reference data, valid and
// damaged: the valid ones must convert to the same document, the damaged
// ones must be refused.
bool WriteCrossReferenceForms(const std::string& folder)
{
    const fixtures::PdfBuilder doc = fixtures::AlphaBravo();
    fixtures::PdfBuilder runs = doc;
    runs.subsections = true;
    const std::set<int> annotationAndOutline{11, 12, 13};
    const fixtures::PdfBuilder update = fixtures::ChangeBravo({});
    const auto flawed = [&doc](std::vector<std::pair<int, int>> rows) {
        fixtures::PdfBuilder b = doc;
        b.rowsFrom = std::move(rows);
        return b;
    };
    fixtures::PdfBuilder shortTable = doc;
    shortTable.tableRows = 15;
    fixtures::PdfBuilder otherGeneration = doc;
    otherGeneration.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 9 0 R/Contents 7 0 R"
                              "/Annots[13 1 R]>>");
    std::string headerGeneration = doc.Classic();
    headerGeneration.replace(headerGeneration.find("13 0 obj"), 8, "13 1 obj");

    const std::pair<const char*, std::string> files[] = {
        {"xref-table.pdf", doc.Classic()},
        {"xref-stream.pdf", doc.Compressed()},
        {"xref-stream-index.pdf", runs.Compressed()},
        {"xref-table-subsections.pdf", runs.Classic()},
        {"xref-hybrid.pdf", doc.Hybrid(annotationAndOutline)},
        {"xref-hybrid-index.pdf", runs.Hybrid(annotationAndOutline)},
        {"xref-update-table-stream.pdf", update.Update(doc.Classic(), true)},
        {"xref-update-stream-stream.pdf", update.Update(runs.Compressed(), true)},
        {"xref-update-table-table.pdf", update.Update(doc.Classic(), false)},
        {"xref-update-hybrid-stream.pdf", update.Update(doc.Hybrid(annotationAndOutline), true)},
        {"xref-reference-other-generation.pdf", otherGeneration.Classic()},
        {"damaged-rows-swapped.pdf", flawed({{7, 8}, {8, 7}}).Classic()},
        {"damaged-row-repeated.pdf", flawed({{8, 7}}).Classic()},
        {"damaged-rows-annotation-outline.pdf", flawed({{12, 13}, {13, 12}}).Classic()},
        {"damaged-stream-rows-swapped.pdf", flawed({{7, 8}, {8, 7}}).Compressed()},
        {"damaged-hybrid-pages-swapped.pdf", flawed({{3, 15}, {15, 3}}).Hybrid(annotationAndOutline)},
        {"damaged-header-generation.pdf", headerGeneration},
        {"damaged-short-table.pdf", shortTable.Classic()},
    };
    for (const auto& [name, bytes] : files) {
        if (!Write(folder, name, bytes))
            return false;
    }
    return true;
}

// Cross-reference data of a few kilobytes that lists far more rows than the
// file could hold (refused), the like within what it can hold (rewritten), a
// form that draws with its page's resources, and text that holds the entity
// "&nbsp;" (rewritten as a space).
bool WriteMoreSamples(const std::string& folder)
{
    const fixtures::PdfBuilder onePage = fixtures::OnePage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n");
    const std::string classic = onePage.Classic();
    fixtures::PdfBuilder manyFree = onePage;
    manyFree.freeAfter = 1 << 20;
    fixtures::PdfBuilder form = fixtures::OnePage("BT /F1 12 Tf 50 800 Td (Hello) Tj ET q /Fm1 Do Q");
    form.Object(5, "<</Font<</F1 4 0 R>>/XObject<</Fm1 9 0 R>>>>");
    form.Stream(9, "/Type/XObject/Subtype/Form/BBox[0 0 595 842]", "BT /F1 12 Tf 50 700 Td (Inside) Tj ET");

    const std::pair<const char*, std::string> files[] = {
        {"rows-of-one-byte.pdf", fixtures::OneByteRows(512 << 10)},
        {"rows-many-free-numbers.pdf", manyFree.Compressed()},
        {"rows-sections-naming-one-stream.pdf", onePage.SectionsNamingOneStream(classic, 200, 1 << 20)},
        {"rows-sections-naming-a-small-stream.pdf", onePage.SectionsNamingOneStream(classic, 200, 2000)},
        {"form-without-resources.pdf", form.Classic()},
        {"nbsp.pdf", fixtures::OnePage("BT /F1 12 Tf 72 720 Td (A&nbsp;B&nbsp;&nbsp;C) Tj ET\n").Classic()},
    };
    for (const auto& [name, bytes] : files) {
        if (!Write(folder, name, bytes))
            return false;
    }
    return true;
}

// Files of 16 KB whose rows or object-stream entries lead the reader over one
// region again and again, and whose pages, fonts or annotations share one
// long part or whose streams inflate far past the file's size.
bool WriteRereadSamples(const std::string& folder)
{
    const fixtures::PdfBuilder onePage = fixtures::OnePage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n");
    const std::string classic = onePage.Classic();
    const std::size_t bytes = 16 << 10;
    const auto name = [](const char* kind, const char* shape) {
        std::string text = std::string(kind) + "-" + shape + ".pdf";
        std::replace_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == ':'; }, '-');
        return text;
    };
    bool ok = true;
    for (const fixtures::RereadShape shape : fixtures::kRereadShapes)
        ok = ok && Write(folder, name("reread", fixtures::RereadName(shape)), onePage.Reread(classic, shape, bytes));
    for (const fixtures::RewriteShape shape : fixtures::kRewriteShapes)
        ok = ok && Write(folder, name("rewrite", fixtures::RewriteName(shape)), fixtures::RewriteFile(shape, bytes));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: make_fixtures FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::string page =
        "BT /F1 12 Tf 72 720 Td (Hello) Tj T* [(A) -20 (B)] TJ ET\nq BT 72 700 Td <414243> Tj ET Q\n";
    fixtures::PdfBuilder lf = fixtures::OnePage(page);
    lf.eol.assign(1, '\n');
    fixtures::ReportOptions two;
    two.pages = 2;
    fixtures::ReportOptions compressed = two;
    compressed.objectStreams = true;
    fixtures::ReportOptions shared = two;
    shared.sharedResources = true;

    bool ok = Write(folder, "onepage.pdf", fixtures::OnePage(page).Classic()) &&
              Write(folder, "onepage-lf.pdf", lf.Classic()) &&
              Write(folder, "onepage-objstm.pdf", fixtures::OnePage(page).Compressed()) &&
              Write(folder, "report.pdf", fixtures::ReportPdf(two)) &&
              Write(folder, "report-objstm.pdf", fixtures::ReportPdf(compressed)) &&
              Write(folder, "report-shared.pdf", fixtures::ReportPdf(shared)) &&
              Write(folder, "report-objstm-startxref.pdf", fixtures::MoveStartxref(fixtures::ReportPdf(compressed), 1));
    ok = ok && WriteCrossReferenceForms(folder) && WriteMoreSamples(folder) && WriteRereadSamples(folder);
    const std::vector<std::string> contents = fixtures::ReportContents(two);
    // Layouts: pages apart; sharing one stream and resources; resources
    // inherited from the page tree; more pages; a stream shared with a page
    // that names no replaced font; a second page without replaced fonts;
    // resources a form uses too; a stream a form draws too; a stream drawn
    // as a form without resources too.
    const char layouts[] = {0x00, 0x03, 0x40, 0x20, 0x05, 0x04, 0x08, 0x10, static_cast<char>(0x80)};
    // Content the re-encoder refuses, one flaw each.
    const char* const flawed[] = {
        "BT /F1 1 Tf (a) > Tj ET",  "BT /F1 1 Tf (a) Tj ) ET", "[(a) (b)",    "BT /F1 1 Tf (a\\) Tj ET",
        "BT /F1 1 Tf (a\\",        "<4G> Tj",                 "<41",         "BI /W 1 ID xyz",
        "[(a)>> TJ",                "BT 12 Tf (a) Tj ET",      "BT /F9 1 Tf <01> Tj ET",
    };
    std::error_code error;
    std::filesystem::create_directories(folder + "/content", error);
    for (std::size_t i = 0; i < sizeof layouts; ++i)
        ok = ok && Write(folder, "content/report-" + std::to_string(i) + ".txt",
                         layouts[i] + contents[i % contents.size()]);
    for (std::size_t i = 0; i < sizeof flawed / sizeof *flawed; ++i)
        ok = ok && Write(folder, "content/flawed-" + std::to_string(i) + ".txt", std::string(1, '\0') + flawed[i]);
    if (!ok) {
        std::cerr << "make_fixtures: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
