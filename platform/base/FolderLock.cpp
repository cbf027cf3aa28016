#include "platform/base/FolderLock.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {
namespace {

using FileId = std::pair<unsigned long long, unsigned long long>; // device, inode

struct Holding {
    int fd = -1; // the descriptor whose open file holds the lock
    int users = 0;
};

// The folders this process holds, by their lock file.
struct Held {
    std::mutex mutex;
    std::map<FileId, Holding> files;
};

Held& Registry()
{
    static Held held;
    return held;
}

FileId IdOf(const struct stat& st)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

} // namespace

FolderLock::FolderLock(const std::string& folder)
{
    const std::string path = folder + "/" + kFileName;
    Held& registry = Registry();
    // A lock file removed by hand and made again by another run while this
    // one waited would be a second lock: the lock counts only on the file
    // that still bears the name.
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // a lock needs no write access
        if (fd < 0) {
            error_ = errno;
            return;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0)
            error_ = errno;
        else if (!S_ISREG(opened.st_mode))
            error_ = EINVAL;
        if (error_ != 0) {
            ::close(fd);
            return;
        }
        const FileId id = IdOf(opened);
        std::lock_guard guard(registry.mutex);
        if (auto it = registry.files.find(id); it != registry.files.end()) {
            ::close(fd); // the lock belongs to the open file of the first holder, not to this descriptor
            ++it->second.users;
            std::tie(device_, inode_) = id;
            state_ = State::Held;
            return;
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EWOULDBLOCK)
                state_ = State::HeldElsewhere;
            else
                error_ = why;
            return;
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0 || IdOf(named) != id) {
            ::close(fd);
            continue;
        }
        registry.files[id] = Holding{fd, 1};
        std::tie(device_, inode_) = id;
        state_ = State::Held;
        return;
    }
    error_ = EAGAIN;
}

FolderLock::~FolderLock()
{
    if (state_ != State::Held)
        return;
    Held& registry = Registry();
    std::lock_guard guard(registry.mutex);
    const auto it = registry.files.find({device_, inode_});
    if (it == registry.files.end() || --it->second.users > 0)
        return;
    ::close(it->second.fd); // releases the lock
    registry.files.erase(it);
}

} // namespace base
