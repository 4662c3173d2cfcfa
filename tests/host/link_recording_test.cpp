#include "host/link_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace orbis {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the writer writes, the parser reads back: spaced upper-case hexadecimal, every byte
// value, times in order (equal ones too), behind the header's comments.
TEST(LinkRecording, WrittenLinesReadBack) {
    Bytes every(256);
    for (int i = 0; i < 256; ++i)
        every[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const std::vector<RecordedChunk> chunks = {
        {0, {0x7E, 0x00, 0x7E}}, {200, every}, {200, {0x7D}}, {kRecordingMaxMs, {0xFF}}};
    std::string text = recording_header("udp 127.0.0.1:4000", "milliseconds by ticks");
    for (const RecordedChunk& c : chunks)
        text += recording_line(c.ms, c.bytes.data(), c.bytes.size()) + "\n";
    EXPECT_EQ(text.substr(0, text.find('\n')), kRecordingMagic);
    EXPECT_NE(text.find("\n0 7E 00 7E\n"), std::string::npos) << text;

    LinkRecording r;
    std::string error;
    ASSERT_TRUE(parse_recording("r.txt", text, r, error)) << error;
    ASSERT_EQ(r.chunks.size(), chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(r.chunks[i].ms, chunks[i].ms) << i;
        EXPECT_EQ(r.chunks[i].bytes, chunks[i].bytes) << i;
    }
}

// Hand-written recordings: compact or spaced hexadecimal in either case, tabs, CR LF line ends,
// comments after the bytes, blank lines and a last line without its line feed.
TEST(LinkRecording, ReadsEveryWayOfWritingTheBytes) {
    const std::string text =
        "# made by hand\r\n"
        "\n"
        "   \t\n"
        "10 7e0081 41\r\n"
        "10\t7E 00\t81 41   # the same again\n"
        "  25 7e00814100  \n"
        "4000 aBcD";
    LinkRecording r;
    std::string error;
    ASSERT_TRUE(parse_recording("hand.txt", text, r, error)) << error;
    ASSERT_EQ(r.chunks.size(), 4u);
    EXPECT_EQ(r.chunks[0].bytes, (Bytes{0x7E, 0x00, 0x81, 0x41}));
    EXPECT_EQ(r.chunks[1].bytes, r.chunks[0].bytes);
    EXPECT_EQ(r.chunks[2].ms, 25u);
    EXPECT_EQ(r.chunks[2].bytes.size(), 5u);
    EXPECT_EQ(r.chunks[3].ms, 4000u);
    EXPECT_EQ(r.chunks[3].bytes, (Bytes{0xAB, 0xCD}));
}

struct BadRecording {
    const char* text;
    const char* message;  // the whole message: file, line and reason
};

const BadRecording kBadRecordings[] = {
    {"# header\n10 7E\nx 7E\n", "f.txt:3: 'x' is not a time in milliseconds"},
    {"-5 7E\n", "f.txt:1: '-5' is not a time"},
    {"1000000000001 7E\n", "f.txt:1: '1000000000001' is not a time"},
    {"12.5 7E\n", "f.txt:1: '12.5' is not a time"},
    {"10\n", "f.txt:1: no bytes after the time"},
    {"10 # bytes in a comment: 7E\n", "f.txt:1: no bytes after the time"},
    {"10 7E0\n", "f.txt:1: '7E0' is not whole bytes"},
    {"10 7E 0\n", "f.txt:1: '0' is not whole bytes"},
    {"10 7G\n", "f.txt:1: '7G' is not hexadecimal"},
    {"10 0x7E\n", "f.txt:1: '0x7E' is not hexadecimal"},
    {"10 7E,00\n", "f.txt:1: '7E,00' is not whole bytes"},
    {"10 7E\x01\x02\n",
     "f.txt:1: '7E?"
     "?' is not hexadecimal"},
    {"200 7E\n\n100 7E\n", "f.txt:3: time 100 comes before the previous line's 200"},
};

TEST(LinkRecording, BadLinesAreNamedByTheirNumber) {
    for (const BadRecording& c : kBadRecordings) {
        LinkRecording r;
        std::string error;
        EXPECT_FALSE(parse_recording("f.txt", c.text, r, error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Lines up to 64 KiB, from memory or from a file read in blocks; a longer one is an error at
// its number, even when it never ends (a file of zeros).
TEST(LinkRecording, LinesUpTo64KiB) {
    test::TempDir dir;
    const std::string fits = "7 " + std::string(kRecordingMaxLine - 2, 'a');
    const std::string text = "# first\n" + fits + "\n" + fits + "\n";
    LinkRecording r;
    std::string error;
    ASSERT_TRUE(parse_recording("m", text, r, error)) << error;
    ASSERT_EQ(r.chunks.size(), 2u);
    EXPECT_EQ(r.chunks[1].bytes.size(), (kRecordingMaxLine - 2) / 2);
    test::write_text(dir.file("fits.txt"), text);
    ASSERT_TRUE(load_recording(dir.file("fits.txt"), r, error)) << error;
    EXPECT_EQ(r.chunks.size(), 2u);

    const std::string longer = "# first\n" + fits + "aa\n";
    EXPECT_FALSE(parse_recording("m", longer, r, error));
    EXPECT_EQ(error, "m:2: line longer than 64 KiB");
    test::write_text(dir.file("zeros.bin"), "10 7E\n" + std::string(300 * 1024, '\0'));
    EXPECT_FALSE(load_recording(dir.file("zeros.bin"), r, error));
    EXPECT_EQ(error, dir.file("zeros.bin") + ":2: line longer than 64 KiB");
}

TEST(LinkRecording, UnreadableFilesAndFailedWrites) {
    test::TempDir dir;
    LinkRecording r;
    std::string error;
    EXPECT_FALSE(load_recording(dir.file("missing.txt"), r, error));
    EXPECT_NE(error.find("cannot read recording " + dir.file("missing.txt")), std::string::npos);
    EXPECT_FALSE(load_recording(dir.file(""), r, error));
    EXPECT_NE(error.find("it is a directory"), std::string::npos) << error;

    RecordingWriter none;
    EXPECT_FALSE(none.open(dir.file("no/such/r.txt"), error));
    EXPECT_NE(error.find("cannot write " + dir.file("no/such/r.txt")), std::string::npos);

    RecordingWriter full;
    ASSERT_TRUE(full.open("/dev/full", error)) << error;
    const Bytes b(4096, 0x7E);
    // Buffered at first; the flush finds the device full, and nothing is written after that.
    full.chunk(0, b.data(), b.size());
    EXPECT_FALSE(full.flush());
    EXPECT_TRUE(full.failed());
    EXPECT_EQ(full.error(), ENOSPC);
    EXPECT_FALSE(full.chunk(1, b.data(), 1));
}

}  // namespace
}  // namespace orbis
