// tools/desktop.sh: the entries of Quillane and Corvelle, filled in with the
// paths of a checkout and installed for the user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Unlike TempFolder, it throws when mkdtemp fails, so no test runs against an empty path, and it
// never changes the current folder: every path the test uses is built from Path().
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "quillane-desktop-XXXXXX").string();
        // mkdtemp fills in the six X's in place in pattern's buffer, which is why path_ is taken
        // from pattern only after the call succeeds.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing out of the destructor when the
        // tree cannot be removed.
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file that cannot be opened reads as an empty string, because the stream iterator starts at end
// of file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program with the environment given plus PATH; its exit code, and
// standard output and error together in `output`.
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment, std::string* output)
{
    // The log is named after this process's id, so two test processes running at once write
    // different logs; within one process each call truncates it and removes it afterwards.
    const fs::path log = fs::temp_directory_path() / ("quillane-desktop-log-" + std::to_string(::getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads /dev/null, so a program that waits for input sees end of file instead
    // of hanging the test.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This must follow the open of descriptor 1: duplicating 1 onto 2 then sends standard error
    // into the same log, so output holds both streams in the order written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> env = environment;
    // The child gets only the given variables plus PATH; PATH falls back to /usr/bin:/bin when the
    // test's own is unset.
    env.push_back(std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The child is waited for only when it was spawned; otherwise status stays 0 and the result
    // below is -1.
    if (spawned == 0)
        ::waitpid(pid, &status, 0);
    *output = ReadFile(log);
    fs::remove(log);
    // -1 covers both a failed spawn and a child that did not exit normally, such as one killed by
    // a signal.
    return spawned == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The keys of the one group of an entry.
std::map<std::string, std::string> Keys(const std::string& entry)
{
    // Lines without '=' (the group header, blank lines) are skipped, a repeated key keeps its last
    // value, and only the first '=' splits: "Exec=a=b" gives key Exec with value "a=b".
    std::map<std::string, std::string> keys;
    std::size_t start = 0;
    while (start < entry.size()) {
        std::size_t end = entry.find('\n', start);
        if (end == std::string::npos)
            end = entry.size();
        const std::string line = entry.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        // When the entry ends in '\n', start becomes entry.size() and the loop ends without
        // reading an empty last line.
        start = end + 1;
    }
    return keys;
}

// A copy of what the script needs, in a checkout at `root`.
void CopyCheckout(const fs::path& root)
{
    const fs::path source = QUILLANE_SOURCE;
    for (const char* file : {"tools/desktop.sh", "tools/desktop/quillane.desktop.in",
                             "tools/desktop/corvelle.desktop.in", "app/res/art/icon/106.png"}) {
        fs::create_directories((root / file).parent_path());
        // copy_file without options throws when the target exists, so each root given here must be
        // a fresh folder.
        fs::copy_file(source / file, root / file);
    }
}

TEST(DesktopEntries, InstalledForTheUserWithThePathsOfTheCheckout)
{
    TempDir dir;
    // The validator is looked for at a fixed path; the test skips only at the end, so the entries
    // are still checked without it.
    const bool validator = ::access("/usr/bin/desktop-file-validate", X_OK) == 0;
    const struct {
        const char* what;
        fs::path root;
        std::string quillane; // the Exec lines as a desktop reads them
        std::string corvelle;
        std::string data;
    } checkouts[] = {
        {"this checkout", QUILLANE_SOURCE, std::string(QUILLANE_SOURCE) + "/tools/start.sh",
         std::string(QUILLANE_SOURCE) + "/build/fonttool/corvelle --dialogs %f", std::string(QUILLANE_SOURCE) + "/data"},
        // Quoted where a path holds a blank or a reserved character; % doubled; backslashes of the string doubled.
        {"a path with blanks and quotes", dir.Path() / "my \"work\" $100%",
         "\"" + (dir.Path() / "my \\\\\"work\\\\\" \\\\$100%%").string() + "/tools/start.sh\"",
         "\"" + (dir.Path() / "my \\\\\"work\\\\\" \\\\$100%%").string() + "/build/fonttool/corvelle\" --dialogs %f",
         (dir.Path() / "my \"work\" $100%").string() + "/data"},
    };
    // Only the second checkout is copied; the first runs the script in place in the source tree.
    CopyCheckout(checkouts[1].root);
    for (const auto& checkout : checkouts) {
        SCOPED_TRACE(checkout.what);
        // Each checkout installs into its own share folder, named after the last part of its root,
        // so the two runs never read each other's entries.
        const fs::path share = dir.Path() / "share" / checkout.root.filename();
        std::string output;
        // HOME is the temporary folder as well, keeping any use of HOME by the script inside it.
        ASSERT_EQ(RunProgram({"bash", (checkout.root / "tools/desktop.sh").string()},
                      {"XDG_DATA_HOME=" + share.string(), "HOME=" + dir.Path().string()}, &output),
                  0)
            << output;

        const auto quillane = Keys(ReadFile(share / "applications/quillane.desktop"));
        EXPECT_EQ(quillane.at("Exec"), checkout.quillane);
        EXPECT_EQ(quillane.at("Path"), checkout.data);
        EXPECT_EQ(quillane.at("Icon"), "quillane");
        EXPECT_EQ(quillane.at("Terminal"), "false");
        EXPECT_EQ(ReadFile(share / "icons/hicolor/256x256/apps/quillane.png"),
                  ReadFile(checkout.root / "app/res/art/icon/106.png"));

        const auto corvelle = Keys(ReadFile(share / "applications/corvelle.desktop"));
        EXPECT_EQ(corvelle.at("Exec"), checkout.corvelle);
        EXPECT_EQ(corvelle.at("MimeType"), "application/pdf;");
        EXPECT_EQ(corvelle.at("Terminal"), "false");
        EXPECT_EQ(corvelle.at("Name[ja]"), "Corvelle");

        if (validator) {
            for (const char* entry : {"quillane.desktop", "corvelle.desktop"}) {
                // Only PATH is passed; output is checked as well as the exit code, so messages
                // printed with exit code 0 also fail the test.
                EXPECT_EQ(RunProgram({"desktop-file-validate", (share / "applications" / entry).string()}, {}, &output), 0)
                    << entry << ": " << output;
                EXPECT_EQ(output, "") << entry;
            }
        }
    }
    // Skipping after the checks reports that validation did not happen while keeping the failures
    // found above.
    if (!validator)
        GTEST_SKIP() << "desktop-file-validate not installed: the entries were not validated";
}

} // namespace
