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

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path folder = fs::temp_directory_path() / ("corvelle-bench-rows-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    const char* const names[] = {
        "512 Ki rows of one byte",       "4 Mi rows of one byte", "16 Mi rows of one byte",
        "200 sections, 1 Mi-row stream", "200 sections, 2,000-row stream", "1 Mi free numbers",
        "1,000 free numbers",
    };
    const std::size_t count = sizeof names / sizeof *names;
    // Written by a process of its own: the most memory a program started
    // from here is said to hold counts what this process held when it
    // started it.
    const pid_t writer = ::fork();
    if (writer == 0) {
        const fixtures::PdfBuilder onePage = fixtures::OnePage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n");
        const std::string classic = onePage.Classic();
        const auto freeNumbers = [&onePage](int n) {
            fixtures::PdfBuilder b = onePage;
            b.freeAfter = n;
            return b.Compressed();
        };
        const std::string files[] = {
            fixtures::OneByteRows(512 << 10),
            fixtures::OneByteRows(4 << 20),
            fixtures::OneByteRows(16 << 20),
            onePage.SectionsNamingOneStream(classic, 200, 1 << 20),
            onePage.SectionsNamingOneStream(classic, 200, 2000),
            freeNumbers(1 << 20),
            freeNumbers(1000),
        };
        for (std::size_t i = 0; i < count; ++i)
            std::ofstream(folder / std::to_string(i), std::ios::binary)
                .write(files[i].data(), static_cast<std::streamsize>(files[i].size()));
        std::_Exit(0);
    }
    int status = 0;
    if (writer < 0 || ::waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "the files could not be written\n";
        fs::remove_all(folder);
        return 1;
    }

    std::cout << "Corvelle " << CORVELLE_BINARY << ", best of " << runs << " runs\n\n"
              << bench::Pad("file", 32) << bench::Pad("bytes", 8) << bench::Pad("exit", 6) << bench::Pad("ms", 9) << bench::Pad("peak MB", 9) << "\n";
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path source = folder / std::to_string(i);
        const fs::path work = folder / "work.pdf";
        bench::ProgramRun best;
        for (int run = 0; run < runs; ++run) {
            fs::copy_file(source, work, fs::copy_options::overwrite_existing);
            const bench::ProgramRun r = bench::RunProgram({CORVELLE_BINARY, work.string()});
            if (run == 0 || r.seconds < best.seconds)
                best = r;
        }
        ok = ok && best.exitCode >= 0;
        std::cout << bench::Pad(names[i], 32) << bench::Pad(std::to_string(fs::file_size(source)), 8)
                  << bench::Pad(std::to_string(best.exitCode), 6)
                  << bench::Pad(base::FormatFixed(best.seconds * 1000, 1), 9)
                  << bench::Pad(base::FormatFixed(static_cast<double>(best.peakKilobytes) / 1024, 1), 9) << "\n";
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
