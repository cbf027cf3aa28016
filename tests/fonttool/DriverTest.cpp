/*
 * Exercises the corvelle driver in three ways: RunTool calls RunDriver in this process through a
 * StreamIo over string streams, RunLimited does the same in a forked child under a resource limit,
 * and Spawn runs the built executable with piped output and only the environment it is given. The
 * tests check exit codes and English or Japanese messages. They also check that a file is either
 * rewritten in place or left byte for byte as it was, with no leftover file in its folder.
 * HeldLock keeps the file locked so the driver cannot open it, and StubHelper writes a shell
 * script named corvelle-dialog that records each call and answers with queued exit codes, so
 * DialogIo and the --dialogs option can be checked.
 */
#include "fonttool/DialogIo.h"
#include "fonttool/Driver.h"
#include "fonttool/StreamIo.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fonttool_test {
namespace {

using corvelle::Language;

// One page that shows "AB" in font F1; after conversion each byte is written as a two-byte code,
// as the expected \000A\000B shows.
const char* const kPage = "BT /F1 12 Tf 72 720 Td (AB) Tj ET\n";

// The driver's exit code plus everything it wrote to the output and error streams.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// With canAsk the StreamIo may prompt and read answers line by line from `answers`; without it no
// question can be asked.
Outcome RunTool(const std::vector<std::string>& args, bool canAsk = false, const std::string& answers = "",
            Language language = Language::english)
{
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(answers);
    corvelle::StreamIo io(out, err, in, canAsk, false, language);
    Diagnostics diagnostics; // the library's own lines are not the message
    const int code = corvelle::RunDriver(args, io);
    return {code, out.str(), err.str()};
}

Outcome RunOn(const std::filesystem::path& file)
{
    return RunTool({"corvelle", file.string()});
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    // Sorted so that comparisons with expected name lists do not depend on directory order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Another program's lock on a file, held while this lives.
class HeldLock {
public:
    // O_CLOEXEC keeps this descriptor out of the programs that later tests spawn while the lock is
    // held.
    explicit HeldLock(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        // If the lock cannot be taken, the descriptor is closed and Held reports false, which the
        // tests assert before relying on it.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0)
            Release();
    }
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    // Setting fd_ to -1 lets Release be called early and again from the destructor without closing
    // twice.
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

TEST(FonttoolDriver, MessagesAndCodes)
{
    TempDir dir;
    // Writes a fixture into the temporary folder and gives back its path.
    const auto file = [&](const char* name, const std::string& bytes) {
        const auto path = dir.Path() / name;
        WriteFile(path, bytes);
        return path;
    };
    fixtures::PdfBuilder helvetica = fixtures::OnePage(kPage);
    // Object 4 becomes a Type1 Helvetica font, which the driver reports as nothing to change (32).
    helvetica.Object(4, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    fixtures::PdfBuilder direct = fixtures::OnePage(kPage);
    // Page object 3 now holds its Resources as a direct dictionary instead of a reference, which
    // the driver refuses as unsupported (34).
    direct.Object(3, "<</Type/Page/Parent 2 0 R/Resources<</Font<</F1 4 0 R>>>>/Contents 6 0 R>>");
    fixtures::PdfBuilder swapped = fixtures::AlphaBravo();
    // With rowsFrom swapping 7 and 8, the driver must report the file as damaged (36).
    swapped.rowsFrom = {{7, 8}, {8, 7}};
    // An update over a section that lists the fonts but cannot be read.
    fixtures::PdfBuilder update;
    update.Object(14, "<</Producer(Update)>>");
    update.trailer = "/Info 14 0 R";
    std::string lost = update.Update(fixtures::AlphaBravo().Compressed(), true);
    // "/Type/XRex" has the same 10 bytes as "/Type/XRef", so no offset moves, yet the earlier
    // section no longer reads as a cross-reference stream.
    lost.replace(lost.find("/Type/XRef"), 10, "/Type/XRex");

    const char* const kUnreadable = "Part of the file cannot be read; it may be damaged. Not changed.\n";
    const struct {
        const char* what;
        std::filesystem::path path;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"missing file", dir.Path() / "missing.pdf", 18, "", "File is not exists.\n"},
        {"empty file", file("empty.pdf", ""), 33, "", "File is not PDF.\n"},
        {"39 bytes", file("short.pdf", std::string(39, '%')), 33, "", "File is not PDF.\n"},
        {"40 bytes of text", file("text.pdf", std::string(40, 'x')), 33, "", "File is not PDF.\n"},
        {"no font to change", file("helvetica.pdf", helvetica.Classic()), 32,
         "No font found to change.\nThe file has already been processed or unrelated.\n", ""},
        {"resources not a reference", file("direct.pdf", direct.Classic()), 34, "", "Unsupported version.\n"},
        {"rows swapped", file("swapped.pdf", swapped.Classic()), 36, "", kUnreadable},
        {"earlier section lost", file("lost.pdf", lost), 36, "", kUnreadable},
    };
    for (const auto& c : cases) {
        // The bytes from before the run are kept so that every refused file, and a file that did
        // not exist, can be checked as untouched afterwards.
        const bool existed = std::filesystem::exists(c.path);
        const std::string before = existed ? ReadFile(c.path) : "";
        const Outcome outcome = RunOn(c.path);
        EXPECT_EQ(outcome.code, c.code) << c.what;
        EXPECT_EQ(outcome.out, c.out) << c.what;
        EXPECT_EQ(outcome.err, c.err) << c.what;
        EXPECT_EQ(std::filesystem::exists(c.path), existed) << c.what;
        if (existed) {
            EXPECT_EQ(ReadFile(c.path), before) << c.what;
        }
    }

    // With no path at all the driver answers as for a missing file.
    const Outcome none = RunTool({"corvelle"});
    EXPECT_EQ(none.code, 18);
    EXPECT_EQ(none.err, "File is not exists.\n");
    // Seven fixtures were written (missing.pdf never was), so an eighth entry would be a leftover
    // temporary file.
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 7u); // no temporary file left
}

TEST(FonttoolDriver, RewritesInPlaceOnceAndKeepsThePermissions)
{
    TempDir dir;
    const auto path = dir.Path() / "-report.pdf"; // a leading "-" is still a path
    WriteFile(path, fixtures::OnePage(kPage).Classic());
    // Mode 0640, checked again after the rewrite.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);

    // Arguments after the first path are ignored, even one that starts with "--".
    const Outcome first = RunTool({"corvelle", path.string(), "ignored", "--also-ignored"});
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.out, "All done.\n");
    EXPECT_EQ(first.err, "");
    const std::string rewritten = ReadFile(path);
    // Each one-byte code in the string shown becomes a two-byte code.
    EXPECT_EQ(FirstPageContent(rewritten), "BT /F1 12 Tf 72 720 Td (\\000A\\000B) Tj ET\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);

    // A second run finds nothing left to change and leaves the bytes and the folder exactly as the
    // first run left them.
    const Outcome second = RunOn(path);
    EXPECT_EQ(second.code, 32);
    EXPECT_EQ(ReadFile(path), rewritten);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"-report.pdf"});
}

TEST(FonttoolDriver, SymbolicLinkStaysALink)
{
    TempDir dir;
    const auto target = dir.Path() / "report.pdf";
    const auto link = dir.Path() / "link.pdf";
    WriteFile(target, fixtures::OnePage(kPage).Classic());
    std::filesystem::create_symlink(target, link);
    // The conversion writes through the link to its target and must not replace the link with a
    // regular file.
    EXPECT_EQ(RunOn(link).code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(FirstPageContent(ReadFile(target)), "BT /F1 12 Tf 72 720 Td (\\000A\\000B) Tj ET\n");
}

TEST(FonttoolDriver, LockedFileIsRetriedOnlyOnATerminal)
{
    TempDir dir;
    const auto path = dir.Path() / "report.pdf";
    const std::string original = fixtures::OnePage(kPage).Classic();
    WriteFile(path, original);
    // The lock is held on a separate open of the file, so the driver's own attempt to use the file
    // fails as long as this object holds it.
    HeldLock lock(path);
    ASSERT_TRUE(lock.Held());

    // When it cannot ask, the driver cancels at once with 17 and prints the notice on standard
    // output.
    const Outcome script = RunTool({"corvelle", path.string()});
    EXPECT_EQ(script.code, 17);
    EXPECT_EQ(script.out, "Canceled. Not changed.\n");
    EXPECT_EQ(script.err, "");

    // "r" retries and is asked again, then "c" cancels, so the prompt appears twice on the error
    // stream.
    const Outcome asked = RunTool({"corvelle", path.string()}, true, "r\nc\n");
    EXPECT_EQ(asked.code, 17);
    EXPECT_EQ(asked.err, "File can NOT be opened. retry? [r/c] File can NOT be opened. retry? [r/c] ");

    lock.Release();
    // Once the lock is released the first attempt succeeds, so the empty answer stream is never
    // read.
    EXPECT_EQ(RunTool({"corvelle", path.string()}, true, "").code, 0);
}

TEST(FonttoolDriver, JapaneseMessages)
{
    TempDir dir;
    const auto path = dir.Path() / "report.pdf";
    WriteFile(path, fixtures::OnePage(kPage).Classic());
    // The first run converts the file and the second finds nothing left, so the two messages come
    // from the same file.
    EXPECT_EQ(RunTool({"corvelle", path.string()}, false, "", Language::japanese).out, "終了しました。\n");
    EXPECT_EQ(RunTool({"corvelle", path.string()}, false, "", Language::japanese).out,
              "差し替えられるフォントが見つかりませんでした。\n既に処理済みか、対象外のファイルです。\n");
    EXPECT_EQ(RunTool({"corvelle"}, false, "", Language::japanese).err, "ファイルが見つかりませんでした。\n");
    fixtures::PdfBuilder swapped = fixtures::AlphaBravo();
    swapped.rowsFrom = {{7, 8}, {8, 7}};
    WriteFile(path, swapped.Classic());
    EXPECT_EQ(RunTool({"corvelle", path.string()}, false, "", Language::japanese).err,
              "ファイルの一部を読み込めません。破損している可能性があります。変更されていません。\n");

    // These cases show LC_ALL winning over LC_MESSAGES, and LC_MESSAGES over LANG, with null or
    // empty values skipped; "ja" and "ja_JP…" give Japanese, while "C" or "jp" give English.
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        Language language;
    } locales[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", Language::japanese},
        {"", "", "ja", Language::japanese},
        {"C", nullptr, "ja_JP.UTF-8", Language::english},
        {nullptr, "ja_JP", "en_US.UTF-8", Language::japanese},
        {nullptr, nullptr, nullptr, Language::english},
        {nullptr, nullptr, "jp", Language::english},
    };
    for (const auto& l : locales)
        EXPECT_EQ(corvelle::LanguageFromLocale(l.all, l.messages, l.lang), l.language) << (l.lang ? l.lang : "-");
}

// Runs the driver in a child process whose limits make the rewrite fail.
int RunLimited(const std::filesystem::path& path, int resource, rlim_t limit)
{
    // The limit is set only in the child, so it cannot affect the test process; _exit skips the
    // child's copies of the parent's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default a write past RLIMIT_FSIZE kills the process with SIGXFSZ; ignoring the signal
        // makes the write fail instead, so the driver can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit value{limit, limit};
        ::setrlimit(resource, &value);
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        corvelle::StreamIo io(out, err, in, false, false, Language::english);
        corvelle::SetDiagnosticStream(nullptr);
        ::_exit(corvelle::RunDriver({"corvelle", path.string()}, io));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal yields -1, which no expected exit code matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FonttoolDriver, FailedRewriteLeavesTheFileAsItWas)
{
    TempDir dir;
    const auto path = dir.Path() / "report.pdf";
    fixtures::ReportOptions options;
    options.pages = 4;
    const std::string original = fixtures::ReportPdf(options);
    WriteFile(path, original);

    // Writing stops short: the temporary file cannot grow to the new size.
    EXPECT_EQ(RunLimited(path, RLIMIT_FSIZE, 2000), 26);
    // After the failed write the original bytes are intact and no temporary file is left beside
    // the PDF.
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"report.pdf"});

    // No descriptor left for the temporary file once the PDF is open.
    int lowest = ::dup(0);
    ::close(lowest);
    // dup returns the lowest free descriptor: if 0 to 5 are in use it returns 6, the limit becomes
    // 7, the PDF takes descriptor 6, and opening the temporary file fails with 25.
    EXPECT_EQ(RunLimited(path, RLIMIT_NOFILE, static_cast<rlim_t>(lowest + 1)), 25);
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"report.pdf"});
}

// The executable itself: exit code, streams and the locale.
Outcome Spawn(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& environment)
{
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // Standard input is /dev/null, not a terminal, so the program never waits for keyboard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child gets only the given variables, so LANG alone decides its language; the program
    // path must therefore be absolute, since no PATH is passed.
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent then closes its copies of the write ends, so each read loop reaches end of file
    // once the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawned != 0)
        throw std::runtime_error("spawn");
    auto drain = [](int fd) {
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    };
    // Standard output is read to its end before standard error, and only then is the child reaped.
    Outcome outcome{0, drain(outPipe[0]), drain(errPipe[0])};
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The built binary is run with LANG alone choosing English or Japanese.
TEST(FonttoolDriver, Executable)
{
    TempDir dir;
    const auto path = dir.Path() / "report.pdf";
    WriteFile(path, fixtures::OnePage(kPage).Classic());

    const Outcome done = Spawn(CORVELLE_BINARY, {"corvelle", path.string()}, {"LANG=en_US.UTF-8"});
    EXPECT_EQ(done.code, 0);
    EXPECT_EQ(done.out, "All done.\n");
    EXPECT_EQ(done.err, "");

    const Outcome japanese = Spawn(CORVELLE_BINARY, {"corvelle"}, {"LANG=ja_JP.UTF-8"});
    EXPECT_EQ(japanese.code, 18);
    EXPECT_EQ(japanese.out, "");
    EXPECT_EQ(japanese.err, "ファイルが見つかりませんでした。\n");
}

// A stand-in for corvelle-dialog: it keeps the arguments of each call and
// answers with the next of the exit codes it is given (1, OK, when none is left).
class StubHelper {
public:
    explicit StubHelper(const std::filesystem::path& folder) : folder_(folder)
    {
        std::filesystem::create_directories(folder_);
        // The script numbers each call by counting existing call- files, writes its arguments
        // NUL-terminated, then pops the first line of answers as its exit code.
        WriteFile(Path(), "#!/bin/sh\n"
                          "dir=$(dirname \"$0\")\n"
                          "n=$(ls \"$dir\" | grep -c '^call-')\n"
                          "printf '%s\\0' \"$@\" > \"$dir/call-$n\"\n"
                          "code=$(head -n 1 \"$dir/answers\")\n"
                          "sed -i 1d \"$dir/answers\"\n"
                          "exit \"${code:-1}\"\n");
        std::filesystem::permissions(Path(), std::filesystem::perms::owner_all);
        // Starting with an empty queue gives head and sed a file to read on the first call.
        Answer({});
    }
    std::string Path() const { return (folder_ / "corvelle-dialog").string(); }
    // Overwrites the queue, so codes left over from an earlier Answer are dropped.
    void Answer(const std::vector<int>& codes) const
    {
        std::string lines;
        for (int code : codes)
            lines += std::to_string(code) + "\n";
        WriteFile(folder_ / "answers", lines);
    }
    // The arguments of every call so far, the program name left out.
    std::vector<std::vector<std::string>> Calls() const
    {
        std::vector<std::vector<std::string>> calls;
        // Reads call-0, call-1 and so on up to the first missing index; splitting on NUL keeps
        // arguments with spaces or newlines whole, so "a\0b\0" gives {"a","b"}.
        for (int n = 0; std::filesystem::exists(folder_ / ("call-" + std::to_string(n))); ++n) {
            const std::string bytes = ReadFile(folder_ / ("call-" + std::to_string(n)));
            std::vector<std::string> args;
            for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
                args.push_back(bytes.substr(start, end - start));
            calls.push_back(args);
        }
        return calls;
    }

private:
    std::filesystem::path folder_;
};

std::vector<std::string> BoxArgs(const std::string& text, const char* icon, const char* buttons,
                                 const char* language = "en")
{
    // The caption follows the language, just as the driver chooses it.
    const std::string caption = std::string(language) == "ja" ? "Corvelle - PDFのフォントを差し替えます"
                                                               : "Corvelle - Change PDF's type1 font to CID font";
    return {"--caption", caption, "--text", text, "--icon", icon, "--buttons", buttons, "--language", language};
}

TEST(FonttoolDriver, DialogsShowTheMessagesAsBoxesOfTheHelper)
{
    TempDir dir;
    const StubHelper helper(dir.Path() / "bin");
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    // Both of the fallback's streams write to err, so anything that does not reach the helper can
    // be checked in one string.
    corvelle::StreamIo fallback(err, err, in, false, false, Language::english);
    corvelle::DialogIo boxes(helper.Path(), Language::english, fallback);
    using corvelle::Message;
    using Icon = Message::Icon;
    using Buttons = Message::Buttons;

    // The helper's exit code is the pressed button: 1 OK, 2 Cancel, 4 Retry.
    helper.Answer({1, 4, 2, 1});
    EXPECT_EQ(boxes.Show({2, Icon::information, Buttons::ok, false}), corvelle::Answer::ok);
    EXPECT_EQ(boxes.Show({7, Icon::error, Buttons::retryCancel, false}), corvelle::Answer::retry);
    EXPECT_EQ(boxes.Show({7, Icon::error, Buttons::retryCancel, false}), corvelle::Answer::cancel);
    // The last field set to true adds --sound to that call's arguments, as the expected list below
    // shows.
    EXPECT_EQ(boxes.Show({4, Icon::error, Buttons::ok, true}), corvelle::Answer::ok);
    std::vector<std::string> sound = BoxArgs("Aborted. PDF file may have broken.", "error", "ok");
    sound.push_back("--sound");
    EXPECT_EQ(helper.Calls(), (std::vector<std::vector<std::string>>{
                                  BoxArgs("All done.", "information", "ok"),
                                  BoxArgs("File can NOT be opened. retry?", "error", "retry-cancel"),
                                  BoxArgs("File can NOT be opened. retry?", "error", "retry-cancel"),
                                  sound,
                              }));
    EXPECT_EQ(err.str(), "");

    // A helper that shows no box (it failed, or answered what the box does not
    // have) leaves the message to the fallback; so does a missing helper.
    helper.Answer({64, 64, 64, 64, 4, 1});
    EXPECT_EQ(boxes.Show({2, Icon::information, Buttons::ok, false}), corvelle::Answer::ok);
    // The fallback cannot ask, so a Retry/Cancel message it shows ends as Cancel.
    EXPECT_EQ(boxes.Show({7, Icon::error, Buttons::retryCancel, false}), corvelle::Answer::cancel);
    EXPECT_EQ(boxes.Show({8, Icon::error, Buttons::ok, false}), corvelle::Answer::ok);
    EXPECT_EQ(boxes.Show({9, Icon::error, Buttons::ok, false}), corvelle::Answer::ok);
    EXPECT_EQ(boxes.Show({3, Icon::error, Buttons::ok, false}), corvelle::Answer::ok); // 4 is not OK
    EXPECT_EQ(err.str(), "All done.\nFile is not exists.\nFile is not PDF.\nError has occurred. Cancel all.\n");
    // A helper path that does not exist sends the message to the fallback as well.
    corvelle::DialogIo missing((dir.Path() / "none").string(), Language::english, fallback);
    EXPECT_EQ(missing.Show({5, Icon::information, Buttons::ok, false}), corvelle::Answer::ok);
    EXPECT_EQ(err.str().substr(err.str().rfind("File is not PDF.")),
              "File is not PDF.\nError has occurred. Cancel all.\nCanceled. Not changed.\n");
}

TEST(FonttoolDriver, DialogsOptionUsesTheHelperBesideTheExecutable)
{
    TempDir dir;
    const StubHelper helper(dir.Path() / "bin");
    // The binary is copied next to the script so --dialogs finds corvelle-dialog in its own
    // folder.
    const std::string corvelle = (dir.Path() / "bin" / "corvelle").string();
    std::filesystem::copy_file(CORVELLE_BINARY, corvelle);
    std::filesystem::permissions(corvelle, std::filesystem::perms::owner_all);
    const auto path = dir.Path() / "report.pdf";
    const std::string original = fixtures::OnePage(kPage).Classic();
    WriteFile(path, original);

    // A locked file: Retry, then Cancel; then the result, all as boxes.
    HeldLock lock(path);
    ASSERT_TRUE(lock.Held());
    // Retry, then Cancel, then OK for the closing notice.
    helper.Answer({4, 2, 1});
    const Outcome cancelled = Spawn(corvelle, {"corvelle", "--dialogs", path.string()}, {"LANG=en_US.UTF-8"});
    lock.Release();
    // All three messages went to boxes, so neither stream received any output.
    EXPECT_EQ(cancelled.code, 17);
    EXPECT_EQ(cancelled.out, "");
    EXPECT_EQ(cancelled.err, "");
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_EQ(helper.Calls(), (std::vector<std::vector<std::string>>{
                                  BoxArgs("File can NOT be opened. retry?", "error", "retry-cancel"),
                                  BoxArgs("File can NOT be opened. retry?", "error", "retry-cancel"),
                                  BoxArgs("Canceled. Not changed.", "information", "ok"),
                              }));

    // Converted, in Japanese.
    const Outcome done = Spawn(corvelle, {"corvelle", "--dialogs", path.string()}, {"LANG=ja_JP.UTF-8"});
    EXPECT_EQ(done.code, 0);
    EXPECT_EQ(done.out + done.err, "");
    // The queue is empty by now, so the script exits with its default of 1, which the driver takes
    // as OK.
    ASSERT_EQ(helper.Calls().size(), 4u);
    EXPECT_EQ(helper.Calls()[3], BoxArgs("終了しました。", "information", "ok", "ja"));

    // Without the option the command line is as it was: no box.
    const Outcome plain = Spawn(corvelle, {"corvelle", path.string()}, {"LANG=en_US.UTF-8"});
    // Without --dialogs the already converted file is reported on standard output, and the call
    // count stays at four.
    EXPECT_EQ(plain.code, 32);
    EXPECT_EQ(plain.out, "No font found to change.\nThe file has already been processed or unrelated.\n");
    EXPECT_EQ(helper.Calls().size(), 4u);

    // Without the helper the message goes to standard error.
    std::filesystem::remove(helper.Path());
    // With no file and no helper, the missing-file message falls back to standard error with code
    // 18.
    const Outcome alone = Spawn(corvelle, {"corvelle", "--dialogs"}, {"LANG=en_US.UTF-8"});
    EXPECT_EQ(alone.code, 18);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, "File is not exists.\n");
}

} // namespace
} // namespace fonttool_test
