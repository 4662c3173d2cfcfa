// orbis-link: the bridge-link and ADS-B decoders from the command line, and a traffic generator.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "host/program_name.h"
#include "link_commands.h"
#include "link_io.h"
#include "orbis_version.h"

namespace orbis::tool {
namespace {

// The sub-commands, in the order the overview lists them; a new one is a Command defined beside
// its run and one row here.
constexpr const Command* kCommands[] = {
    &kDecodeCommand, &kAdsbCommand,   &kMagvarCommand, &kSendCommand,
    &kRecordCommand, &kReplayCommand, &kPcapCommand,   &kImportCommand,
};

void overview(std::FILE* to) {
    std::fputs(
        "Usage: orbis-link COMMAND [ARGS]\n"
        "Runs the instrument's GDL 90 and ADS-B decoders on outside data and prints\n"
        "JSON lines, and generates GDL 90 traffic: the link tool of the\n",
        to);
    std::fprintf(to, "%s.\n\nCommands:\n", kProgramTitle);
    for (const Command* c : kCommands)
        std::fprintf(to, "  %-8s %s\n", c->name, c->summary);
    std::fputs(
        "\n'orbis-link COMMAND --help' describes a command's options and input;\n"
        "'orbis-link --version' prints the version.\n",
        to);
}

const Command* find_command(const std::string& name) {
    for (const Command* c : kCommands)
        if (name == c->name) return c;
    return nullptr;
}

bool is_help(const std::string& arg) {
    return arg == "-h" || arg == "--help";
}

int print_version() {
    std::printf("orbis-link (%s) %s\n", kProgramTitle, ORBIS_VERSION);
    Output out(stdout);
    return finish_output(out, 0);
}

// Help goes to standard output; a failed write of it is an error like any other.
int print_help(const Command* c) {
    if (c) {
        std::fputs(c->usage, stdout);
        std::fputs("\n", stdout);
        std::fputs(c->help, stdout);
    } else {
        overview(stdout);
    }
    Output out(stdout);
    return finish_output(out, 0);
}

int dispatch(const std::vector<std::string>& args) {
    if (args.empty()) {
        overview(stderr);
        return kUsageError;
    }
    if (is_help(args[0])) return print_help(nullptr);
    if (args[0] == "--version") return print_version();
    const Command* c = find_command(args[0]);
    if (!c) {
        report("unknown command " + args[0]);
        overview(stderr);
        return kUsageError;
    }
    const std::vector<std::string> rest(std::next(args.begin()), args.end());
    for (const std::string& arg : rest)
        if (is_help(arg)) return print_help(c);
    return c->run(rest);
}

}  // namespace
}  // namespace orbis::tool

int main(int argc, char** argv) {
    return orbis::tool::dispatch(std::vector<std::string>(argv + 1, argv + argc));
}
