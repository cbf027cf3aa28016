// Times the font tool on report-like PDF files of 10, 100 and 1,000 pages
// against qpdf rewriting the same files with every Flate stream compressed
// again at level 9, and prints the figures. The tool compresses the pages'
// content streams side by side; the "1 core" column shows it held to one
// processor, like qpdf, which works on one.
//
//   corvelle_bench [RUNS]      (default 5 runs per file; the best one counts)
#include "bench/fonttool/ReportSet.h"
#include "bench/fonttool/Measure.h"
#include "platform/base/NumberFormat.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Wall time of one run of a program, in seconds; -1 when it fails.
double TimeRun(const std::vector<std::string>& args, const std::vector<int>& acceptedCodes)
{
    const bench::ProgramRun run = bench::RunProgram(args);
    for (const int code : acceptedCodes) {
        if (run.exitCode == code)
            return run.seconds;
    }
    return -1;
}

std::string Fixed(double value, int decimals)
{
    return base::FormatFixed(value, decimals);
}

// Runs `action` with this process (and so the programs it starts) held to
// one processor.
template <typename Action>
double OnOneCore(Action action)
{
    cpu_set_t all;
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return action();
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    sched_setaffinity(0, sizeof one, &one);
    const double result = action();
    sched_setaffinity(0, sizeof all, &all);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path folder = fs::temp_directory_path() / ("corvelle-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    std::cout << "Corvelle " << CORVELLE_BINARY << "\n"
              << "qpdf --object-streams=disable --recompress-flate --compression-level=9\n"
              << "best of " << runs << " runs, wall time in milliseconds\n\n";
    std::cout << bench::Pad("file", 26) << bench::Pad("bytes", 10) << bench::Pad("corvelle", 10) << bench::Pad("1 core", 9) << bench::Pad("qpdf", 9)
              << bench::Pad("ratio", 7) << bench::Pad("ms/page", 9) << "\n";
    std::vector<double> perPages[2];

    bool ok = true;
    for (const bench::ReportInput& input : bench::ReportSet()) {
        const std::string bytes = bench::ReportBytes(input);
        const fs::path source = folder / input.name;
        const fs::path work = folder / ("work-" + input.name);
        const fs::path qpdfOut = folder / ("qpdf-" + input.name);
        WriteBytes(source, bytes);

        double best = 1e9;
        double bestOneCore = 1e9;
        double bestQpdf = 1e9;
        for (int run = 0; run < runs; ++run) {
            fs::copy_file(source, work, fs::copy_options::overwrite_existing);
            const double t = TimeRun({CORVELLE_BINARY, work.string()}, {0});
            fs::copy_file(source, work, fs::copy_options::overwrite_existing);
            const double one = OnOneCore([&] { return TimeRun({CORVELLE_BINARY, work.string()}, {0}); });
            const double q = TimeRun({"qpdf", "--object-streams=disable", "--recompress-flate", "--compression-level=9",
                                      source.string(), qpdfOut.string()},
                                     {0, 3});
            if (t < 0 || one < 0 || q < 0) {
                std::cerr << input.name << ": a run failed (corvelle " << t << ", qpdf " << q << ")\n";
                ok = false;
                break;
            }
            best = std::min(best, t);
            bestOneCore = std::min(bestOneCore, one);
            bestQpdf = std::min(bestQpdf, q);
        }
        perPages[input.objectStreams ? 1 : 0].push_back(best);
        std::cout << bench::Pad(input.name, 26) << bench::Pad(std::to_string(bytes.size()), 10) << bench::Pad(Fixed(best * 1000, 1), 10)
                  << bench::Pad(Fixed(bestOneCore * 1000, 1), 9) << bench::Pad(Fixed(bestQpdf * 1000, 1), 9)
                  << bench::Pad(Fixed(best / bestQpdf, 2), 7) << bench::Pad(Fixed(best * 1000 / input.pages, 3), 9) << "\n";
    }
    // Linear growth: the time each further page adds.
    for (int kind = 0; kind < 2; ++kind) {
        const std::vector<double>& t = perPages[kind];
        if (t.size() == 3)
            std::cout << (kind ? "object streams" : "classic table ") << ": each page from 10 to 100 adds "
                      << Fixed((t[1] - t[0]) * 1000 / 90, 3) << " ms, from 100 to 1,000 adds "
                      << Fixed((t[2] - t[1]) * 1000 / 900, 3) << " ms\n";
    }
    fs::remove_all(folder);
    return ok ? 0 : 1;
}
