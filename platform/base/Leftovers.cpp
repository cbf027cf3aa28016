#include "platform/base/Leftovers.h"

#include "platform/base/ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

namespace base {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordPrefix = "run-";
constexpr const char* kRecordSuffix = ".list";

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = true; // false: the name is written, the file not made yet
};

// This run's record: an open file, locked as long as the run lives, to which
// every made and every removed path is appended as one line.
struct Record {
    std::mutex mutex;
    int fd = -1;
    fs::path file;
    std::map<std::string, Identity> live;
};

Record& ThisRun()
{
    static Record record;
    return record;
}

// One line per change: "?" (about to be made), "+" (made) or "-" (gone),
// device, inode, path ("\" and newline escaped).
std::string Line(char change, const Identity& id, const std::string& path)
{
    std::string line = std::string(1, change) + ' ' + std::to_string(id.device) + ' ' + std::to_string(id.inode) + ' ';
    for (const char c : path) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line + '\n';
}

// What a record still lists: paths made and not yet removed.
std::map<std::string, Identity> Remaining(const std::string& text)
{
    std::map<std::string, Identity> remaining;
    // A last line without its end was cut short by the kill.
    std::istringstream in(text.substr(0, text.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        char change = 0;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        if (!(fields >> change >> device >> inode) || fields.get() != ' ')
            continue;
        std::string escaped;
        std::getline(fields, escaped);
        std::string path;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '\\' && i + 1 < escaped.size())
                path += escaped[++i] == 'n' ? '\n' : escaped[i];
            else
                path += escaped[i];
        }
        if (change == '?')
            remaining[path] = {0, 0, false};
        else if (change == '+')
            remaining[path] = {static_cast<dev_t>(device), static_cast<ino_t>(inode)};
        else if (change == '-')
            remaining.erase(path);
    }
    return remaining;
}

// Removes what `path` is, when it is still the file or folder recorded, or,
// when only its name was written, while it is still empty.
void RemoveIfSame(const std::string& path, const Identity& id)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    std::error_code ec;
    if (id.known ? st.st_dev != id.device || st.st_ino != id.inode
                 : !(S_ISREG(st.st_mode) && st.st_size == 0) && !(S_ISDIR(st.st_mode) && fs::is_empty(path, ec)))
        return;
    if (S_ISREG(st.st_mode))
        fs::remove(path, ec);
    else if (S_ISDIR(st.st_mode))
        fs::remove_all(path, ec);
}

// All the bytes from the descriptor; false on a read error (errno set).
bool ReadAll(int fd, std::string& text)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The record of a run that has ended is read, what it lists removed, and the
// record itself deleted; a record whose run still holds it is left alone.
void TidyRecord(const fs::path& record)
{
    const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        std::string text;
        if (ReadAll(fd, text)) {
            for (const auto& [path, id] : Remaining(text))
                RemoveIfSame(path, id);
            std::error_code ec;
            fs::remove(record, ec);
        } else {
            // A folder of that name, a bad block: the start goes on without it.
            std::fprintf(stderr, "Quillane: skipped the unreadable record of an earlier run %s: %s\n", record.c_str(),
                         std::strerror(errno));
        }
    }
    ::close(fd);
}

// "run-XXXXXX.list"; also ".run-XXXXXX", the unfinished record of earlier versions.
bool IsRecordName(const std::string& name)
{
    const std::string prefix = kRecordPrefix;
    const std::string suffix = kRecordSuffix;
    return (name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) ||
           name.compare(0, prefix.size() + 1, "." + prefix) == 0;
}

// Opens this run's record, locked. A start tidying meanwhile may take the
// new, empty record for one whose run was killed before it locked it, and
// remove it: then another is made.
int StartRecord(const fs::path& folder, fs::path& file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = (folder / (std::string(kRecordPrefix) + "XXXXXX" + kRecordSuffix)).string();
        const int fd = ::mkostemps(pattern.data(), static_cast<int>(std::strlen(kRecordSuffix)), O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            file = pattern;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

std::string RandomLetters()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters;
    for (int i = 0; i < 6; ++i)
        letters += kLetters[pick(random)];
    return letters;
}

// Appends a line for the absolute path to this run's record; false when
// there is no record or the line could not be written.
bool Note(Record& record, char change, const Identity& id, const std::string& absolute)
{
    return record.fd >= 0 && WriteAll(record.fd, Line(change, id, absolute));
}

} // namespace

void TidyAfterEarlierRuns(const std::string& folder)
{
    if (folder.empty())
        return;
    Record& record = ThisRun();
    const std::lock_guard<std::mutex> lock(record.mutex);
    std::error_code ec;
    if (record.fd >= 0) {
        // Started again elsewhere: the record kept so far ends here.
        fs::remove(record.file, ec);
        ::close(record.fd);
        record.fd = -1;
        record.live.clear();
    }
    if (fs::create_directories(folder, ec))
        fs::permissions(folder, fs::perms::owner_all, ec); // it names the user's files
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (IsRecordName(it->path().filename().string()))
            TidyRecord(it->path());
    }
    record.fd = StartRecord(folder, record.file);
}

std::string LeftoverRecordFolder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return (fs::path(state) / "Quillane" / "runs").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "state" / "Quillane" / "runs").string();
    return {};
}

int MakeRecordedLeftover(const std::string& prefix, const std::function<int(const std::string&)>& make,
                         std::string& made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + RandomLetters();
        {
            Record& record = ThisRun();
            const std::lock_guard<std::mutex> lock(record.mutex);
            std::error_code ec;
            const std::string absolute = fs::absolute(name, ec).string();
            const Identity announced{0, 0, false};
            if (!ec && Note(record, '?', announced, absolute))
                record.live[absolute] = announced;
        }
        const int result = make(name);
        if (result >= 0) {
            RecordLeftover(name);
            made = name;
            return result;
        }
        const int error = errno;
        ForgetLeftover(name);
        errno = error;
        if (error != EEXIST)
            return -1;
    }
    return -1;
}

void RecordLeftover(const std::string& path)
{
    Record& record = ThisRun();
    const std::lock_guard<std::mutex> lock(record.mutex);
    struct stat st {};
    std::error_code ec;
    const std::string absolute = fs::absolute(path, ec).string();
    if (ec || ::lstat(absolute.c_str(), &st) != 0)
        return;
    const Identity id{st.st_dev, st.st_ino};
    if (Note(record, '+', id, absolute))
        record.live[absolute] = id;
}

void ForgetLeftover(const std::string& path)
{
    Record& record = ThisRun();
    const std::lock_guard<std::mutex> lock(record.mutex);
    std::error_code ec;
    const auto found = record.live.find(fs::absolute(path, ec).string());
    if (record.fd < 0 || ec || found == record.live.end())
        return;
    Note(record, '-', found->second, found->first);
    record.live.erase(found);
    // Nothing outstanding: the record starts again empty rather than grow.
    if (record.live.empty())
        (void)::ftruncate(record.fd, 0);
}

} // namespace base
