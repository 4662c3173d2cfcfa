#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace orbis::test {

// One run of the built orbis-link: exit status, standard output and standard error.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;

    // Standard output as JSON lines.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> v;
        std::size_t start = 0;
        while (start < out.size()) {
            const std::size_t end = out.find('\n', start);
            v.push_back(nlohmann::json::parse(out.substr(start, end - start)));
            start = end == std::string::npos ? out.size() : end + 1;
        }
        return v;
    }
};

// Runs `orbis-link ARGS` through the shell, so ARGS may redirect standard output.
inline ToolRun run_tool(const std::string& args) {
    const TempDir dir;
    const std::string err_file = dir.file("stderr");
    const std::string cmd = std::string(ORBIS_LINK_BINARY) + " " + args + " 2>" + err_file;
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    const std::vector<unsigned char> err = read_bytes(err_file);
    r.err.assign(err.begin(), err.end());
    return r;
}

}  // namespace orbis::test
