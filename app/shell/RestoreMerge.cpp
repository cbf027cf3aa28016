#include "app/shell/RestoreMerge.h"

#include "app/shell/CAdoDatabase.h"
#include "app/shell/DatabaseBackup.h"
#include "platform/base/FolderLock.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/ReplacingFile.h"
#include "platform/base/StringTable.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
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
            throw db::Error("復元のトランザクションがデータベースによって打ち切られました。");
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

} // namespace

bool MergeRegisters(db::Connection& source, db::Connection& dest, bool overwrite, bool mergeSameName,
                    std::string* failure)
{
    try {
        const std::optional<Plan> plan = PlanMerge(source, dest);
        if (!plan) {
            if (failure)
                failure->clear();
            return false;
        }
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
    } catch (const std::exception& e) {
        // After a full disk or an I/O error the engine may have rolled back
        // by itself; either way nothing the merge wrote is left, and the
        // connection is free for its next use.
        dest.Rollback();
        if (failure)
            *failure = e.what();
        return false;
    }
}

namespace {

namespace fs = std::filesystem;

// What a restore keeps of the register it replaces.
const char* const kSettingsTables[] = {"SetValue", "ReportList", "Product"};
// The files the engine keeps beside a database file: its journal, its
// write-ahead log and that log's index. Left beside a register they were not
// written for, they would be played into it at its next open.
const char* const kEngineFiles[] = {"-journal", "-wal", "-shm"};
constexpr int kIdsFolderInUse = 61325;

// Opens the backup and the database the restore writes: false when either
// fails, with the cause for the operator in detail when it was the database.
bool OpenBoth(CAdoDatabase& source, const std::string& backup, CAdoDatabase& dest, const std::string& target,
              std::string& detail)
{
    if (!source.Open(backup))
        return false;
    if (dest.Open(target))
        return true;
    detail = dest.LastError() ? dest.LastError()->Description() : std::string();
    return false;
}

// Why a restore cannot hold the data folder, for the operator.
std::string FolderNotHeld(const base::FolderLock& folder)
{
    if (folder.state() == base::FolderLock::State::HeldElsewhere)
        return res::LoadString(kIdsFolderInUse);
    return std::string(base::FolderLock::kFileName) + ": " + std::generic_category().message(folder.error());
}

// The register of the data folder, as a restore finds it.
enum class Health { Sound, Damaged, Unopenable, Missing, Unusable };

struct Checked {
    Health health;
    std::string detail; // Unusable: why, for the operator
};

Checked CheckRegister()
{
    std::error_code ec;
    if (fs::symlink_status(kDatabaseFileName, ec).type() == fs::file_type::not_found)
        return {Health::Missing, {}};
    CAdoDatabase live(true);
    if (!live.Open(kDatabaseFileName)) {
        const db::Error* error = live.LastError();
        if (error && error->kind() == db::Error::Kind::Damaged)
            return {Health::Damaged, {}};
        // Perhaps a sound register with another password: never taken for a damaged one.
        if (error && error->kind() == db::Error::Kind::Unopenable)
            return {Health::Unopenable, {}};
        // Locked, unreadable or too long a path: not damaged, so never replaced.
        return {Health::Unusable, error ? error->Description() : std::string()};
    }
    try {
        return {live.m_pConnection->IsSound() ? Health::Sound : Health::Damaged, {}};
    } catch (const db::Error& error) {
        return {Health::Unusable, error.Description()};
    }
}

struct TableRows {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::vector<db::Variant>> rows;
};

// Every row of the settings tables, or nothing when any of them cannot be read whole.
std::optional<std::vector<TableRows>> ReadSettings()
{
    CAdoDatabase live(true);
    if (!live.Open(kDatabaseFileName))
        return std::nullopt;
    std::vector<TableRows> tables;
    try {
        for (const char* table : kSettingsTables) {
            TableRows read{table, live.m_pConnection->Columns(table), {}};
            if (read.columns.empty())
                return std::nullopt;
            const std::vector<std::string> rest(read.columns.begin() + 1, read.columns.end());
            db::Command rows(*live.m_pConnection,
                             "SELECT " + ColumnList(Quoted(read.columns.front()), rest) + " FROM " + Quoted(table));
            for (bool row = rows.Run(); row; row = rows.Next()) {
                read.rows.emplace_back();
                for (int i = 0; i < rows.ColumnCount(); ++i)
                    read.rows.back().push_back(rows.Get(i));
            }
            tables.push_back(std::move(read));
        }
    } catch (const db::Error&) {
        return std::nullopt;
    }
    return tables;
}

// Puts the settings rows in place of the register's own, all or none: false
// when they do not fit it (the register keeps its own then).
bool WriteSettings(db::Connection& dest, const std::vector<TableRows>& tables)
{
    try {
        dest.Begin();
        for (const TableRows& t : tables) {
            db::Command(dest, "DELETE FROM " + Quoted(t.table)).Run();
            db::Command add = db::Command::Insert(dest, t.table, t.columns);
            for (const std::vector<db::Variant>& row : t.rows)
                add.Run(row);
        }
        dest.Commit();
        return true;
    } catch (const db::Error&) {
        dest.Rollback();
        return false;
    }
}

// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Copies the file at `from` into the open file `to`.
bool CopyInto(const fs::path& from, int to)
{
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return false;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (!base::WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    }
    return true;
}

// Whether the name, or that name with the ending of an engine file, is taken.
bool Taken(const std::string& name)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0)
        return true;
    for (const char* ending : kEngineFiles) {
        if (::lstat((name + ending).c_str(), &st) == 0)
            return true;
    }
    return false;
}

enum class Kept { Yes, NameTaken, Failed };

// The damaged file under a second name or, where the file system has no
// such names, as a copy flushed to disk, its owner's as the file was.
Kept KeepFile(const std::string& real, const std::string& name, const struct stat& old)
{
    if (::link(real.c_str(), name.c_str()) == 0)
        return Kept::Yes;
    if (errno == EEXIST)
        return Kept::NameTaken;
    Fd copy(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (copy.get() < 0)
        return errno == EEXIST ? Kept::NameTaken : Kept::Failed;
    (void)::fchown(copy.get(), old.st_uid, old.st_gid); // where the process may give it away
    if (CopyInto(real, copy.get()) && ::fsync(copy.get()) == 0 && copy.Close())
        return Kept::Yes;
    ::unlink(name.c_str());
    return Kept::Failed;
}

// Renames unless `to` exists.
bool MoveNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot refuse: the name was free a moment ago.
    return errno == EINVAL && ::rename(from.c_str(), to.c_str()) == 0;
}

// What a replace keeps of the register it replaces.
struct Aside {
    std::string file;                                      // the damaged file; empty when there was none
    std::vector<std::pair<std::string, std::string>> moved; // each engine file: where it was, where it is
};

void PutBack(const Aside& aside)
{
    for (const auto& [from, to] : aside.moved)
        ::rename(to.c_str(), from.c_str());
    if (!aside.file.empty())
        ::unlink(aside.file.c_str());
}

// "<register>.<what>-YYYYMMDD-HHMMSS": the name a register is kept aside under now.
std::string AsideBase(const std::string& real, const char* what)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return real + "." + what + "-" + stamp;
}

// The n-th name tried for a register kept aside: base, then base-2, base-3, ...
std::string AsideName(const std::string& base, int n)
{
    return n == 1 ? base : base + "-" + std::to_string(n);
}

constexpr int kAsideNames = 99;

// Keeps the old file (when there is one: `old` is its status) as `base`, with
// a number after it when that name is taken, and moves every engine file
// beside the register to that name followed by its own ending, in every case.
// Nothing when that fails; nothing is kept or moved then.
std::optional<Aside> KeepAside(const std::string& real, const struct stat* old, const std::string& base)
{
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::string name = AsideName(base, n);
        if (Taken(name))
            continue;
        Aside aside;
        if (old) {
            const Kept kept = KeepFile(real, name, *old);
            if (kept == Kept::NameTaken)
                continue;
            if (kept == Kept::Failed)
                return std::nullopt;
            aside.file = name;
        }
        for (const char* ending : kEngineFiles) {
            const std::string from = real + ending;
            if (MoveNoReplace(from, name + ending)) {
                aside.moved.emplace_back(from, name + ending);
            } else if (errno != ENOENT) {
                PutBack(aside);
                return std::nullopt;
            }
        }
        return aside;
    }
    return std::nullopt;
}

// Where a file really is, for the operator.
std::string Located(const std::string& path)
{
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    return ec ? fs::absolute(path, ec).string() : real.string();
}

// Replaces a damaged, unopenable or missing "Data.dll" by the backup's
// register, carried as a replace-restore carries it, keeping the old file as
// "<register>.damaged-YYYYMMDD-HHMMSS", or under keepAs when given. "Data.dll"
// is at every moment either the old file or the whole new one. Through a link
// every step is taken on the file it reaches, in that file's folder, where the
// engine keeps its files too.
RestoreOutcome ReplaceDamaged(const std::string& tempFile, bool mergeSameName, bool missing,
                              const std::string& keepAs = {})
{
    RestoreOutcome outcome;
    const std::string real = base::ResolveSaveTarget(kDatabaseFileName);
    struct stat old {};
    const bool hadFile = !missing && ::stat(real.c_str(), &old) == 0;
    // Read before the new register is made: the settings go with the clinic, not with the backup.
    const std::optional<std::vector<TableRows>> settings = hadFile ? ReadSettings() : std::nullopt;

    // The new register is built beside the register, so that one rename puts
    // it in place, with the owner and mode of the file it replaces; unless put
    // in place it goes.
    base::ReplacingFile fresh(real, base::FileAccess::Private);
    if (!fresh.ok() || !CopyInto(tempFile, fresh.fd()))
        return outcome;
    fresh.CloseFd();
    {
        CAdoDatabase source(true);
        CAdoDatabase dest(true);
        if (!OpenBoth(source, tempFile, dest, fresh.pendingPath(), outcome.detail))
            return outcome;
        try {
            // A file that is thrown away when anything fails needs no journal
            // on disk, which a killed run would leave behind.
            dest.m_pConnection->Execute("PRAGMA journal_mode=MEMORY");
        } catch (const db::Error& error) {
            outcome.detail = error.Description();
            return outcome;
        }
        if (!MergeRegisters(*source.m_pConnection, *dest.m_pConnection, true, mergeSameName, &outcome.detail))
            return outcome;
        outcome.settingsFromBackup = !settings || !WriteSettings(*dest.m_pConnection, *settings);
        try {
            if (!dest.m_pConnection->IsSound())
                return outcome;
        } catch (const db::Error& error) {
            outcome.detail = error.Description();
            return outcome;
        }
    } // closed: nothing of the new register is left in a journal

    const std::optional<Aside> aside =
        KeepAside(real, hadFile ? &old : nullptr, keepAs.empty() ? AsideBase(real, "damaged") : keepAs);
    if (!aside)
        return outcome;
    // What was kept and moved is on the disk before the new register takes
    // the name: after a power cut, a journal back beside it would be played into it.
    base::SyncFolderOf(real);
    if (!fresh.Commit()) {
        PutBack(*aside);
        return outcome;
    }
    if (!aside->file.empty()) {
        ::chmod(aside->file.c_str(), 0600);
        outcome.keptAside = Located(aside->file);
    }
    for (const auto& [from, to] : aside->moved) {
        ::chmod(to.c_str(), 0600);
        outcome.keptEngineFiles.push_back(Located(to));
    }
    outcome.result = RestoreOutcome::Result::RestoredOverDamaged;
    return outcome;
}

RestoreOutcome RestoreInPlace(const std::string& tempFile, bool overwrite, bool mergeSameName)
{
    RestoreOutcome outcome;
    CAdoDatabase source(true);
    CAdoDatabase dest(true);
    if (!OpenBoth(source, tempFile, dest, kDatabaseFileName, outcome.detail))
        return outcome;
    if (MergeRegisters(*source.m_pConnection, *dest.m_pConnection, overwrite, mergeSameName, &outcome.detail))
        outcome.result = RestoreOutcome::Result::Restored;
    return outcome;
}

} // namespace

bool RegisterUnopenable()
{
    return CheckRegister().health == Health::Unopenable;
}

std::string UnopenableAsideName()
{
    const std::string base = AsideBase(base::ResolveSaveTarget(kDatabaseFileName), "unopened");
    int n = 1;
    while (n < kAsideNames && Taken(AsideName(base, n)))
        ++n;
    return AsideName(base, n);
}

RestoreOutcome RestoreMerge(const std::string& tempFile, bool overwrite, bool mergeSameName,
                            const std::string& keepUnopenableAs)
{
    RestoreOutcome outcome;
    // No other run of the program uses the register from its check to its last rename.
    const base::FolderLock folder(".");
    const Checked live = folder.held() ? CheckRegister() : Checked{Health::Unusable, FolderNotHeld(folder)};
    switch (live.health) {
    case Health::Sound:
        outcome = RestoreInPlace(tempFile, overwrite, mergeSameName);
        break;
    case Health::Unusable:
        outcome.detail = live.detail;
        break;
    case Health::Damaged:
    case Health::Missing:
        if (overwrite)
            outcome = ReplaceDamaged(tempFile, mergeSameName, live.health == Health::Missing);
        else
            outcome.result = RestoreOutcome::Result::RegisterDamaged;
        break;
    case Health::Unopenable:
        // Only a replace the operator agreed to, knowing where the file goes.
        if (overwrite && !keepUnopenableAs.empty()) {
            outcome = ReplaceDamaged(tempFile, mergeSameName, false, keepUnopenableAs);
            if (outcome)
                outcome.result = RestoreOutcome::Result::RestoredOverUnopenable;
        } else {
            outcome.result = RestoreOutcome::Result::RegisterUnopenable;
        }
        break;
    }
    // Every connection is closed before the file goes.
    RemoveRestoreTempFile(tempFile);
    return outcome;
}
