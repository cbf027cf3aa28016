// Runs the font tool on files of 10 KB, 100 KB and 1 MB whose cross-reference
// rows or object-stream entries lead the reader over one long region again
// and again (each row or entry costing up to the file's size), and on files
// whose pages, fonts or annotations share one long part, or whose streams
// inflate far past the file's size; prints the time and the most memory
// each run takes. A run should take about as long as reading a sound file
// of its size once. Each run is stopped after a minute and held to 2 GiB of
// address space (a run that meets it ends with exit code 33 or 34, out of
// memory).
//
//   corvelle_bench_parse [RUNS] [LIMIT_SECONDS] [CORVELLE]
//
// (default 1 run, 60 s, the tool of this build; another build's tool gives
// the figures to compare with)
#include "bench/fonttool/Measure.h"
#include "tests/fonttool/PdfFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const double limit = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const std::string tool = argc > 3 ? argv[3] : CORVELLE_BINARY;
    // Inherited by the runs.
    const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
    ::setrlimit(RLIMIT_AS, &memory);

    std::cout << "Corvelle " << tool << ", best of " << runs << " runs\n\n";
    const bool ok = bench::TimeFiles(
        tool,
        [] {
            const fixtures::PdfBuilder onePage = fixtures::OnePage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n");
            const std::string classic = onePage.Classic();
            const std::size_t sizes[] = {10'000, 100'000, 1'000'000};
            std::vector<bench::NamedFile> files;
            for (const fixtures::RereadShape shape : fixtures::kRereadShapes) {
                for (const std::size_t bytes : sizes)
                    files.push_back({fixtures::RereadName(shape), onePage.Reread(classic, shape, bytes)});
            }
            for (const fixtures::RewriteShape shape : fixtures::kRewriteShapes) {
                for (const std::size_t bytes : sizes)
                    files.push_back({fixtures::RewriteName(shape), fixtures::RewriteFile(shape, bytes)});
            }
            return files;
        },
        runs, limit);
    return ok ? 0 : 1;
}
