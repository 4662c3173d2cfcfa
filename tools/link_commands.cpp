/*
 * Answers a bad command line on standard error and hands back the exit status to return.
 */
#include "link_commands.h"

#include <cstdio>

#include "link_io.h"

namespace orbis::tool {

int usage_error(const Command& command, const std::string& what) {
    report(what);
    // The usage text brings its own line feed, so the hint starts a new line.
    std::fprintf(stderr, "%sTry 'orbis-link %s --help'.\n", command.usage, command.name);
    return kUsageError;
}

}  // namespace orbis::tool
