#pragma once
#include <string>

namespace base {

// The register's own files, which no save the program offers may write over,
// whether they exist or not. The program names its database and the files
// the database engine keeps beside it here at start; paths are taken as
// absolute paths of the current folder.
void ProtectFromSaves(const std::string& path);

// True when target is one of those files: the same file (device and inode),
// whether named directly, through a link or by another path; or, present or
// not, a file of the same name in the same folder (the folder by device and
// inode), where a link at target points included.
bool IsProtectedFile(const std::string& target);

// True when both paths name one existing file (device and inode).
bool IsSameFile(const std::string& a, const std::string& b);

// Asked by every save before it writes: true when target may be written;
// otherwise the user is told why, nothing is written, and false comes back.
bool SaveTargetAllowed(const std::string& target);

} // namespace base
