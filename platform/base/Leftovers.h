#pragma once
#include <functional>
#include <string>

namespace base {

// Files and folders a run makes for a moment (the unfinished archive beside
// its target, the folder a restore extracts into) are gone when the run
// ends normally. A run that is killed leaves them behind; the next start
// removes them. Each run lists what it makes in a record of its own, which
// it holds locked while it lives: a record nobody holds belongs to a run that
// has ended, and only what such a record lists is removed, and only while it
// is still the very file or folder the run made (same device and inode, and
// ours). A name is written to the record before the file or folder exists
// (MakeRecordedLeftover), so that a run killed between making it and noting
// what it made still names it: such a name goes only while it is still empty
// and ours. A record that cannot be read is skipped with one line on the
// standard error stream.

// Removes what earlier runs recorded in `folder` and left behind, then keeps
// this run's record there. Until it is called nothing is recorded.
void TidyAfterEarlierRuns(const std::string& folder);

// The folder of those records: "Quillane/runs" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state); empty when there is no home.
std::string LeftoverRecordFolder();

// Makes a new file or folder under `prefix` followed by six random letters,
// a name no one else has: make(name) creates it exclusively and returns a
// descriptor (or 0), or -1 with errno set. The name is in this run's record
// before it exists and the file's identity once it does. Returns what make
// returned, -1 when no name could be made; `made` receives the name.
int MakeRecordedLeftover(const std::string& prefix, const std::function<int(const std::string&)>& make,
                         std::string& made);

// Notes a file or folder this run has just made and will remove or rename
// itself; Forget once it is renamed or removed.
void RecordLeftover(const std::string& path);
void ForgetLeftover(const std::string& path);

} // namespace base
