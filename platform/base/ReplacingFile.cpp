#include "platform/base/ReplacingFile.h"

#include "platform/base/Leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace base {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40; // as many as the system follows in one path

// A new file "<target>.XXXXXX" with a name no one else has, made exclusively
// and never through a link someone left under that name; the name is in this
// run's record before the file exists.
int CreateBeside(const std::string& target, mode_t mode, std::string& made)
{
    return MakeRecordedLeftover(
        target + ".",
        [mode](const std::string& name) {
            return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        },
        made);
}

// Gives the new file the replaced file's owner, group and mode. Only root
// may give a file away; otherwise it stays ours, with the old group where we
// belong to it. Where the group cannot be kept either, the group loses its
// access rather than pass it to ours.
void CarryAccess(int fd, const struct stat& old)
{
    mode_t mode = old.st_mode & 0777;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
            mode &= ~mode_t{070};
    }
    ::fchmod(fd, mode);
}

bool SyncFile(int fd, const std::string& path)
{
    if (fd >= 0)
        return ::fsync(fd) == 0;
    const int reopened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (reopened < 0)
        return false;
    const bool synced = ::fsync(reopened) == 0;
    ::close(reopened);
    return synced;
}

} // namespace

void SyncFolderOf(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, std::string_view data)
{
    for (std::size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ResolveSaveTarget(const std::string& path)
{
    fs::path current(path);
    for (int depth = 0; depth < kMaxLinks; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            break;
        const fs::path link(std::string(buffer.data(), static_cast<std::size_t>(n)));
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current.string();
}

ReplacingFile::ReplacingFile(const std::string& target, FileAccess access) : target_(ResolveSaveTarget(target))
{
    fd_ = CreateBeside(target_, access == FileAccess::Kept ? 0666 : 0600, pending_);
    if (fd_ < 0)
        return;
    RecordLeftover(pending_);
    struct stat old {};
    if (access != FileAccess::OwnerOnly && ::stat(target_.c_str(), &old) == 0)
        CarryAccess(fd_, old);
}

ReplacingFile::~ReplacingFile()
{
    CloseFd();
    if (!committed_ && !pending_.empty()) {
        std::error_code ec;
        fs::remove(pending_, ec);
        ForgetLeftover(pending_);
    }
}

void ReplacingFile::CloseFd()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool ReplacingFile::Commit()
{
    if (pending_.empty() || committed_)
        return false;
    bool written = SyncFile(fd_, pending_);
    if (fd_ >= 0)
        written = ::close(fd_) == 0 && written;
    fd_ = -1;
    std::error_code ec;
    if (written)
        fs::rename(pending_, target_, ec);
    if (!written || ec) {
        fs::remove(pending_, ec);
        ForgetLeftover(pending_);
        pending_.clear();
        return false;
    }
    committed_ = true;
    ForgetLeftover(pending_);
    // The rename is on the disk only with its folder.
    SyncFolderOf(target_);
    return true;
}

} // namespace base
