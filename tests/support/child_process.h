#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace orbis::test {

struct ChildResult {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    bool timed_out = false;
    std::string out, err;
    long max_rss_kb = 0;
    double seconds = 0.0;
};

// Runs a program (its path first) with stdout and stderr captured and `extra_env` ("NAME=value")
// added to the environment. One that runs longer than `timeout` is killed with its process
// group, so that a hang fails the test instead of holding it. The child inherits no descriptor
// but its standard ones.
inline ChildResult run_child(const std::vector<std::string>& args, std::chrono::seconds timeout,
                             const std::vector<std::string>& extra_env = {}) {
    TempDir dir;
    const std::string out_path = dir.file("out"), err_path = dir.file("err");
    // Everything the child needs is built before the fork: it only opens, duplicates and execs.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e)
        envp.push_back(*e);
    for (const std::string& e : extra_env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    ChildResult r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        // The test's own descriptors (a pseudo-terminal's master end) stay with the test.
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) return r;
    int wstatus = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &wstatus, WNOHANG, &usage);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() - start > timeout) {
            r.timed_out = true;
            kill(-pid, SIGKILL);
            wait4(pid, &wstatus, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r.timed_out && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    r.max_rss_kb = usage.ru_maxrss;
    const std::vector<unsigned char> out = read_bytes(out_path), err = read_bytes(err_path);
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
}

}  // namespace orbis::test
