/*
 * Shows each message of a run as a box by starting the helper program with the options of the
 * dialog protocol, then maps the helper's exit code back to an answer. RunHelper spawns the helper
 * with its standard input on /dev/null and waits for it, so Show blocks until the box is answered.
 * When the helper cannot be started, ends abnormally or exits with a code that does not fit the
 * box's buttons, the same message goes to the fallback instead. HelperBesideExecutable finds the
 * helper through the running executable's own path.
 */
#include "fonttool/DialogIo.h"

#include "fonttool/DialogProtocol.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace corvelle {

namespace {

// The helper's exit code, or -1 when it could not be started or did not end
// by itself.
int RunHelper(const std::vector<std::string>& args)
{
    // The pointers point into the strings of args, so args must outlive the spawn; the list ends
    // with the null pointer that posix_spawn needs.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // argv[0] is used as the program's path as it stands, with no search of PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A wait that a signal interrupts is started again; any other error gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A helper that a signal ended counts as not having ended by itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

DialogIo::DialogIo(std::string helper, Language language, DriverIo& fallback)
    : helper_(std::move(helper)), language_(language), fallback_(fallback)
{
}

Answer DialogIo::Show(const Message& message)
{
    const bool question = message.buttons == Message::Buttons::retryCancel;
    if (!helper_.empty()) {
        std::vector<std::string> args = {
            helper_,
            dialog::kCaption,
            LoadMessage(1, language_),
            dialog::kText,
            LoadMessage(message.id, language_),
            dialog::kIcon,
            message.icon == Message::Icon::information ? dialog::kInformation : dialog::kError,
            dialog::kButtons,
            question ? dialog::kRetryCancel : dialog::kOk,
            dialog::kLanguage,
            language_ == Language::japanese ? dialog::kJapanese : dialog::kEnglish,
        };
        if (message.sound)
            args.push_back(dialog::kSound);
        const int pressed = RunHelper(args);
        // Only an exit code that matches the box's buttons counts: a question box whose helper
        // exits with kExitOk (1) or kExitUsage (64) falls through to the fallback.
        if (!question && pressed == dialog::kExitOk)
            return Answer::ok;
        if (question && pressed == dialog::kExitRetry)
            return Answer::retry;
        if (question && pressed == dialog::kExitCancel)
            return Answer::cancel;
    }
    return fallback_.Show(message);
}

std::string DialogIo::HelperBesideExecutable()
{
    std::error_code error;
    // Resolving /proc/self/exe works only where that link exists; any error gives the empty path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.has_parent_path())
        return {};
    return (self.parent_path() / dialog::kHelperName).string();
}

} // namespace corvelle
