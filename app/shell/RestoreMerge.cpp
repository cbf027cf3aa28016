#include "app/shell/RestoreMerge.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/DatabaseBackup.h"
#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"

namespace {

constexpr int kSystemTables = 40;

// Failures that end the merge and roll it back.
void Require(bool done)
{
    if (!done)
        throw db::Error("restore merge step failed");
}

std::string ValueTable(int t)
{
    return "ReportValue" + base::FormatPadded(t, 2);
}

// The automatic number of the row the connection inserted last.
db::Variant NewIdentity(CAdoDatabase& dest)
{
    Require(dest.OpenRecordset("select @@IDENTITY"));
    Require(!dest.m_pRecordset->IsEOF());
    const db::Variant id = dest.m_pRecordset->GetCollect(0);
    dest.m_pRecordset->Close();
    Require(id.ToInt() > 0);
    return id;
}

// A new row of `table` on the destination: `key` (column name) set to keyValue,
// then every column from position `first` on copied from the source's current
// row at the same position, except position `skip`.
void InsertCopy(CAdoDatabase& dest, const std::string& table, const char* key, const db::Variant& keyValue,
                const db::Recordset& source, int first, int skip = -1)
{
    // No rows: only the columns are needed to add one.
    Require(dest.OpenRecordset("SELECT * FROM " + table + " WHERE 1=0"));
    db::Recordset& row = *dest.m_pRecordset;
    row.AddNew();
    row.PutCollect(key, keyValue);
    for (int i = first; i < row.FieldCount(); ++i) {
        if (i != skip)
            row.PutCollect(i, source.GetCollect(i));
    }
    row.Update();
    row.Close();
}

struct Sources {
    CAdoDatabase& groups;
    CAdoDatabase& examiners;
    CAdoDatabase& measurements;
    CAdoDatabase& values;
};

void CopyValues(CAdoDatabase& dest, CAdoDatabase& values, const db::Variant& sourceMeasId, const db::Variant& measId)
{
    for (int t = 1; t <= kSystemTables + 1; ++t) {
        const std::string table = t <= kSystemTables ? ValueTable(t) : std::string("ReportValue99");
        // A backup without this table has nothing to carry.
        if (!values.OpenRecordset("select * from " + table + " where MeasID=?", {sourceMeasId}))
            continue;
        if (!values.m_pRecordset->IsEOF())
            InsertCopy(dest, table, "MeasID", measId, *values.m_pRecordset, 1);
        values.m_pRecordset->Close();
    }
}

void CopyMeasurements(CAdoDatabase& dest, const Sources& src, const db::Variant& sourceExamerId,
                      const db::Variant& examerId)
{
    if (!src.measurements.OpenRecordset("select * from MeasData where ExamerID=? order by MeasID", {sourceExamerId}))
        return;
    db::Recordset& meas = *src.measurements.m_pRecordset;
    for (; !meas.IsEOF(); meas.MoveNext()) {
        // Position 2 is ExamerID, set to the examinee's new id.
        InsertCopy(dest, "MeasData", "ExamerID", examerId, meas, 1, 2);
        const db::Variant measId = NewIdentity(dest);
        CopyValues(dest, src.values, meas.GetCollect("MeasID"), measId);
    }
    meas.Close();
}

void CopyExaminers(CAdoDatabase& dest, const Sources& src, bool mergeSameName, const db::Variant& sourceGroupId,
                   const db::Variant& groupId)
{
    if (!src.examiners.OpenRecordset("select * from Examer where GroupID=? order by ExamerID", {sourceGroupId}))
        return;
    db::Recordset& examiner = *src.examiners.m_pRecordset;
    for (; !examiner.IsEOF(); examiner.MoveNext()) {
        db::Variant examerId;
        if (mergeSameName) {
            Require(dest.OpenRecordset("select top 1 ExamerID from Examer where Name=? and GroupID=? order by ExamerID",
                                       {examiner.GetCollect("Name"), groupId}));
            if (!dest.m_pRecordset->IsEOF())
                examerId = dest.m_pRecordset->GetCollect(0);
            dest.m_pRecordset->Close();
        }
        if (examerId.IsNull()) {
            // Positions 0 and 1 are ExamerID and GroupID.
            InsertCopy(dest, "Examer", "GroupID", groupId, examiner, 2);
            examerId = NewIdentity(dest);
        }
        CopyMeasurements(dest, src, examiner.GetCollect("ExamerID"), examerId);
    }
    examiner.Close();
}

void Merge(CAdoDatabase& dest, const Sources& src, bool overwrite, bool mergeSameName)
{
    if (overwrite) {
        // Tables an older database may lack are simply not there to empty.
        dest.Execute("delete from Examer");
        dest.Execute("delete from GroupList");
        dest.Execute("delete from MeasData");
        for (int t = 1; t <= kSystemTables; ++t)
            dest.Execute("delete from " + ValueTable(t));
        dest.Execute("delete from ReportValue99");
        dest.Execute("delete from ReportValueAll");
    }

    db::Recordset& group = *src.groups.m_pRecordset;
    for (; !group.IsEOF(); group.MoveNext()) {
        const db::Variant name = group.GetCollect("Name");
        db::Variant groupId;
        Require(dest.OpenRecordset("select top 1 GroupID from GroupList where Name=? order by GroupID", {name}));
        if (!dest.m_pRecordset->IsEOF())
            groupId = dest.m_pRecordset->GetCollect(0);
        dest.m_pRecordset->Close();
        if (groupId.IsNull()) {
            // An existing group keeps its own description.
            Require(dest.Execute("insert into GroupList(Name,Description) values(?,?)",
                                 {name, group.GetCollect("Description")}));
            groupId = NewIdentity(dest);
        }
        CopyExaminers(dest, src, mergeSameName, group.GetCollect("GroupID"), groupId);
    }
}

} // namespace

bool RestoreMerge(const std::string& tempFile, bool overwrite, bool mergeSameName)
{
    bool merged = false;
    {
        CAdoDatabase groups(true);
        CAdoDatabase dest(true);
        CAdoDatabase examiners(true);
        CAdoDatabase measurements(true);
        CAdoDatabase values(true);
        const bool open = groups.Open(tempFile) &&
                          groups.OpenRecordset("select * from GroupList order by GroupID") &&
                          dest.Open(kDatabaseFileName) && examiners.Open(tempFile) && measurements.Open(tempFile) &&
                          values.Open(tempFile);
        if (open && dest.BeginTrans()) {
            try {
                Merge(dest, Sources{groups, examiners, measurements, values}, overwrite, mergeSameName);
                merged = dest.CommitTrans();
            } catch (const db::Error&) {
                merged = false;
            }
            if (!merged)
                dest.RollbackTrans();
        }
    } // every connection is closed before the file goes
    RemoveRestoreTempFile(tempFile);
    return merged;
}
