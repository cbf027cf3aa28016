/*
 * Rewrites one PDF file in place. Run opens and locks the file, reads it whole into a FileBuffer,
 * hands the bytes to ProcessPdf and passes the result to ReplaceFile, which writes the new bytes
 * beside the file and renames them over it. RunDriver then releases the buffer and shows one
 * closing message for the result code. The io is asked the Retry/Cancel question as often as the
 * file cannot be opened or locked and Retry is chosen, and MessageOf picks the closing message's
 * string id.
 */
#include "fonttool/Driver.h"

#include "fonttool/pdf/ProcessPdf.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle {

namespace {

// Shorter files are rejected as not PDF, but only after they have been read.
constexpr std::size_t kMinPdfSize = 40;
constexpr std::uint64_t kMaxFileSize = 0x7FFFFFFF;

// The file's bytes, and later the new PDF.
class FileBuffer {
public:
    // A second Allocate without Release gives false; a zero-size allocation leaves the buffer
    // empty, so it does not count as in use.
    bool Allocate(std::size_t size)
    {
        if (!bytes_.empty())
            return false;
        bytes_.assign(size, '\0');
        return true;
    }
    // Swapping with an empty string frees the memory as well, which clear() would keep.
    void Release() { std::string().swap(bytes_); }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    // The descriptor is marked closed even when close fails, so it is never closed twice; true
    // when nothing was open.
    bool Close()
    {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// The three rewrite failures share one message. Every code not listed, for example kResultTooBig
// or kResultSaveFailed, gets the shared id 3.
int MessageOf(int code)
{
    switch (code) {
    case kResultDone:
        return 2;
    case kResultCancelled:
        return 5;
    case kResultNoFile:
        return 8;
    case kResultCreateFailed:
    case kResultWriteFailed:
    case kResultRenameFailed:
        return 4;
    case kResultNothingToDo:
        return 6;
    case kResultNotPdf:
        return 9;
    case kResultReplaceFailed:
        return 10;
    case kResultUnreadable:
        return 12;
    default:
        return 3;
    }
}

void ShowResult(int code, DriverIo& io)
{
    const bool information = code == kResultDone || code == kResultCancelled || code == kResultNothingToDo;
    // Relies on the three rewrite failures being the consecutive codes 25 to 27.
    const bool rewriteFailed = code >= kResultCreateFailed && code <= kResultRenameFailed;
    io.Show({MessageOf(code), information ? Message::Icon::information : Message::Icon::error,
             Message::Buttons::ok, rewriteFailed});
}

bool AskRetry(DriverIo& io)
{
    return io.Show({7, Message::Icon::error, Message::Buttons::retryCancel, false}) == Answer::retry;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the new bytes next to the file and renames them over it, so that
// the file is either the old one or the new one, never a broken one.
int ReplaceFile(const std::string& path, const struct stat& original, const std::string& bytes)
{
    // Resolving the path makes the rename replace a symbolic link's target rather than the link;
    // when that fails, the path is used as given.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const std::size_t slash = target.rfind('/');
    // Worked examples: "a.pdf" gives ".", "/a.pdf" gives "/", "/x/a.pdf" gives "/x".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);

    // The temporary file sits in the same folder, so the rename stays on one filesystem and
    // replaces the file in one step.
    std::string temporary = folder + "/.corvelle-XXXXXX";
    Descriptor fd(::mkstemp(temporary.data()));
    if (fd.Get() < 0)
        return kResultCreateFailed;
    auto fail = [&](int code) {
        fd.Close();
        ::unlink(temporary.c_str());
        return code;
    };
    // The mask keeps the permission bits together with setuid, setgid and sticky, and drops the
    // file-type bits.
    if (::fchmod(fd.Get(), original.st_mode & 07777) != 0)
        return fail(kResultCreateFailed);
    if (::fchown(fd.Get(), original.st_uid, original.st_gid) != 0) {
        // Only the owner's group or root may give the file away; keep ours.
    }
    // The data reaches the disk before the rename makes it visible; a failing close counts as a
    // failed write.
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0 || !fd.Close())
        return fail(kResultWriteFailed);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return kResultRenameFailed;
    }
    // Syncing the folder makes the rename itself durable; the file is already replaced, so a
    // failure here is not reported.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return kResultDone;
}

int Run(const std::vector<std::string>& args, DriverIo& io, FileBuffer& buffer)
{
    if (args.size() < 2)
        return kResultNoFile;
    const std::string& path = args[1];

    // Opened for reading and writing and locked against other writers.
    Descriptor fd;
    for (;;) {
        // A missing file ends the run. Any other failure to open, or a lock that another process
        // holds, leads to the Retry/Cancel question. Reset closes the previous attempt's
        // descriptor.
        fd.Reset(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
        if (fd.Get() < 0) {
            if (errno == ENOENT)
                return kResultNoFile;
        } else if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            break;
        }
        fd.Close();
        if (!AskRetry(io))
            return kResultCancelled;
    }

    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return kResultSizeFailed;
    if (static_cast<std::uint64_t>(st.st_size) >= kMaxFileSize)
        return kResultTooBig;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (!buffer.Allocate(size))
        return kResultBufferInUse;

    std::size_t done = 0;
    while (done < size) {
        // pread reads from an explicit offset. A zero return before size bytes means the file got
        // shorter since fstat.
        const ssize_t n = ::pread(fd.Get(), buffer.Bytes().data() + done, size - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return kResultReadFailed;
        }
        if (n == 0)
            return kResultShortRead;
        done += static_cast<std::size_t>(n);
    }
    if (size < kMinPdfSize)
        return kResultNotPdf;

    const int processed = ProcessPdf(buffer.Bytes());
    // A processing result r from 1 to 5 becomes 31 + r; for example 2 gives 33, kResultNotPdf.
    if (processed != 0)
        return kResultProcessing + processed;
    // The original stat carries the mode and owner over to the new file. The lock stays held until
    // Run returns, after the rename.
    return ReplaceFile(path, st, buffer.Bytes());
}

} // namespace

int RunDriver(const std::vector<std::string>& args, DriverIo& io)
{
    FileBuffer buffer;
    const int code = Run(args, io, buffer);
    buffer.Release();
    // The buffer is freed before the closing message, so the file's bytes are not held while a box
    // waits.
    ShowResult(code, io);
    return code;
}

} // namespace corvelle
