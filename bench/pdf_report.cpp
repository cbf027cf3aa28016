// Times the PDF report of one measurement: a fresh copy of the data-folder
// template, one examinee whose every report is shown, the report values
// generated once, then the whole PDF written again and again.
//
//   bench_pdf_report [--runs N] [--advice CHARS]
//
// --advice fills every system's expert advice with that many full-width
// characters (the advice editor takes any length). The template is
// $QUILLANE_DATA_TEMPLATE, else the build's data folder.

#include "app/reports/GenPdf.h"
#include "app/reports/ReportRun.h"
#include "app/shell/CAdoDatabase.h"
#include "bench/BenchSupport.h"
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

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// An examinee for whom every report is shown, and one measurement; its MeasID.
int AddMeasurement(int adviceChars)
{
    CAdoDatabase db;
    if (!db.Open("Data.dll"))
        return 0;
    db.Execute("update ReportList set IfShow_M=-1");
    if (adviceChars > 0) {
        std::string advice;
        for (int i = 0; i < adviceChars; ++i)
            advice += i % 40 == 39 ? "。" : "健";
        db.Execute("update Product set Suggest=? where Type='B'", {db::Variant::Text(advice)});
    }
    db.OpenRecordset("select * from GroupList where 1=0");
    db::Recordset& g = *db.m_pRecordset;
    g.AddNew();
    g.PutCollect("Name", db::Variant::Text("bench"));
    g.PutCollect("Description", db::Variant::Text(""));
    g.Update();
    g.Close();
    const int group = Identity(db);

    db.OpenRecordset("select * from Examer where 1=0");
    db::Recordset& e = *db.m_pRecordset;
    e.AddNew();
    e.PutCollect("GroupID", db::Variant::Integer(group));
    e.PutCollect("Name", db::Variant::Text("山田 太郎"));
    e.PutCollect("Sex", db::Variant::Integer(1));
    e.PutCollect("Birthday", db::Variant::Date(25000.0));
    e.PutCollect("Height", db::Variant::Text("170"));
    e.PutCollect("Weight", db::Variant::Text("65.5"));
    e.PutCollect("Result", db::Variant::Text("標準"));
    e.PutCollect("BzHW", db::Variant::Text("BZ"));
    e.Update();
    e.Close();
    const int examer = Identity(db);

    db.OpenRecordset("select * from MeasData where 1=0");
    db::Recordset& md = *db.m_pRecordset;
    md.AddNew();
    md.PutCollect("ExamerID", db::Variant::Integer(examer));
    md.PutCollect("MeasDate", db::Variant::Date(45800.5));
    md.PutCollect("MeasValue", db::Variant::Text(std::string(128 * 2, '7')));
    md.PutCollect("Height", db::Variant::Text("170"));
    md.PutCollect("Weight", db::Variant::Text("65.5"));
    md.Update();
    md.Close();
    return Identity(db);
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
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--advice" && i + 1 < argc) {
            adviceChars = std::max(0, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: bench_pdf_report [--runs N] [--advice CHARS]\n";
            return 2;
        }
    }
    const char* env = std::getenv("QUILLANE_DATA_TEMPLATE");
    const fs::path templ = env != nullptr ? fs::path(env) : fs::path(QUILLANE_DATA_TEMPLATE_DEFAULT);
    if (!fs::exists(templ / "Data.dll")) {
        std::cerr << "no Data.dll in the template " << templ << "\n";
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("bench-pdf-report-" + std::to_string(::getpid()));
    fs::copy(templ, folder, fs::copy_options::recursive);
    fs::current_path(folder);

    int status = 0;
    const int measId = AddMeasurement(adviceChars);
    ReportRun run;
    run.m_nMeasID = measId;
    if (measId == 0 || run.Prepare() == 0) {
        std::cerr << "the measurement could not be prepared\n";
        status = 1;
    } else {
        run.RunWithoutWindow();
        std::vector<double> times;
        const fs::path out = folder / "report.pdf";
        for (int i = 0; i < runs && status == 0; ++i) {
            const auto start = Clock::now();
            if (!WritePdfReport(measId, out.string()))
                status = 1;
            times.push_back(Ms(Clock::now() - start));
        }
        if (status == 0) {
            std::sort(times.begin(), times.end());
            std::cout << "pages: " << PageCount(out) << ", file: " << fs::file_size(out) / 1024 << " KiB\n"
                      << "whole PDF report: median " << times[times.size() / 2] << " ms, best " << times.front()
                      << " ms, worst " << times.back() << " ms (" << times.size() << " runs)\n";
        } else {
            std::cerr << "the PDF report was not written\n";
        }
    }
    for (const auto& m : base::TakeRecordedMessages())
        std::cerr << "message: " << m.text << "\n";
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return status;
}
