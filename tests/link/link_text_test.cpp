// orbis-link's output text, byte for byte, against what it printed before its lines were
// streamed (tests/data/link_text: the inputs, their generator and the recorded outputs).
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "tool_run.h"

namespace orbis {
namespace {

std::string data(const std::string& name) {
    return std::string(ORBIS_TEST_DATA_DIR) + "/data/link_text/" + name;
}

std::string text_of(const std::string& path) {
    const std::vector<unsigned char> bytes = test::read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(LinkText, EveryCommandPrintsTheRecordedText) {
    struct Case {
        const char* args;
        const char* expected;
    };
    const Case cases[] = {
        {"adsb adsb_input.txt", "adsb_output.jsonl"},
        {"adsb adsb_input.txt --ref 52.2,3.9", "adsb_ref_output.jsonl"},
        {"decode decode_input.bin", "decode_output.jsonl"},
    };
    for (const Case& c : cases) {
        std::string args = c.args;
        const std::size_t space = args.find(' ');
        const std::size_t file_end = args.find(' ', space + 1);
        args.replace(space + 1, file_end - space - 1,
                     data(args.substr(space + 1, file_end - space - 1)));
        const test::ToolRun r = test::run_tool(args);
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out == text_of(data(c.expected))) << c.args;
    }
}

// Decoding only prints nothing but still reports the bad lines.
TEST(LinkText, AdsbWithoutOutputDecodesSilently) {
    const test::ToolRun r = test::run_tool("adsb " + data("adsb_input.txt") + " --no-output");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 467"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orbis
