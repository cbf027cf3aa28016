#pragma once
// A run of the program that is killed: `work` runs in a child process, which
// then waits until Kill ends it with SIGKILL, as a run killed at that point
// would end. Work that kills itself part-way shows a kill inside a step.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

class ChildRun {
public:
    // Starts the child and waits until `work` has returned (or the child died).
    explicit ChildRun(const std::function<std::string()>& work)
    {
        int pipe[2] = {-1, -1};
        if (::pipe(pipe) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipe[0]);
            const std::string out = work();
            (void)!::write(pipe[1], out.data(), out.size());
            ::close(pipe[1]);
            for (;;)
                ::pause();
        }
        ::close(pipe[1]);
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            result_.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
    }
    ~ChildRun() { Kill(); }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // What `work` returned; empty when the child died inside it.
    const std::string& result() const { return result_; }

    void Kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string result_;
};
