/*
 * Replaces the C library's fsync and link in a test program. While a watch started by Start is on,
 * fsync notes each folder it is called on, with every entry's name and inode as lstat sees them,
 * then makes the real system call; Stop ends the watch and hands the notes back. link fails with
 * EPERM while RefuseLinks is set and otherwise calls linkat. The mutex guards watching and noted;
 * refuseLinks is atomic because link takes no lock.
 */
#include "tests/base/SyncProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace syncprobe {
namespace {

std::mutex mutex;
bool watching = false;
std::vector<FolderSync> noted;
std::atomic<bool> refuseLinks{false};

void Note(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!watching)
        return;
    std::error_code ec;
    // The folder's path is read back from /proc/self/fd, as the system names it now.
    FolderSync sync{std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string(), {}};
    for (std::filesystem::directory_iterator it(sync.folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        struct stat entry {};
        if (::lstat(it->path().c_str(), &entry) == 0)
            sync.names[it->path().filename().string()] = entry.st_ino;
    }
    noted.push_back(std::move(sync));
}

} // namespace

void Start()
{
    const std::lock_guard<std::mutex> lock(mutex);
    noted.clear();
    watching = true;
}

std::vector<FolderSync> Stop()
{
    const std::lock_guard<std::mutex> lock(mutex);
    watching = false;
    return std::move(noted);
}

void RefuseLinks(bool refuse)
{
    refuseLinks = refuse;
}

} // namespace syncprobe

extern "C" int fsync(int fd)
{
    syncprobe::Note(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int link(const char* from, const char* to) noexcept
{
    if (syncprobe::refuseLinks) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}
