#pragma once

#include <pty.h>
#include <unistd.h>

#include <string>

namespace orbis::test {

// A pseudo-terminal pair: the test holds the master end, the code under test opens `name`.
class PtyPair {
  public:
    PtyPair() {
        char path[128] = {};
        if (openpty(&master, &slave_, path, nullptr, nullptr) == 0) name = path;
    }
    ~PtyPair() {
        if (master >= 0) close(master);
        if (slave_ >= 0) close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return !name.empty(); }

    int master = -1;
    std::string name;

  private:
    int slave_ = -1;  // kept open so that the master never sees a hang-up
};

}  // namespace orbis::test
