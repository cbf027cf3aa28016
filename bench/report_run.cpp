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
#include "bench/BenchSupport.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One examinee and two measurements, 7 days apart; returns their MeasIDs.
std::vector<int> AddExaminee(int k)
{
    static const char* const codes[] = {"ZP", "QP", "BZ", "QS", "ZS"};
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return {};
    if (!db.OpenRecordset("select * from GroupList where 1=0"))
        return {};
    db::Recordset& g = *db.m_pRecordset;
    g.AddNew();
    g.PutCollect("Name", db::Variant::Text("bench"));
    g.PutCollect("Description", db::Variant::Text(""));
    g.Update();
    g.Close();
    int group = Identity(db);

    db.OpenRecordset("select * from Examer where 1=0");
    db::Recordset& e = *db.m_pRecordset;
    e.AddNew();
    e.PutCollect("GroupID", db::Variant::Integer(group));
    e.PutCollect("Name", db::Variant::Text("受診者" + std::to_string(k)));
    e.PutCollect("Sex", db::Variant::Integer(k % 2));
    e.PutCollect("Birthday", db::Variant::Date(25000.0 + 900.0 * (k % 20))); // ages 50 down to 3
    e.PutCollect("Height", db::Variant::Text("170"));
    e.PutCollect("Weight", db::Variant::Text("65.5"));
    e.PutCollect("Result", db::Variant::Text("標準"));
    e.PutCollect("BzHW", db::Variant::Text(codes[k % 5]));
    e.Update();
    e.Close();
    int examer = Identity(db);

    std::vector<int> ids;
    for (int m = 0; m < 2; ++m) {
        db.OpenRecordset("select * from MeasData where 1=0");
        db::Recordset& md = *db.m_pRecordset;
        md.AddNew();
        md.PutCollect("ExamerID", db::Variant::Integer(examer));
        md.PutCollect("MeasDate", db::Variant::Date(45800.5 + 7.0 * m));
        md.PutCollect("MeasValue", db::Variant::Text(std::string(128 * 2, '1')));
        md.PutCollect("Height", db::Variant::Text("170"));
        md.PutCollect("Weight", db::Variant::Text("65.5"));
        md.Update();
        md.Close();
        ids.push_back(Identity(db));
    }
    return ids;
}

} // namespace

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
    const char* env = std::getenv("QUILLANE_DATA_TEMPLATE");
    fs::path templ = env != nullptr ? fs::path(env) : fs::path(QUILLANE_DATA_TEMPLATE_DEFAULT);
    if (!fs::exists(templ / "Data.dll")) {
        std::cerr << "no Data.dll in the template " << templ << "\n";
        return 1;
    }
    fs::path folder;
    if (!keep.empty()) {
        folder = fs::absolute(keep);
        if (fs::exists(folder)) {
            std::cerr << folder << " exists already\n";
            return 1;
        }
    } else {
        folder = fs::temp_directory_path() / ("bench-report-run-" + std::to_string(::getpid()));
    }
    fs::copy(templ, folder, fs::copy_options::recursive);
    fs::current_path(folder);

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
        for (int id : AddExaminee(k))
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

    fs::current_path(fs::temp_directory_path());
    if (keep.empty())
        fs::remove_all(folder);
    else
        std::cout << "data folder kept in " << folder << "\n";
    return 0;
}
