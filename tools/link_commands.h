#pragma once

#include <string>
#include <vector>

namespace orbis::tool {

// One `orbis-link` sub-command. `run` gets the arguments after the command's name (never
// -h/--help, which the dispatcher answers with `usage` and `help`) and returns the exit status.
struct Command {
    const char* name;
    const char* summary;  // one line for the overview
    const char* usage;    // "usage: orbis-link NAME ..." line(s)
    const char* help;     // what the command does, its options and its input
    int (*run)(const std::vector<std::string>& args);
};

// Each defined beside its `run`.
extern const Command kDecodeCommand;
extern const Command kAdsbCommand;
extern const Command kMagvarCommand;
extern const Command kSendCommand;
extern const Command kRecordCommand;
extern const Command kReplayCommand;
extern const Command kPcapCommand;
extern const Command kImportCommand;

// Reports a usage error: WHAT, the command's usage and where its help is; kUsageError.
int usage_error(const Command& command, const std::string& what);

}  // namespace orbis::tool
