#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "host/host_run.h"

namespace orbis::test {

// One orbis-sim command line run in this process, with what it printed.
struct SimRun {
    int status = -1;
    std::string out, err;
};

inline SimRun run_sim(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    SimRun r;
    r.status = run_orbis_sim(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace orbis::test
