#include "app/shell/RestoreMerge.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/DatabaseBackup.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr int kSystemTables = 40;
constexpr std::uint64_t kMaxCacheKib = 512 * 1024;

// ReportValue01 to ReportValue40, then ReportValue99.
std::vector<std::string> ValueTables()
{
    std::vector<std::string> tables;
    for (int t = 1; t <= kSystemTables; ++t)
        tables.push_back("ReportValue" + base::FormatPadded(t, 2));
    tables.emplace_back("ReportValue99");
    return tables;
}

// A table the merge copies rows of: the current database's columns besides
// the row's own key and its link (set by the merge), each copied by its name.
struct CopiedTable {
    std::string name;
    std::vector<std::string> columns;
};

std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// "first" followed by the columns, each quoted, all separated by commas.
std::string ColumnList(std::string first, const std::vector<std::string>& columns)
{
    for (const std::string& column : columns)
        first += "," + Quoted(column);
    return first;
}

bool HasColumns(db::Connection& connection, const std::string& table, const std::vector<std::string>& columns)
{
    for (const std::string& column : columns) {
        if (!connection.HasColumn(table, column))
            return false;
    }
    return true;
}

// The table as the current database has it, provided that both databases
// have `keys` (read or set by the merge) and the backup holds every other
// column of the current table; nothing when either lacks a part.
std::optional<CopiedTable> CopiedColumns(db::Connection& source, db::Connection& dest, const std::string& table,
                                         const std::vector<std::string>& keys)
{
    if (!HasColumns(dest, table, keys) || !HasColumns(source, table, keys))
        return std::nullopt;
    CopiedTable copied{table, {}};
    for (const std::string& column : dest.Columns(table)) {
        bool key = false;
        for (const std::string& k : keys)
            key = key || db::SameName(k, column);
        if (key)
            continue;
        if (!source.HasColumn(table, column))
            return std::nullopt;
        copied.columns.push_back(column);
    }
    return copied;
}

// Every statement the merge runs, prepared once: reads on the backup, and
// lookups and inserts on the current database, all inside one transaction
// there. A statement that fails, or a transaction the engine has ended by
// itself (as it does after a full disk), throws, and the merge stops there.
class Merger {
public:
    Merger(db::Connection& source, db::Connection& dest, const CopiedTable& examiners, const CopiedTable& measurements)
        : source_(source),
          dest_(dest),
          groups_(source, "SELECT GroupID, Name, Description FROM GroupList ORDER BY GroupID"),
          examiners_(source, "SELECT " + ColumnList("ExamerID,Name", examiners.columns) +
                                 " FROM Examer WHERE GroupID=? ORDER BY ExamerID"),
          measurements_(source, "SELECT " + ColumnList("MeasID", measurements.columns) +
                                    " FROM MeasData WHERE ExamerID=? ORDER BY MeasID"),
          findGroup_(dest, "SELECT GroupID FROM GroupList WHERE Name=? ORDER BY GroupID LIMIT 1"),
          addGroup_(db::Command::Insert(dest, "GroupList", {"Name", "Description"})),
          findExaminer_(dest, "SELECT ExamerID FROM Examer WHERE Name=? AND GroupID=? ORDER BY ExamerID LIMIT 1"),
          addExaminer_(db::Command::Insert(dest, "Examer", WithLink("GroupID", examiners.columns))),
          addMeasurement_(db::Command::Insert(dest, "MeasData", WithLink("ExamerID", measurements.columns)))
    {
    }

    void Empty(const std::vector<std::string>& tables)
    {
        for (const std::string& table : tables) {
            db::Command empty(dest_, "DELETE FROM " + Quoted(table));
            Write(empty, {});
        }
    }

    // Groups, examinees and measurements, noting each measurement's new MeasID.
    void CopyRegister(bool mergeSameName)
    {
        for (bool row = groups_.Run(); row; row = groups_.Next()) {
            const db::Variant name = groups_.Get(1);
            db::Variant groupId;
            if (findGroup_.Run({name}))
                groupId = findGroup_.Get(0);
            if (groupId.IsNull()) {
                // An existing group keeps its own description.
                Write(addGroup_, {name, groups_.Get(2)});
                groupId = db::Variant::Integer(addGroup_.InsertedId());
            }
            CopyExaminers(groups_.Get(0), groupId, mergeSameName);
        }
    }

    // The first row of each copied measurement, under its new MeasID. The
    // table is read once from end to end, in the order a lookup by MeasID
    // would find its rows.
    void CopyValues(const CopiedTable& table)
    {
        db::Command rows(source_, "SELECT " + ColumnList("MeasID", table.columns) + " FROM " + Quoted(table.name));
        db::Command add = db::Command::Insert(dest_, table.name, WithLink("MeasID", table.columns));
        std::unordered_set<std::int64_t> copied;
        for (bool row = rows.Run(); row; row = rows.Next()) {
            const db::Variant sourceMeasId = rows.Get(0);
            if (sourceMeasId.type() != db::Variant::Type::Integer)
                continue;
            const auto measId = newMeasIds_.find(sourceMeasId.ToInt());
            if (measId == newMeasIds_.end() || !copied.insert(measId->first).second)
                continue;
            Write(add, Row(db::Variant::Integer(measId->second), rows, 1));
        }
    }

private:
    static std::vector<std::string> WithLink(const char* link, const std::vector<std::string>& columns)
    {
        std::vector<std::string> all{link};
        all.insert(all.end(), columns.begin(), columns.end());
        return all;
    }

    // Every field of the source row from `first` on, after the link; the
    // one buffer serves every row.
    const std::vector<db::Variant>& Row(const db::Variant& link, const db::Command& source, int first)
    {
        row_.clear();
        row_.push_back(link);
        for (int i = first; i < source.ColumnCount(); ++i)
            row_.push_back(source.Get(i));
        return row_;
    }

    void Write(db::Command& command, const std::vector<db::Variant>& params)
    {
        command.Run(params);
        if (!dest_.InTransaction())
            throw db::Error("the transaction of the restore has ended");
    }

    void CopyExaminers(const db::Variant& sourceGroupId, const db::Variant& groupId, bool mergeSameName)
    {
        for (bool row = examiners_.Run({sourceGroupId}); row; row = examiners_.Next()) {
            db::Variant examerId;
            if (mergeSameName && findExaminer_.Run({examiners_.Get(1), groupId}))
                examerId = findExaminer_.Get(0);
            if (examerId.IsNull()) {
                Write(addExaminer_, Row(groupId, examiners_, 2));
                examerId = db::Variant::Integer(addExaminer_.InsertedId());
            }
            CopyMeasurements(examiners_.Get(0), examerId);
        }
    }

    void CopyMeasurements(const db::Variant& sourceExamerId, const db::Variant& examerId)
    {
        for (bool row = measurements_.Run({sourceExamerId}); row; row = measurements_.Next()) {
            Write(addMeasurement_, Row(examerId, measurements_, 1));
            newMeasIds_[measurements_.Get(0).ToInt()] = addMeasurement_.InsertedId();
        }
    }

    db::Connection& source_;
    db::Connection& dest_;
    db::Command groups_;
    db::Command examiners_;
    db::Command measurements_;
    db::Command findGroup_;
    db::Command addGroup_;
    db::Command findExaminer_;
    db::Command addExaminer_;
    db::Command addMeasurement_;
    std::unordered_map<std::int64_t, std::int64_t> newMeasIds_; // the backup's MeasID to the new one
    std::vector<db::Variant> row_;
};

// Every table and column the merge reads or writes, found in both databases
// before anything changes; nothing when a part is missing. Examer's Name also
// matches examinees; it is copied as any other column.
struct Plan {
    CopiedTable examiners;
    CopiedTable measurements;
    std::vector<CopiedTable> values;
};

std::optional<Plan> PlanMerge(db::Connection& source, db::Connection& dest)
{
    const std::vector<std::string> groupColumns{"GroupID", "Name", "Description"};
    std::optional<CopiedTable> examiners = CopiedColumns(source, dest, "Examer", {"ExamerID", "GroupID"});
    std::optional<CopiedTable> measurements = CopiedColumns(source, dest, "MeasData", {"MeasID", "ExamerID"});
    if (!HasColumns(source, "GroupList", groupColumns) || !HasColumns(dest, "GroupList", groupColumns) || !examiners ||
        !measurements || !HasColumns(source, "Examer", {"Name"}) || !HasColumns(dest, "Examer", {"Name"}) ||
        dest.Columns("ReportValueAll").empty())
        return std::nullopt;
    Plan plan{std::move(*examiners), std::move(*measurements), {}};
    for (const std::string& table : ValueTables()) {
        std::optional<CopiedTable> copied = CopiedColumns(source, dest, table, {"MeasID"});
        if (!copied)
            return std::nullopt;
        plan.values.push_back(std::move(*copied));
    }
    return plan;
}

// Carries the backup into the current database as one transaction: true
// when it was committed; otherwise nothing of it stays.
bool Merge(db::Connection& source, db::Connection& dest, bool overwrite, bool mergeSameName)
{
    try {
        const std::optional<Plan> plan = PlanMerge(source, dest);
        if (!plan)
            return false;
        if (overwrite) {
            // Emptying the tables dirties every page they hold, and the new
            // rows dirty them again: a cache that holds them all writes each
            // page once, at the commit, instead of spilling it half-way.
            const std::uint64_t kib = std::min<std::uint64_t>(dest.FileSize() / 1024 + 2048, kMaxCacheKib);
            db::Command(dest, "PRAGMA cache_size=-" + std::to_string(kib)).Run();
        }
        dest.Begin();
        {
            Merger merger(source, dest, plan->examiners, plan->measurements);
            if (overwrite) {
                std::vector<std::string> emptied{"Examer", "GroupList", "MeasData"};
                for (const CopiedTable& table : plan->values)
                    emptied.push_back(table.name);
                emptied.emplace_back("ReportValueAll");
                merger.Empty(emptied);
            }
            merger.CopyRegister(mergeSameName);
            for (const CopiedTable& table : plan->values)
                merger.CopyValues(table);
        } // every statement is finished before the commit
        dest.Commit();
        return true;
    } catch (const std::exception&) {
        // After a full disk or an I/O error the engine may have rolled back
        // by itself; either way nothing the merge wrote is left. Should the
        // rollback fail too, closing the connection undoes the transaction.
        dest.Rollback();
        return false;
    }
}

} // namespace

bool RestoreMerge(const std::string& tempFile, bool overwrite, bool mergeSameName)
{
    bool merged = false;
    {
        CAdoDatabase source(true);
        CAdoDatabase dest(true);
        if (source.Open(tempFile) && dest.Open(kDatabaseFileName))
            merged = Merge(*source.m_pConnection, *dest.m_pConnection, overwrite, mergeSameName);
    } // both connections are closed before the file goes
    RemoveRestoreTempFile(tempFile);
    return merged;
}
