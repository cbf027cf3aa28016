#include "app/reports/ReportRun.h"

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/catalogue/Vocabulary.h"
#include "app/reports/BodyComposition.h"
#include "app/reports/FillFormat.h"
#include "app/reports/HtmlFragments.h"
#include "app/reports/OleDate.h"
#include "app/reports/PagePatterns.h"
#include "app/reports/StandardBlocks.h"
#include "app/reports/ValueGeneration.h"
#include "app/shell/CAdoDatabase.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

using reports::FillFormat;
namespace p = reports::patterns;

namespace {

constexpr const char* kDatabase = "Data.dll";
constexpr const char* kOverallSummary = "all";

db::Variant Int(int v) { return db::Variant::Integer(v); }

std::string ValueTable(int t) { return "ReportValue" + base::FormatPadded(t + 1, 2); }

std::string ValueColumn(int i) { return "Value" + base::FormatPadded(i + 1, 2); }

// A show flag as text, as the report list compares it: "-1" set, "0" clear.
std::string FlagText(const db::Variant& v)
{
    if (v.type() == db::Variant::Type::Bool)
        return v.ToBool() ? "-1" : "0";
    return v.ToString();
}

// Reads a column by name; a missing column gives Null.
db::Variant Column(const db::Recordset& rs, std::string_view name)
{
    try {
        return rs.GetCollect(name);
    } catch (const db::Error&) {
        return {};
    }
}

std::string LastTwo(const std::string& s) { return s.size() <= 2 ? s : s.substr(s.size() - 2); }

void SeedFromClock(base::Lcg& random) { random.Seed(static_cast<std::uint32_t>(base::NowSeconds())); }

// A value with the item's decimals, as the value tables print them.
std::string WithDecimals(double v, double decimals)
{
    return base::FormatFixed(v, static_cast<int>(decimals));
}

// Holds a transaction on the run's connection while the test-system pages
// store their new value rows: one write to the file for all of them instead of
// one per system. Committed before anything else writes through another connection.
class PagesTransaction {
public:
    explicit PagesTransaction(CAdoDatabase* db) : db_(db != nullptr && db->BeginTrans() ? db : nullptr) {}
    ~PagesTransaction() { Commit(); }
    PagesTransaction(const PagesTransaction&) = delete;
    PagesTransaction& operator=(const PagesTransaction&) = delete;
    void Commit()
    {
        if (db_ != nullptr)
            db_->CommitTrans();
        db_ = nullptr;
    }

private:
    CAdoDatabase* db_;
};

} // namespace

ReportRun::ReportRun() = default;
ReportRun::~ReportRun() = default;

CAdoDatabase* ReportRun::Database()
{
    // One connection serves the whole pass on this thread: opening one costs
    // more than most of the work it is opened for. Every user reads its rows
    // into memory before the next query, so no recordset is shared. A failed
    // open is shown and tried again by the next user.
    if (m_db)
        return m_db.get();
    auto db = std::make_unique<CAdoDatabase>();
    if (!db->Open(kDatabase))
        return nullptr;
    m_db = std::move(db);
    return m_db.get();
}

int ReportRun::Prepare()
{
    if (m_header.Load(m_nMeasID) == 0)
        return 0;

    const std::string& bz = m_header.BzHW;
    if (bz == "ZP" || bz == "ZS") {
        m_nThreshold1 = 50;
        m_nThreshold2 = 75;
    } else if (bz == "QP" || bz == "QS") {
        m_nThreshold1 = 60;
        m_nThreshold2 = 85;
    }
    if (m_header.Age >= 50) {
        m_nThreshold1 -= 10;
        m_nThreshold2 -= 10;
    } else if (m_header.Age >= 35) {
        m_nThreshold1 -= 5;
        m_nThreshold2 -= 5;
    }

    // The dialog prepares on its own thread and runs on a worker: the
    // connection is not handed from one thread to the other.
    struct Release {
        std::unique_ptr<CAdoDatabase>& db;
        ~Release() { db.reset(); }
    } release{m_db};

    CAdoDatabase* db = Database();
    if (db == nullptr || !db->OpenRecordset("select * from ReportList order by ReportNo"))
        return 0;
    try {
        db::Recordset& rs = *db->m_pRecordset;
        m_entries = {};
        for (int i = 0; i < kEntryCount && !rs.IsEOF(); ++i, rs.MoveNext()) {
            ReportEntry& e = m_entries[static_cast<std::size_t>(i)];
            e.No = LastTwo(Column(rs, "ReportNo").ToString());
            e.Name = Column(rs, "ReportName").ToString();
            e.Show = FlagText(Column(rs, m_header.ShowColumn));
        }
        rs.Close();
        m_entries[40].Name = ReportTitles[4];
        m_entries[41].Name = ReportTitles[5];

        if (!db->OpenRecordset("select * from SetValue"))
            return 0;
        if (rs.IsEOF()) {
            rs.Close();
            return 0;
        }
        auto flag = [&](const char* name) { return Column(rs, name).ToBool() ? -1 : 0; };
        m_nIfProg = flag("IfProg");
        m_nReportStandard = flag("ReportStandard");
        m_nReportShuoMing = flag("ReportShuoMing");
        m_nIfCanChu = flag("IfCanChu");
        rs.Close();
    } catch (const db::Error& e) {
        base::ShowMessage(e.Description());
        return 0;
    }
    return 1;
}

void ReportRun::Run(const std::function<void()>& step, bool skipPacing)
{
    // Each piece is guarded on its own: a failure leaves that page as it could be built.
    auto guarded = [](auto&& work) {
        try {
            work();
        } catch (const std::exception& e) {
            base::ShowMessage(e.what());
        } catch (...) {
            base::ShowMessage("System Error");
        }
    };
    auto pace = [&] {
        if (!skipPacing)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPaceMs));
    };
    auto stepped = [&] {
        if (step)
            guarded(step);
    };

    {
        // Paced, the pages take two seconds: no write lock is held that long.
        PagesTransaction transaction(skipPacing ? Database() : nullptr);
        for (int i = 0; i < 40; ++i) {
            guarded([&] { BuildPage(i); });
            pace();
            stepped();
        }
    }
    // The body-composition values are stored through a connection of their own.
    guarded([&] { BuildPage(42); });
    pace();
    stepped();
    // The summary pages read the rows this writes.
    guarded([&] { BuildValueAll(); });
    guarded([&] { BuildPage(40); });
    pace();
    stepped();
    guarded([&] { BuildPage(41); });
    pace();
    stepped();
    guarded([&] { BuildAllPage(); });
    pace();
    stepped();
    guarded([&] { BuildOnePage(); });
    stepped();
    m_db.reset();
}

void ReportRun::RunWithoutWindow()
{
    try {
        {
            PagesTransaction transaction(Database());
            for (int i = 0; i < 40; ++i)
                BuildPage(i);
        }
        BuildPage(42);
        BuildValueAll();
    } catch (const std::exception& e) {
        base::ShowMessage(e.what());
    }
    m_db.reset();
}

bool ReportRun::HasShowColumn() const
{
    const std::string& c = m_header.ShowColumn;
    return c == "IfShow_M" || c == "IfShow_F" || c == "IfShow_C";
}

std::string ReportRun::PageBody(const std::string& number, int t)
{
    // A body built once in this run is reused by the one-page file: its values
    // are stored and do not change within the run.
    std::string key = number + "/" + base::FormatInt(t);
    if (auto it = m_bodies.find(key); it != m_bodies.end())
        return it->second;
    std::string body;
    if (number == "09")
        body = BuildSystem8Table();
    else if (number == "80")
        body = FormatSummaryHead(true) + BuildSummaryTable(1);
    else if (number == "81")
        body = FormatSummaryHead(true) + BuildSummaryTable(2);
    else if (number == "99")
        body = BuildBodyCompositionTable();
    else
        body = BuildSystemTable(t);
    m_bodies[key] = body;
    return body;
}

std::string ReportRun::OverallSummary()
{
    if (auto it = m_bodies.find(kOverallSummary); it != m_bodies.end())
        return it->second;
    return m_bodies[kOverallSummary] = FormatSummaryHead(true) + BuildSummaryTable(0);
}

void ReportRun::BuildPage(int index)
{
    if (index < 0 || index >= kEntryCount)
        return;
    const ReportEntry& e = m_entries[static_cast<std::size_t>(index)];
    std::string path = ResultPagePath(e.No);
    if (e.Show != "-1") {
        WriteHtmlFile(path, {}); // a report the examinee does not get leaves no page
        return;
    }
    std::string page = FormatPageHead();
    page += m_header.FormatHtml(e.Name, e.No == "80" || e.No == "81");
    page += PageBody(e.No, index);
    if (m_nReportStandard != 0)
        page += FormatStandardBlock(index);
    if (m_nReportShuoMing != 0)
        page += FormatExplanationBlock(index);
    page += FormatReportFooter();
    page += FormatPageEnd();
    WriteHtmlFile(path, page);
}

void ReportRun::BuildAllPage()
{
    std::string page = FormatPageHead();
    page += m_header.FormatHtml(ReportTitles[2], true);
    page += OverallSummary();
    page += FormatReportFooter();
    page += FormatPageEnd();
    WriteHtmlFile(ResultPagePath("All"), page);
}

void ReportRun::BuildOnePage()
{
    if (!HasShowColumn())
        return;
    CAdoDatabase* db = Database();
    if (db == nullptr ||
        !db->OpenRecordset("SELECT * FROM ReportList WHERE " + m_header.ShowColumn + "<0 ORDER BY ShowOrder"))
        return; // the previous file stays
    struct Shown {
        std::string number, name;
    };
    std::vector<Shown> shown;
    for (db::Recordset& rs = *db->m_pRecordset; !rs.IsEOF(); rs.MoveNext())
        shown.push_back({Column(rs, "ReportNo").ToString(), Column(rs, "ReportName").ToString()});
    db->m_pRecordset->Close();

    std::string page = FormatPageHead();
    for (const Shown& report : shown) {
        const std::string& number = report.number;
        std::string two = LastTwo(number);
        int t = -1;
        if (two.size() == 2 && two[0] >= '0' && two[0] <= '9' && two[1] >= '0' && two[1] <= '9')
            t = (two[0] - '0') * 10 + (two[1] - '0') - 1;
        // The name as stored in ReportList, also for the two summaries.
        page += m_header.FormatHtml(report.name, number == "R80" || number == "R81");
        page += PageBody(number.size() == 3 && number[0] == 'R' ? two : std::string(), t);
        page += FormatStandardBlock(t);
        page += FormatExplanationBlock(t);
        page += FormatReportFooter();
        page += FormatSpacer(80);
    }
    page += m_header.FormatHtml(ReportTitles[2], true);
    page += OverallSummary();
    page += FormatReportFooter();
    page += FormatPageEnd();
    WriteHtmlFile(ResultPagePath("One"), page);
}

std::string ReportRun::BuildSystemTable(int t)
{
    std::string html = FormatTableHead(true);
    if (t < 0 || t >= SystemCount || t == 8)
        return html;
    const int n = ItemCounts[t];
    const char* const* names = nullptr;
    const ItemRange* ranges = nullptr;
    GetSystemItems(t, names, ranges);
    const std::string table = ValueTable(t);
    const std::string rowQuery = "select * from " + table + " where MeasID=?";

    CAdoDatabase* db = Database();
    if (db == nullptr || !db->OpenRecordset(rowQuery, {Int(m_nMeasID)}))
        return html;
    db::Recordset& rs = *db->m_pRecordset;

    if (rs.IsEOF()) {
        // First report of this measurement: make the row from the examinee's
        // latest stored row of this system (drift) or from nothing, and store it.
        rs.Close();
        if (!db->OpenRecordset("select top 1 rv.*,md.MeasDate from " + table +
                                   " rv left join MeasData md on rv.MeasID=md.MeasID where md.ExamerID=? order by "
                                   "rv.MeasID desc",
                               {Int(m_header.ExamerID)}))
            return html; // no row is stored
        try {
            std::vector<double> values;
            if (rs.IsEOF()) {
                SeedFromClock(m_random);
                for (int i = 0; i < n; ++i)
                    values.push_back(reports::DrawFirstValue(m_random, ranges[i], t, i, m_header.Age, m_nThreshold1,
                                                             m_nThreshold2));
            } else {
                double now = db::OleDateFromTime(base::NowSeconds());
                int days = reports::DriftDays(reports::VariantToOleDate(Column(rs, "MeasDate")), now);
                std::vector<double> previous;
                for (int i = 0; i < n; ++i)
                    previous.push_back(rs.GetCollect(i + 1).ToDouble());
                SeedFromClock(m_random);
                for (int i = 0; i < n; ++i)
                    values.push_back(reports::DriftValue(m_random, ranges[i], previous[static_cast<std::size_t>(i)], days));
            }
            rs.Close();
            // The new row is added through the (empty) result of the row query,
            // so the table is not read whole.
            if (db->OpenRecordset(rowQuery, {Int(m_nMeasID)})) {
                rs.AddNew();
                rs.PutCollect("MeasID", Int(m_nMeasID));
                for (int i = 0; i < n; ++i)
                    rs.PutCollect(ValueColumn(i), db::Variant::Double(values[static_cast<std::size_t>(i)]));
                rs.Update();
            }
        } catch (const db::Error& e) {
            base::ShowMessage(e.Description());
        }
        rs.Close();
        if (!db->OpenRecordset(rowQuery, {Int(m_nMeasID)}))
            return html;
    }

    // The stored row, read by position: item i is column i + 1.
    std::vector<db::Variant> stored;
    if (!rs.IsEOF()) {
        try {
            for (int i = 0; i < n; ++i)
                stored.push_back(rs.GetCollect(i + 1));
        } catch (const db::Error&) {
            // a row with fewer columns than items ends the table early
        }
    }
    rs.Close();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const ItemRange& r = ranges[i];
        std::string value, mark;
        if (!stored[i].IsNull()) {
            double v = stored[i].ToDouble();
            value = WithDecimals(v, r.decimals);
            mark = FormatLevelMark(m_nIfCanChu != 0, ClassifyValue(v, &r), t, static_cast<int>(i));
        }
        // The row pattern is made from the item's decimals first, then filled.
        std::string d = base::FormatFixed(r.decimals, 0);
        std::string rowFormat = FillFormat(p::kValueRow, {"%s", "%", d, "%", d, "%", d, "%s"});
        html += FillFormat(rowFormat,
                           {names[i], WithDecimals(r.low, r.decimals), WithDecimals(r.high, r.decimals), value, mark});
    }
    html += "</TABLE>";
    return html;
}

std::string ReportRun::BuildSystem8Table()
{
    std::string html = FormatTableHead(false);
    const std::string rowQuery = "select * from ReportValue09 where MeasID=?";
    CAdoDatabase* db = Database();
    if (db == nullptr || !db->OpenRecordset(rowQuery, {Int(m_nMeasID)}))
        return html;
    db::Recordset& row = *db->m_pRecordset;
    if (row.IsEOF()) {
        try {
            row.AddNew();
            row.PutCollect("MeasID", Int(m_nMeasID));
            row.PutCollect("Value01", db::Variant::Text("方向なし"));
            row.PutCollect("Value02", db::Variant::Text("方向なし"));
            SeedFromClock(m_random);
            row.PutCollect("Value03", db::Variant::Text(reports::DrawSystem8Value03(m_random)));
            row.PutCollect("Value04", db::Variant::Text("+"));
            row.PutCollect("Value05", db::Variant::Text(reports::DrawSystem8Value05(m_random)));
            row.Update();
        } catch (const db::Error& e) {
            base::ShowMessage(e.Description());
        }
        row.Close();
        if (!db->OpenRecordset(rowQuery, {Int(m_nMeasID)}))
            return html;
    }
    if (!row.IsEOF()) {
        const char* const* names = nullptr;
        const ItemRange* ranges = nullptr;
        GetSystemItems(8, names, ranges);
        for (int k = 0; k < 4; ++k)
            html += FillFormat(p::kSystem8Row, {names[k], ItemRangeTexts8[k],
                                                Column(row, "Value" + base::FormatPadded(k + 2, 2)).ToString()});
    }
    row.Close();
    html += "</TABLE>";
    return html;
}

std::string ReportRun::BuildBodyCompositionTable() { return ::BuildBodyCompositionTable(m_header, m_random); }

void ReportRun::BuildValueAll()
{
    // The summary pages read the rows written here.
    m_summary.reset();
    std::erase_if(m_bodies, [](const auto& body) {
        return body.first == kOverallSummary || body.first.rfind("80/", 0) == 0 || body.first.rfind("81/", 0) == 0;
    });

    CAdoDatabase* shared = Database();
    if (shared == nullptr)
        return;
    CAdoDatabase& db = *shared;
    // The rebuild is one transaction: one write to the file instead of one per
    // row. A pass that stops part way keeps the rows written so far.
    struct Commit {
        CAdoDatabase& db;
        bool active;
        ~Commit()
        {
            if (active)
                db.CommitTrans();
        }
    } commit{db, db.BeginTrans()};
    if (!db.Execute("delete from ReportValueAll where MeasID=?", {Int(m_nMeasID)}))
        return;

    for (int t = 0; t < SystemCount; ++t) {
        if (t == 8 || t == 11) // these never get summary rows
            continue;
        const int n = ItemCounts[t];
        const char* const* names = nullptr;
        const ItemRange* ranges = nullptr;
        GetSystemItems(t, names, ranges);
        const ReportEntry& entry = m_entries[static_cast<std::size_t>(t)];
        if (!db.OpenRecordset("select * from " + ValueTable(t) + " where MeasID=?", {Int(m_nMeasID)}))
            return;
        // The row is read whole first, so that the same connection then adds the summary rows.
        std::vector<db::Variant> stored;
        db::Recordset& values = *db.m_pRecordset;
        if (!values.IsEOF()) {
            try {
                for (int i = 0; i < n; ++i)
                    stored.push_back(values.GetCollect(i + 1));
            } catch (const db::Error&) {
                // a row with fewer columns than items: the items read so far count
            }
        }
        values.Close();

        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (stored[i].IsNull())
                continue;
            double v = stored[i].ToDouble();
            const ItemRange& r = ranges[i];
            std::string letter, word;
            GradeLetter(&r, letter, word, v);
            if (letter == "D")
                continue;
            std::string range = WithDecimals(r.low, r.decimals) + " - " + WithDecimals(r.high, r.decimals);
            // The rows of this measurement were just deleted, so this opens an empty set to add to.
            if (!db.OpenRecordset("select * from ReportValueAll where MeasID=?", {Int(m_nMeasID)}))
                return;
            try {
                db::Recordset& all = *db.m_pRecordset;
                all.AddNew();
                all.PutCollect("MeasID", Int(m_nMeasID));
                all.PutCollect("ReportNo", db::Variant::Text("R" + entry.No));
                all.PutCollect("System", db::Variant::Text(entry.Name));
                all.PutCollect("Item", db::Variant::Text(names[i]));
                all.PutCollect("ValueRange", db::Variant::Text(range));
                all.PutCollect("Value", db::Variant::Double(v));
                all.PutCollect("ValueResult", db::Variant::Text(word));
                all.PutCollect("Type", db::Variant::Text(letter));
                all.Update();
            } catch (const db::Error& e) {
                base::ShowMessage(e.Description());
            }
            db.m_pRecordset->Close();
        }
    }
}

const ReportRun::SummaryData* ReportRun::LoadSummary()
{
    if (m_summary)
        return &*m_summary;
    if (!HasShowColumn())
        return nullptr;
    CAdoDatabase* shared = Database();
    if (shared == nullptr)
        return nullptr;
    CAdoDatabase& db = *shared;
    if (!db.OpenRecordset("select r.ReportNo,r.ReportName,p.Suggest from ReportList r left join Product p on "
                          "r.ReportNo=p.ReportNo where r." +
                          m_header.ShowColumn + "<0 and r.ReportNo<'R80' and p.Type='B' order by r.ShowOrder"))
        return nullptr;
    SummaryData data;
    for (db::Recordset& list = *db.m_pRecordset; !list.IsEOF(); list.MoveNext()) {
        SummaryReport report;
        report.No = Column(list, "ReportNo").ToString();
        report.Name = Column(list, "ReportName").ToString();
        report.Suggest = Column(list, "Suggest").ToString(); // Null gives an empty cell
        data.reports.push_back(std::move(report));
    }
    db.m_pRecordset->Close();
    for (SummaryReport& report : data.reports) {
        // Only grade "B" rows are listed.
        if (!db.OpenRecordset("select * from ReportValueAll where ReportNo=? and Type='B' and MeasID=?",
                              {db::Variant::Text(report.No), Int(m_nMeasID)}))
            continue;
        for (db::Recordset& rs = *db.m_pRecordset; !rs.IsEOF(); rs.MoveNext()) {
            db::Variant v = Column(rs, "Value");
            report.rows.push_back({Column(rs, "Item").ToString(), Column(rs, "ValueRange").ToString(),
                                   v.IsNull() ? std::string() : base::FormatSignificant(v.ToDouble(), 15)});
        }
        db.m_pRecordset->Close();
    }
    m_summary = std::move(data);
    return &*m_summary;
}

std::string ReportRun::BuildSummaryTable(int mode)
{
    std::string html;
    const SummaryData* data = LoadSummary();
    if (data == nullptr)
        return html;
    for (const SummaryReport& report : data->reports) {
        if (report.rows.empty())
            continue;
        // The name and advice cells span all rows of the report.
        const std::string count = base::FormatInt(static_cast<long long>(report.rows.size()));
        // The advice is typed by the operator in the advice editor: text, not mark-up.
        const std::string advice = mode == 0 ? EscapeHtmlLines(report.Suggest) : std::string("&nbsp;");
        for (std::size_t r = 0; r < report.rows.size(); ++r) {
            const SummaryRow& row = report.rows[r];
            html += p::kSummaryRowOpen;
            if (r == 0)
                html += FillFormat(p::kSummaryNameCell, {count, report.Name});
            html += FillFormat(p::kSummaryItemCells, {row.item, mode == 1 ? std::string("&nbsp;") : row.range,
                                                      mode == 1 ? std::string("&nbsp;") : row.value});
            if (r == 0)
                html += FillFormat(p::kSummaryAdviceCell, {count, advice});
            html += "</TR>";
        }
    }
    return html;
}
