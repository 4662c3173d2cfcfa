// Both programs, the window and the desktop entry name the simulator the same way, and both
// programs print one version line in the form help2man reads for the manual pages.
#include "host/program_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/host_run.h"
#include "host/options.h"
#include "link/tool_run.h"
#include "orbis_version.h"

namespace orbis::test {
namespace {

TEST(ProgramName, VersionLinesOfBothProgramsNameTheWindowTitle) {
    std::ostringstream out, err;
    ASSERT_EQ(run_orbis_sim({"--version"}, out, err), kExitOk);
    EXPECT_EQ(out.str(), std::string("orbis-sim (") + kProgramTitle + ") " + ORBIS_VERSION + "\n");
    EXPECT_EQ(err.str(), "");

    const ToolRun link = run_tool("--version");
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(link.out, std::string("orbis-link (") + kProgramTitle + ") " + ORBIS_VERSION + "\n");
    EXPECT_EQ(link.err, "");
}

TEST(ProgramName, HelpAndDesktopEntryUseTheWindowTitle) {
    const std::string help = usage_text();
    EXPECT_NE(help.find(std::string("\n") + kProgramTitle + ": "), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_NE(run_tool("--help").out.find(kProgramTitle), std::string::npos);

    std::ifstream entry(std::string(ORBIS_TEST_DATA_DIR) + "/../packaging/orbis-sim.desktop");
    ASSERT_TRUE(entry) << "no desktop entry";
    std::string line, name;
    while (std::getline(entry, line))
        if (line.rfind("Name=", 0) == 0) name = line.substr(5);
    EXPECT_EQ(name, kProgramTitle);
}

}  // namespace
}  // namespace orbis::test
