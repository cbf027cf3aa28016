#pragma once
#include <string>
#include <string_view>

namespace base {

// The file a save to `path` lands in: where a symbolic link at `path` points,
// followed link by link (a relative link from the link's own folder), also
// when that file does not exist yet; `path` itself when it is no link.
std::string ResolveSaveTarget(const std::string& path);

// Writes all of `data` to the descriptor, going on after an interruption;
// false when the system took less.
bool WriteAll(int fd, std::string_view data);

// Flushes the folder that holds `path` to disk, so that a name made, renamed
// or removed in it lasts through a power cut. Best effort: some file systems
// cannot sync a folder.
void SyncFolderOf(const std::string& path);

// Who may read a file that a ReplacingFile puts in place.
enum class FileAccess {
    Kept,      // the replaced file's mode; a new file 0666 less the umask
    Private,   // the replaced file's mode; a new file 0600
    OwnerOnly, // 0600 whatever was there
};

// Writes a file in one step: the new contents go to a file of its own beside
// the target (the resolved link, see ResolveSaveTarget), which replaces the
// target by a rename on Commit. Readers see the old file or the new one,
// never a part; a link stays a link; the replaced file's mode, and as far as
// the process may set them its owner and group, carry over, so a save never
// opens a file wider than it was, nor takes it from its owner. Until Commit,
// the pending file is recorded as this run's leftover (base::MakeRecordedLeftover):
// destroyed without Commit, or left by a killed run, it goes.
class ReplacingFile {
public:
    ReplacingFile(const std::string& target, FileAccess access);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when no pending file could be made.
    bool ok() const { return !pending_.empty(); }
    // The pending file, open for writing; -1 once closed.
    int fd() const { return fd_; }
    const std::string& pendingPath() const { return pending_; }
    const std::string& target() const { return target_; }

    // Closes the descriptor, for a writer that opens the pending file by its name.
    void CloseFd();
    // Flushes the pending file to disk, renames it onto the target and
    // flushes the target's folder; false (and the pending file gone) when the
    // target was not replaced.
    bool Commit();

private:
    std::string target_;
    std::string pending_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace base
