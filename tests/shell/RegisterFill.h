/*
 * Fill opens one connection and prepares one insert command per table before writing any row. It
 * then nests loops over groups, examinees, measurements and the value tables, passing each
 * parent's InsertedId down as the child's foreign key. Size supplies the three loop counts, so a
 * fill writes groups × examineesPerGroup × measurementsPerExaminee measurements and 41 value rows
 * for each of them. ValueTables gives the table names in the order Fill uses for its command and
 * count vectors.
 */
#pragma once
// A register of a given size written straight into a database file: groups,
// examinees, measurements with a full scan each, and for every measurement
// one row in each report-value table (ReportValue01 to 40 and 99), every value
// column filled. For the restore's tests and its benchmark.
#include "platform/base/NumberFormat.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"

#include <string>
#include <vector>

namespace registerfill {

// Each count is only a loop bound in Fill, so zero or a negative value writes no rows at that
// level or below it.
struct Size {
    int groups = 1;
    int examineesPerGroup = 1;
    int measurementsPerExaminee = 1;
};

inline std::vector<std::string> ValueTables()
{
    std::vector<std::string> tables;
    for (int t = 1; t <= 40; ++t)
        tables.push_back("ReportValue" + base::FormatPadded(t, 2));
    tables.emplace_back("ReportValue99");
    return tables;
}

// Adds the rows to the database at path, in one transaction; throws db::Error.
inline void Fill(const std::string& path, const Size& size)
{
    db::Connection connection;
    connection.Open(path);
    connection.Begin();
    db::Command group = db::Command::Insert(connection, "GroupList", {"Name", "Description"});
    db::Command examinee = db::Command::Insert(
        connection, "Examer",
        {"GroupID", "Name", "Sex", "Birthday", "Height", "Weight", "Result", "Telephone", "Mobile", "Email", "Company",
         "Job", "Address", "Remark", "BzY", "BzM", "BzHW"});
    db::Command measurement =
        db::Command::Insert(connection, "MeasData", {"MeasDate", "ExamerID", "MeasValue", "Height", "Weight"});
    // values and valueCounts are filled in the same order, so one index t picks both the command
    // and the column count of one table.
    std::vector<db::Command> values;
    std::vector<std::size_t> valueCounts;
    for (const std::string& table : ValueTables()) {
        std::vector<std::string> columns = connection.Columns(table);
        // The count leaves out MeasID, which each row gets on its own as its first value; this
        // relies on MeasID being the first column that Columns returns.
        valueCounts.push_back(columns.size() - 1);
        values.push_back(db::Command::Insert(connection, table, columns)); // MeasID comes first
    }
    std::string scan;
    // The scan text holds 128 numbers below 300, each followed by a dash; for k = 9 the entry is
    // (9 × 37) % 300 = 33.
    for (int k = 0; k < 128; ++k)
        scan += base::FormatInt((k * 37) % 300) + "-";

    using db::Variant;
    int serial = 0;
    for (int g = 0; g < size.groups; ++g) {
        group.Run({Variant::Text("グループ" + base::FormatInt(g)), Variant::Text("説明 " + base::FormatInt(g))});
        const Variant groupId = Variant::Integer(group.InsertedId());
        // serial runs across all groups, so with 3 examinees per group the first examinee of group
        // 1 gets serial 3, and names, phones and mail texts stay distinct.
        for (int e = 0; e < size.examineesPerGroup; ++e, ++serial) {
            const std::string n = base::FormatInt(serial);
            examinee.Run({groupId, Variant::Text("受診者" + n), Variant::Bool(serial % 2 == 0),
                          Variant::Date(30000.0 + serial), Variant::Text(base::FormatInt(150 + serial % 40)),
                          Variant::Text(base::FormatInt(45 + serial % 30)), Variant::Text("標準体重"),
                          Variant::Text("03-0000-" + n), Variant::Text("090-0000-" + n),
                          Variant::Text("p" + n + "@example.jp"), Variant::Text("会社" + n),
                          Variant::Text("職業" + n), Variant::Text("住所" + n), Variant::Text("備考" + n),
                          Variant::Integer(1950 + serial % 50), Variant::Integer(1 + serial % 12),
                          Variant::Text("BZ")});
            const Variant examerId = Variant::Integer(examinee.InsertedId());
            for (int m = 0; m < size.measurementsPerExaminee; ++m) {
                // For one examinee, each measurement's date is one day after the one before.
                measurement.Run({Variant::Date(45000.25 + serial + m), examerId, Variant::Text(scan),
                                 Variant::Text("170"), Variant::Text("65")});
                const std::int64_t measId = measurement.InsertedId();
                for (std::size_t t = 0; t < values.size(); ++t) {
                    // Each value is measId + t × 0.01 + c × 0.125; for measId 7 in ReportValue03
                    // (t = 2) and column c = 3 it is 7 + 0.02 + 0.375 = 7.395.
                    std::vector<Variant> row{Variant::Integer(measId)};
                    for (std::size_t c = 0; c < valueCounts[t]; ++c)
                        row.push_back(Variant::Double(static_cast<double>(measId) + static_cast<double>(t) * 0.01 +
                                                      static_cast<double>(c) * 0.125));
                    values[t].Run(row);
                }
            }
        }
    }
    connection.Commit();
}

} // namespace registerfill
