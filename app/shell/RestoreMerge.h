#pragma once
#include <string>

// Carries a backup's database (extracted to tempFile) into "Data.dll" of the
// current folder: groups are matched by name (the lowest GroupID wins) or
// added; examinees are added with new ids, or, with mergeSameName, matched by
// name within their group; every measurement is added with a new MeasID and its
// report-value rows (ReportValue01 to ReportValue40 and ReportValue99) follow
// it under that id. With overwrite, the examinee, measurement and report tables
// of "Data.dll" are emptied first; the settings tables are never touched.
//
// Columns are copied by their names. Before anything changes, both databases
// must hold every table and column the restore reads or writes.
//
// All of it is one transaction: true when it was committed, false when nothing
// changed (the backup or the database could not be opened, the backup lacks a
// table or column, or a statement failed: the first failure stops the restore
// and its transaction is rolled back). The databases are opened quietly.
// tempFile is deleted in every case, with the folder RestoreTempFilePath made
// for it.
bool RestoreMerge(const std::string& tempFile, bool overwrite, bool mergeSameName);
