#pragma once
// Watches what a test program flushes to disk. Linked into a test program,
// it stands in for the C library's fsync and link there: every call is passed
// on, and while a watch runs each folder synced is noted with the names it
// then held, in order, so that a test sees what a power cut at that moment
// would have kept.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace syncprobe {

struct FolderSync {
    std::string folder;              // as the system names it
    std::map<std::string, ino_t> names; // each name in it, with its inode
};

// Starts noting folder syncs; Stop ends it and hands them over.
void Start();
std::vector<FolderSync> Stop();

// While set, link() fails with EPERM, as on a file system without hard links.
void RefuseLinks(bool refuse);

} // namespace syncprobe
