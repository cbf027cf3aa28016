// Times the report generation run against a fresh copy of the data-folder
// template: adds examinees with two measurements each (a first one and one
// that drifts from it), runs the whole pass for every measurement without the
// pacing pauses, and prints the time per measurement and per page.
//
//   bench_report_run [--examinees N] [--keep DIR]
//
// --keep DIR builds the data folder in DIR (which must not exist) and leaves
// it there for inspection; otherwise a temporary folder is used and removed.
// The template is $QUILLANE_DATA_TEMPLATE, else the build's data folder.

#include "app/reports/ReportRun.h"
#include "app/shell/CAdoDatabase.h"
#include "bench/BenchData.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv)
{
    int examinees = 10;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--examinees" && i + 1 < argc)
            examinees = std::max(1, std::atoi(argv[++i]));
        else if (a == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else {
            std::cerr << "usage: bench_report_run [--examinees N] [--keep DIR]\n";
            return 2;
        }
    }
    fs::path folder = MakeBenchDataFolder(keep);
    if (folder.empty())
        return 1;

    // Opening a connection: what every step of the run pays several times.
    auto t0 = Clock::now();
    const int opens = 200;
    for (int i = 0; i < opens; ++i) {
        CAdoDatabase db;
        db.Open("Data.dll");
    }
    double openMs = Ms(Clock::now() - t0) / opens;

    std::vector<int> ids;
    for (int k = 0; k < examinees; ++k)
        for (int id : AddBenchExaminee(k, 2))
            ids.push_back(id);

    std::vector<double> firstRuns, driftRuns, rereadRuns;
    int pages = 0;
    for (std::size_t n = 0; n < ids.size(); ++n) {
        auto start = Clock::now();
        ReportRun run;
        run.m_nMeasID = ids[n];
        if (run.Prepare() == 0) {
            std::cerr << "Prepare failed for MeasID " << ids[n] << "\n";
            return 1;
        }
        run.Run({}, true);
        (n % 2 == 0 ? firstRuns : driftRuns).push_back(Ms(Clock::now() - start));
        if (n == 0)
            for (const auto& f : fs::directory_iterator("Temp"))
                pages += f.path().filename().string().rfind("Result", 0) == 0;
    }
    // A second run of a measurement reads its stored values back.
    for (std::size_t n = 0; n < ids.size(); n += 2) {
        auto start = Clock::now();
        ReportRun run;
        run.m_nMeasID = ids[n];
        run.Prepare();
        run.Run({}, true);
        rereadRuns.push_back(Ms(Clock::now() - start));
    }

    auto summary = [&](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        double mean = sum / static_cast<double>(v.size());
        std::cout << what << ": mean " << mean << " ms, median " << v[v.size() / 2] << " ms, max " << v.back()
                  << " ms per measurement; " << mean / std::max(pages, 1) << " ms per page (" << v.size()
                  << " runs)\n";
    };
    std::cout << "connection open: " << openMs << " ms\n";
    std::cout << "pages written by one run: " << pages << "\n";
    summary("first measurement (values drawn)", firstRuns);
    summary("later measurement (values drift)", driftRuns);
    summary("second run (values read back)", rereadRuns);
    auto messages = base::TakeRecordedMessages();
    if (!messages.empty())
        std::cout << "messages shown: " << messages.size() << " (first: " << messages.front().text << ")\n";

    LeaveBenchDataFolder(folder, !keep.empty());
    return 0;
}
