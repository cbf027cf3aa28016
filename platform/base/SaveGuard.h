#pragma once
#include <string>

namespace base {

// The register's own files, which no save the program offers may write over.
// The program names its database here at start; paths are taken as absolute
// paths of the current folder.
void ProtectFromSaves(const std::string& path);

// True when target is one of those files: the same file (device and inode),
// whether named directly, through a link or by another path. A target that
// does not exist is none of them.
bool IsProtectedFile(const std::string& target);

// True when both paths name one existing file (device and inode).
bool IsSameFile(const std::string& a, const std::string& b);

// Asked by every save before it writes: true when target may be written;
// otherwise the user is told why, nothing is written, and false comes back.
bool SaveTargetAllowed(const std::string& target);

} // namespace base
