// Writes the font tool's sample PDF files into a folder: the seed corpus of
// its fuzz targets and files to look at with other PDF tools.
#include "tests/fonttool/PdfFixtures.h"

#include <fstream>
#include <iostream>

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
    if (!ok) {
        std::cerr << "make_fixtures: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
