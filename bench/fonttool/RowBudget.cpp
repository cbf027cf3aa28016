// Runs the font tool on files of a few kilobytes whose cross-reference data
// lists millions of rows, and prints the time and the most memory each run
// takes (the answer should come within a second and a few megabytes): rows
// of one byte each, many classic sections that all name one large
// cross-reference stream, and a valid file that lists a million free
// numbers. Their like within what the file can hold, which the tool
// converts, stand beside them.
//
//   corvelle_bench_rows [RUNS]      (default 3 runs per file; the best one counts)
#include "bench/fonttool/Measure.h"
#include "tests/fonttool/PdfFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::cout << "Corvelle " << CORVELLE_BINARY << ", best of " << runs << " runs\n\n";
    const bool ok = bench::TimeFiles(
        CORVELLE_BINARY,
        [] {
            const fixtures::PdfBuilder onePage = fixtures::OnePage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n");
            const std::string classic = onePage.Classic();
            const auto freeNumbers = [&onePage](int n) {
                fixtures::PdfBuilder b = onePage;
                b.freeAfter = n;
                return b.Compressed();
            };
            return std::vector<bench::NamedFile>{
                {"512 Ki rows of one byte", fixtures::OneByteRows(512 << 10)},
                {"4 Mi rows of one byte", fixtures::OneByteRows(4 << 20)},
                {"16 Mi rows of one byte", fixtures::OneByteRows(16 << 20)},
                {"200 sections, 1 Mi-row stream", onePage.SectionsNamingOneStream(classic, 200, 1 << 20)},
                {"200 sections, 2,000-row stream", onePage.SectionsNamingOneStream(classic, 200, 2000)},
                {"1 Mi free numbers", freeNumbers(1 << 20)},
                {"1,000 free numbers", freeNumbers(1000)},
            };
        },
        runs, 0);
    return ok ? 0 : 1;
}
