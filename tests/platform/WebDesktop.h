#pragma once
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A private X display for the tests that need a real window system (native
// windows that can be made again, a window manager's frames): Xvfb on a free
// display number, with openbox on it when openbox is installed. Both end with
// the test process. It must be started before the application object, which
// then runs on it.
class PrivateDesktop {
public:
    // Starts the display once per process. False, with the reason in `why`,
    // when there is none: Xvfb missing or not starting, or an application
    // already running elsewhere.
    static bool Start(std::string& why)
    {
        static std::string failure = Launch();
        why = failure;
        return failure.empty();
    }

    // Whether a window manager frames the windows.
    static bool HasWindowManager() { return WindowManager(); }

private:
    static bool& WindowManager()
    {
        static bool running = false;
        return running;
    }

    // Runs `program` with `args` in a child that ends with this process,
    // keeping only the descriptor `keepFd` open and adding `env` to its
    // environment. -1 on failure.
    static pid_t Spawn(const std::string& program, std::vector<std::string> args, int keepFd,
                       const std::vector<std::pair<const char*, std::string>>& env = {})
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd)
                ::close(fd);
        }
        for (const auto& [name, value] : env)
            ::setenv(name, value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }

    // The children, ended in this order when the process exits: the window
    // manager before its display.
    struct Children {
        pid_t manager = -1;
        pid_t server = -1;
        std::string home;
    };
    static Children& Started()
    {
        static Children children;
        return children;
    }
    static void End(pid_t& pid)
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // Starts Xvfb on the first free display from 100 on (the low numbers are
    // people's); its number, or an empty text.
    static std::string StartServer(const std::string& xvfb)
    {
        for (int n = 100; n < 200; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            // Xvfb writes the display's number into the pipe once it takes clients.
            int pipeFds[2];
            if (::pipe(pipeFds) != 0)
                return {};
            pid_t server = Spawn(xvfb,
                                 {":" + std::to_string(n), "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                  "1920x1080x24", "-nolisten", "tcp"},
                                 pipeFds[1]);
            ::close(pipeFds[1]);
            std::string number;
            pollfd wait{pipeFds[0], POLLIN, 0};
            char c = 0;
            while (server > 0 && ::poll(&wait, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
                number += c;
            ::close(pipeFds[0]);
            if (!number.empty()) {
                Started().server = server;
                return number;
            }
            End(server); // taken meanwhile, or it cannot start at all
        }
        return {};
    }

    static std::string Launch()
    {
        if (QCoreApplication::instance() && QGuiApplication::platformName() != QLatin1String("xcb"))
            return "the application already runs without a display";
        const std::string xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toStdString();
        if (xvfb.empty())
            return "Xvfb is not installed";
        // Made before the handler below is registered, so that it still
        // exists when the handler runs.
        Started();
        std::atexit([] {
            Children& children = Started();
            End(children.manager);
            End(children.server);
            std::error_code ec;
            if (!children.home.empty())
                std::filesystem::remove_all(children.home, ec);
        });
        const std::string number = StartServer(xvfb);
        if (number.empty())
            return "Xvfb did not start";
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);

        // openbox tells it is ready by running its start-up command; its
        // settings and caches stay in a folder of its own.
        const std::string openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")).toStdString();
        std::string home = (std::filesystem::temp_directory_path() / "quillane-desktop-XXXXXX").string();
        if (openbox.empty() || !::mkdtemp(home.data()))
            return {};
        Started().home = home;
        const std::string ready = home + "/ready";
        Started().manager = Spawn(openbox, {"--startup", "touch " + ready}, -1,
                                  {{"HOME", home}, {"XDG_CONFIG_HOME", home}, {"XDG_CACHE_HOME", home}});
        for (int i = 0; Started().manager > 0 && i < 200 && !std::filesystem::exists(ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        WindowManager() = std::filesystem::exists(ready);
        return {};
    }
};
