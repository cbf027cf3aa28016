#pragma once
#include "app/reports/ReportHeader.h"
#include "platform/base/Lcg.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAdoDatabase;

// One row of ReportList as the run uses it.
struct ReportEntry {
    std::string No;   // "01" .. "40", "80", "81", "99"
    std::string Name; // ReportList.ReportName (entries 40 and 41 get fixed names)
    std::string Show; // the examinee's show column as text: "-1" set, "0" clear
};

// The engine of report generation for one stored measurement: prepares the
// header and settings, generates and stores the values that are missing, and
// writes the report pages into "Temp" (relative to the current folder, which
// holds "Data.dll"). It never touches a widget: the progress dialog wraps it
// and steps its bar from the callback of Run; the mail hand-off runs it
// without a window through RunWithoutWindow. Database failures are shown
// through base::ShowMessage; the operations catch database errors themselves
// and Run and RunWithoutWindow let no exception escape.
// One object per run, used by one thread at a time.
class ReportRun {
public:
    ReportRun();
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    static constexpr int kEntryCount = 43;
    static constexpr int kStepCount = 45; // steps of Run
    static constexpr int kPaceMs = 50;    // pause after most steps when paced

    int m_nMeasID = 0;
    ReportHeader m_header;
    std::array<ReportEntry, kEntryCount> m_entries;
    int m_nIfProg = 0;          // -1 set, 0 clear
    int m_nReportStandard = 0;  // pages carry the health-standard block
    int m_nReportShuoMing = 0;  // pages carry the explanation block
    int m_nIfCanChu = 0;        // level images instead of coloured words
    int m_nThreshold1 = 75;     // band thresholds of a first measurement, percent
    int m_nThreshold2 = 90;

    // Loads the header, the thresholds, the 43 entries and the settings.
    // 1 ready, 0 failed (the caller shows "System Error" and stops).
    int Prepare();

    // The whole pass after a successful Prepare: every page, the summary rows,
    // the summary pages, the all-reports page and the one-page file, calling
    // `step` after each of the 45 steps. With `skipPacing` false it pauses as
    // the progress dialog does, so that the bar can be watched.
    void Run(const std::function<void()>& step, bool skipPacing);

    // The pass without a window: pages of entries 0 to 39 and 42, then the
    // summary rows. The summary pages and the overall files are not written.
    void RunWithoutWindow();

    // Writes (or, for a report the examinee does not get, deletes) the page of entry `index`.
    void BuildPage(int index);
    // Temp/ResultAll.htm: the overall summary.
    void BuildAllPage();
    // Temp/ResultOne.htm: every shown report on one page, then the overall summary.
    void BuildOnePage();

    // Value table of system t (0..39, not 8), generating and storing the values when missing.
    std::string BuildSystemTable(int t);
    // Value table of system 8 (texts in place of numbers).
    std::string BuildSystem8Table();
    // Body of the body-composition report.
    std::string BuildBodyCompositionTable();

    // Rewrites the measurement's summary rows (ReportValueAll).
    void BuildValueAll();
    // Rows of the summary table: mode 0 overall (with advice), 1 expert, 2 hand.
    std::string BuildSummaryTable(int mode);

    // The run's pseudo-random generator (seeded from the clock where values are made).
    base::Lcg& Random() { return m_random; }

private:
    // The body of the report numbered `number` ("01".."40", "80", "81", "99") for system t.
    std::string PageBody(const std::string& number, int t);
    // What the summary tables show, read once per run after the summary rows are written.
    struct SummaryRow {
        std::string item, range, value;
    };
    struct SummaryReport {
        std::string No, Name, Suggest;
        std::vector<SummaryRow> rows; // grade "B" only
    };
    struct SummaryData {
        std::vector<SummaryReport> reports; // shown test-system reports with advice, in display order
    };
    const SummaryData* LoadSummary(); // null when the database cannot be read

    // The overall summary table (head and rows), as the all-reports page and the one-page file show it.
    std::string OverallSummary();
    // The run's connection to "Data.dll", opened on first use; null when it cannot be opened.
    CAdoDatabase* Database();
    // True when the header names one of the three show columns (used as a column name in SQL).
    bool HasShowColumn() const;

    base::Lcg m_random;
    std::map<std::string, std::string> m_bodies; // page bodies built in this run, by number and system
    std::optional<SummaryData> m_summary;
    std::unique_ptr<CAdoDatabase> m_db;
};
