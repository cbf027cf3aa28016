#pragma once
#include <string>

namespace base {

// The lock one process at a time holds on a data folder: an advisory lock on
// the file "quillane.lock" inside it, made when missing and never removed.
// The kernel releases it when the process ends, however it ends, so a crash
// never leaves a stale lock behind. Within the process it is shared: every
// FolderLock of the same folder holds it, and it goes with the last of them.
// Safe to use from any thread.
class FolderLock {
public:
    enum class State {
        Held,          // this process holds the folder
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be opened or locked (error() tells why)
    };

    // The file's name inside the folder.
    static constexpr const char* kFileName = "quillane.lock";

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // The errno of an Unavailable lock, else 0.
    int error() const { return error_; }

private:
    State state_ = State::Unavailable;
    int error_ = 0;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

} // namespace base
