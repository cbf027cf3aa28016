// Times the PDF report of one measurement: a fresh copy of the data-folder
// template, one examinee whose every report is shown, the report values
// generated once, then the whole PDF written again and again. Then the same
// report with one long expert advice (of a system the overall summary
// lists), timed beside it.
//
//   bench_pdf_report [--runs N] [--advice CHARS] [--long CHARS]
//
// --advice fills every system's expert advice with that many full-width
// characters (the advice editor takes any length); --long is the length of
// the long advice (100000). The template is $QUILLANE_DATA_TEMPLATE, else
// the build's data folder.

#include "app/reports/GenPdf.h"
#include "app/reports/ReportRun.h"
#include "app/shell/CAdoDatabase.h"
#include "bench/BenchData.h"
#include "platform/base/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// One examinee for whom every report is shown, with one measurement; its MeasID.
// `chars` full-width characters of advice, a sentence every 40.
std::string Advice(int chars)
{
    std::string advice;
    for (int i = 0; i < chars; ++i)
        advice += i % 40 == 39 ? "。" : "健";
    return advice;
}

int AddMeasurement(int adviceChars)
{
    {
        CAdoDatabase db;
        if (!db.Open("Data.dll"))
            return 0;
        db.Execute("update ReportList set IfShow_M=-1, IfShow_F=-1, IfShow_C=-1");
        if (adviceChars > 0)
            db.Execute("update Product set Suggest=?", {db::Variant::Text(Advice(adviceChars))});
    }
    const std::vector<int> ids = AddBenchExaminee(0, 1);
    return ids.empty() ? 0 : ids.front();
}

// Gives the first system that the overall summary lists for `measId` an
// advice of `chars` characters; false when it lists none.
bool SetLongAdvice(int measId, int chars)
{
    CAdoDatabase db;
    if (!db.Open("Data.dll") ||
        !db.OpenRecordset("select ReportNo from ReportValueAll where MeasID=? and Type='B'",
                          {db::Variant::Integer(measId)}) ||
        db.m_pRecordset->IsEOF())
        return false;
    const std::string report = db.m_pRecordset->GetCollect("ReportNo").ToString();
    db.m_pRecordset->Close();
    return db.Execute("update Product set Suggest=? where ReportNo=? and Type='B'",
                      {db::Variant::Text(Advice(chars)), db::Variant::Text(report)});
}

// Writes the report `runs` times; the times sorted, or none after a failure.
std::vector<double> Time(int measId, const fs::path& out, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!WritePdfReport(measId, out.string()))
            return {};
        times.push_back(Ms(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times;
}

int PageCount(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const std::size_t at = text.find("/Type /Pages");
    const std::size_t count = at == std::string::npos ? at : text.find("/Count ", at);
    return count == std::string::npos ? 0 : std::atoi(text.c_str() + count + 7);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 20;
    int adviceChars = 0;
    int longChars = 100000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--advice" && i + 1 < argc) {
            adviceChars = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--long" && i + 1 < argc) {
            longChars = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: bench_pdf_report [--runs N] [--advice CHARS] [--long CHARS]\n";
            return 2;
        }
    }
    const fs::path folder = MakeBenchDataFolder({});
    if (folder.empty())
        return 1;

    int status = 0;
    const int measId = AddMeasurement(adviceChars);
    ReportRun run;
    run.m_nMeasID = measId;
    if (measId == 0 || run.Prepare() == 0) {
        std::cerr << "the measurement could not be prepared\n";
        status = 1;
    } else {
        run.RunWithoutWindow();
        const fs::path out = folder / "report.pdf";
        const std::vector<double> times = Time(measId, out, runs);
        if (!times.empty()) {
            std::cout << "pages: " << PageCount(out) << ", file: " << fs::file_size(out) / 1024 << " KiB\n"
                      << "whole PDF report: median " << times[times.size() / 2] << " ms, best " << times.front()
                      << " ms, worst " << times.back() << " ms (" << times.size() << " runs)\n";
            std::vector<double> longTimes;
            if (SetLongAdvice(measId, longChars))
                longTimes = Time(measId, out, 3);
            if (!longTimes.empty()) {
                std::cout << "with an advice of " << longChars << " characters: median "
                          << longTimes[longTimes.size() / 2] << " ms, worst " << longTimes.back() << " ms ("
                          << longTimes.size() << " runs, " << PageCount(out) << " pages)\n";
            } else {
                std::cerr << "the report with a long advice was not written\n";
                status = 1;
            }
        } else {
            std::cerr << "the PDF report was not written\n";
            status = 1;
        }
    }
    for (const auto& m : base::TakeRecordedMessages())
        std::cerr << "message: " << m.text << "\n";
    LeaveBenchDataFolder(folder, false);
    return status;
}
