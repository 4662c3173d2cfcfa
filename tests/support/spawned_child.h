#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace orbis::test {

// A running program (its path first) that a test signals and waits for; standard error goes
// to `err_file` (default: nowhere). A child still running at destruction is killed.
class SpawnedChild {
  public:
    explicit SpawnedChild(std::vector<std::string> argv,
                          const std::string& err_file = "/dev/null") {
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT, 0644);
        if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SpawnedChild() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    SpawnedChild(const SpawnedChild&) = delete;
    SpawnedChild& operator=(const SpawnedChild&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int sig) const { kill(pid_, sig); }
    // The exit status, -1 when it did not exit normally.
    int wait() {
        int st = 0;
        waitpid(pid_, &st, 0);
        pid_ = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

  private:
    pid_t pid_ = -1;
};

// orbis-link with `args`.
inline std::vector<std::string> link_tool_argv(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ORBIS_LINK_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace orbis::test
