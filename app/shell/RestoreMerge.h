#pragma once
#include <string>
#include <vector>

namespace db {
class Connection;
}

// How a restore ended.
struct RestoreOutcome {
    enum class Result {
        Restored,               // carried in and committed
        RestoredOverDamaged,    // the damaged register was replaced by the backup's
        RestoredOverUnopenable, // the register the password does not open was replaced, as agreed
        RegisterDamaged,        // a merge into a damaged register, refused; nothing changed
        RegisterUnopenable,     // the password does not open the register, and no replace was agreed; nothing changed
        Failed,                 // nothing changed
    };
    Result result = Result::Failed;
    // RestoredOverDamaged, RestoredOverUnopenable: where the old register was
    // kept (empty when there was no file), where the engine's files found
    // beside it (journal, write-ahead log and its index) were moved, and
    // whether the settings tables came from the backup because the old
    // register's could not be read whole (or there was none).
    std::string keptAside;
    std::vector<std::string> keptEngineFiles;
    bool settingsFromBackup = false;
    // Failed: the cause for the operator, when one is known.
    std::string detail;

    // Whether the backup was carried in.
    explicit operator bool() const
    {
        return result == Result::Restored || result == Result::RestoredOverDamaged ||
               result == Result::RestoredOverUnopenable;
    }
};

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
// All of it is one transaction: committed, or nothing changed (the backup or
// the database could not be opened, the backup lacks a table or column, or a
// statement failed: the first failure stops the restore and its transaction is
// rolled back). The databases are opened quietly.
//
// A "Data.dll" that is damaged, or missing, is never merged into. With
// overwrite it is replaced: a new register is built beside it from the backup,
// with the settings tables of the damaged one when they can be read whole,
// and renamed over it in one step; the damaged file is kept beside it as
// "Data.dll.damaged-YYYYMMDD-HHMMSS" (owner only), and the engine's files
// beside it (present also when the register is missing) are moved to that
// name with their own endings. A link at "Data.dll" is resolved once: all of
// it happens to the file the link reaches, in that file's folder.
//
// A "Data.dll" that is at least a page long but cannot be opened with the
// configured password may be a sound register with another password: it is
// replaced only with overwrite and keepUnopenableAs, the name the operator
// was told it would be kept under (UnopenableAsideName), else refused.
//
// The data folder's lock (base::FolderLock) is held from the check of
// "Data.dll" to its last rename; while another process holds it nothing
// changes.
//
// tempFile is deleted in every case, with the folder RestoreTempFilePath made
// for it.
RestoreOutcome RestoreMerge(const std::string& tempFile, bool overwrite, bool mergeSameName,
                            const std::string& keepUnopenableAs = {});

// Whether "Data.dll" of the current folder is at least a page long but cannot
// be opened with the configured password.
bool RegisterUnopenable();

// The name a replace-restore would keep such a register under, made now:
// "Data.dll.unopened-YYYYMMDD-HHMMSS", with a number after it when taken.
std::string UnopenableAsideName();

// The carrying itself, between two open databases, as one transaction on
// dest: true when it was committed. On false, dest holds what it held and is
// left outside any transaction, and failure (when given) receives the cause
// for the operator, empty when the databases lack a part the merge needs.
bool MergeRegisters(db::Connection& source, db::Connection& dest, bool overwrite, bool mergeSameName,
                    std::string* failure = nullptr);
