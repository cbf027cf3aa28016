#pragma once
// Whether the database file is locked as another process sees it. A lock
// test through an open file description conflicts with the ordinary
// (per-process) locks of this process too, so one process can check that
// its own connections' locks are still in place. The descriptor stays open
// for the probe's life: closing any descriptor of the file drops every
// ordinary lock this process holds on it.
#include <fcntl.h>
#include <unistd.h>

#include <string>

class LockProbe {
public:
    explicit LockProbe(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~LockProbe()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;

    bool ok() const { return fd_ >= 0; }

    // True when some lock covers the bytes the database engine locks (its
    // pending, reserved and shared bytes from offset 2^30).
    bool Locked() const
    {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0x40000000;
        probe.l_len = 512;
        return ::fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    }

private:
    int fd_ = -1;
};
