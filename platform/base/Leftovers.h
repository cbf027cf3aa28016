#pragma once
#include <string>

namespace base {

// Files and folders a run makes for a moment (the unfinished archive beside
// its target, the folder a restore extracts into) are gone when the run
// ends normally. A run that is killed leaves them behind; the next start
// removes them. Each run lists what it makes in a record of its own, which
// it holds locked while it lives: a record nobody holds belongs to a run that
// has ended, and only what such a record lists is removed, and only while it
// is still the very file or folder the run made (same device and inode, and
// ours). Nothing is removed by its name alone.

// Removes what earlier runs recorded in `folder` and left behind, then keeps
// this run's record there. Until it is called nothing is recorded.
void TidyAfterEarlierRuns(const std::string& folder);

// The folder of those records: "Quillane/runs" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state); empty when there is no home.
std::string LeftoverRecordFolder();

// Notes a file or folder this run has just made and will remove or rename
// itself; Forget once it is renamed or removed.
void RecordLeftover(const std::string& path);
void ForgetLeftover(const std::string& path);

} // namespace base
