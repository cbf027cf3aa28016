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
#include "platform/base/NumberFormat.h"
#include "tests/fonttool/PdfFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path folder = fs::temp_directory_path() / ("corvelle-bench-rows-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    const fixtures::PdfBuilder onePage = fixtures::OnePage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n");
    const std::string classic = onePage.Classic();
    const auto freeNumbers = [&onePage](int count) {
        fixtures::PdfBuilder b = onePage;
        b.freeAfter = count;
        return b.Compressed();
    };
    const std::pair<std::string, std::string> files[] = {
        {"512 Ki rows of one byte", fixtures::OneByteRows(512 << 10)},
        {"4 Mi rows of one byte", fixtures::OneByteRows(4 << 20)},
        {"16 Mi rows of one byte", fixtures::OneByteRows(16 << 20)},
        {"200 sections, 1 Mi-row stream", onePage.SectionsNamingOneStream(classic, 200, 1 << 20)},
        {"200 sections, 2,000-row stream", onePage.SectionsNamingOneStream(classic, 200, 2000)},
        {"1 Mi free numbers", freeNumbers(1 << 20)},
        {"1,000 free numbers", freeNumbers(1000)},
    };

    std::cout << "Corvelle " << CORVELLE_BINARY << ", best of " << runs << " runs\n\n"
              << bench::Pad("file", 32) << bench::Pad("bytes", 8) << bench::Pad("exit", 6) << bench::Pad("ms", 9) << bench::Pad("peak MB", 9) << "\n";
    bool ok = true;
    for (const auto& [name, bytes] : files) {
        const fs::path source = folder / "source.pdf";
        const fs::path work = folder / "work.pdf";
        std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bench::ProgramRun best;
        for (int run = 0; run < runs; ++run) {
            fs::copy_file(source, work, fs::copy_options::overwrite_existing);
            const bench::ProgramRun r = bench::RunProgram({CORVELLE_BINARY, work.string()});
            if (run == 0 || r.seconds < best.seconds)
                best = r;
        }
        ok = ok && best.exitCode >= 0;
        std::cout << bench::Pad(name, 32) << bench::Pad(std::to_string(bytes.size()), 8) << bench::Pad(std::to_string(best.exitCode), 6)
                  << bench::Pad(base::FormatFixed(best.seconds * 1000, 1), 9)
                  << bench::Pad(base::FormatFixed(static_cast<double>(best.peakKilobytes) / 1024, 1), 9) << "\n";
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
