#include "platform/base/SaveGuard.h"

#include "platform/base/Messages.h"
#include "platform/base/ReplacingFile.h"
#include "platform/base/StringTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace base {
namespace {

constexpr int kIdsSaveOverDatabase = 61294;

struct Protected {
    std::mutex mutex;
    std::vector<std::string> paths;
};

Protected& ProtectedFiles()
{
    static Protected files;
    return files;
}

} // namespace

void ProtectFromSaves(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        absolute = path;
    Protected& files = ProtectedFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    if (std::find(files.paths.begin(), files.paths.end(), absolute.string()) == files.paths.end())
        files.paths.push_back(absolute.string());
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    // stat follows links, so a link to the file, a hard link and any other
    // path to it all meet the same device and inode.
    struct stat first {};
    struct stat second {};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsProtectedFile(const std::string& target)
{
    if (target.empty())
        return false;
    // A name not taken yet is protected too: the database engine takes a
    // file of its journal's name for its own, whoever wrote it.
    const std::filesystem::path resolved(ResolveSaveTarget(target));
    const std::filesystem::path folder = resolved.has_parent_path() ? resolved.parent_path() : ".";
    Protected& files = ProtectedFiles();
    const std::lock_guard<std::mutex> lock(files.mutex);
    for (const std::string& path : files.paths) {
        const std::filesystem::path file(path);
        if (IsSameFile(target, path) ||
            (resolved.filename() == file.filename() && IsSameFile(folder.string(), file.parent_path().string())))
            return true;
    }
    return false;
}

bool SaveTargetAllowed(const std::string& target)
{
    if (!IsProtectedFile(target))
        return true;
    ShowMessage(res::LoadString(kIdsSaveOverDatabase), {}, MbOk | MbIconError);
    return false;
}

} // namespace base
