// orbis-link record and replay between loopback UDP endpoints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/link_recording.h"
#include "link/tool_run.h"
#include "pcap.h"
#include "support/link_frames.h"
#include "support/spawned_child.h"
#include "support/temp_dir.h"
#include "support/udp_peer.h"

namespace orbis::test {
namespace {

using Clock = std::chrono::steady_clock;

// Runs orbis-link as a child process, sends it UDP datagrams over loopback and checks its exit
// status, its messages and the files it leaves. A recording grows in a temporary file whose header
// shows that the recorder listens, so the tests that send datagrams call wait_for_header first:
// what is sent earlier would be lost. The recorder then ends by a signal, by its duration or by a
// failed write, and its output is parsed and compared with what was sent. Time checks leave room
// for a busy machine.
std::string read_text(const std::string& path) {
    const std::vector<unsigned char> b = read_bytes(path);
    return std::string(b.begin(), b.end());
}

// The recorder writes its header once it listens.
// The recording grows in a temporary file beside its target until it ends.
bool wait_for_header(const TempDir& dir, const std::string& name) {
    // A steady clock keeps the five second limit true even when the wall clock is set during the
    // wait.
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
        // What follows ".tmp-" varies, so the file is found by its prefix: rfind with position 0
        // matches only at the start of the name. The text is read as well, because the file can
        // exist before its header has been written.
        for (const std::string& f : dir.files())
            if (f.rfind(name + ".tmp-", 0) == 0 &&
                read_text(dir.file(f)).find("# time:") != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The time is up without a header; the callers print the recorder's standard error, which may
    // hold the reason.
    return false;
}

// The cast cuts off the fraction, so 34.9 ms counts as 34 and a lower bound is judged slightly
// strictly.
long ms_between(Clock::time_point a, Clock::time_point b) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}

// Datagrams sent to the recorder come back, byte for byte and at their pace, from the replay:
// a GDL 90 frame, a datagram larger than the simulator's buffer, a single byte.
TEST(LinkRecordCommand, RecordThenReplayGivesBackTheSameDatagrams) {
    TempDir dir;
    const std::uint16_t port = free_port();
    SpawnedChild recorder(
        link_tool_argv({"record", "--udp-bind", "127.0.0.1:" + std::to_string(port), "-o",
                        dir.file("rec.txt"), "--pcap", dir.file("rec.pcap")}),
        dir.file("record.err"));
    ASSERT_TRUE(recorder.started());
    ASSERT_TRUE(wait_for_header(dir, "rec.txt")) << read_text(dir.file("record.err"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("rec.txt"))) << "not before the end";
    // 7 is odd, so the low byte of i * 7 takes all 256 values before it repeats, the frame flag
    // 0x7E first at i = 18. Lost, moved or escaped bytes in the large datagram therefore show up
    // in the comparison.
    Bytes big(1900);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<Bytes> sent = {report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA"), big, {0x7E}};
    const Peer sender("127.0.0.1", 0);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // The pause comes before each datagram but the first, which gives two gaps of about 100 ms
        // to look for in the recording and in the replay.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sender.send_to("127.0.0.1", port, sent[i]);
    }
    // Gives the recorder time to take the last datagram from its socket before the signal ends it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    recorder.signal(SIGINT);
    EXPECT_EQ(recorder.wait(), 0) << "SIGINT ends the recording cleanly";
    EXPECT_EQ(read_text(dir.file("record.err")), "orbis-link: recorded 3 datagram(s)\n");

    // rfind with position 0 again pins the match to the start: the magic line and the transport
    // line must open the file, in this order.
    const std::string text = read_text(dir.file("rec.txt"));
    EXPECT_EQ(text.rfind(std::string(kRecordingMagic) +
                             "\n# transport: udp bound to 127.0.0.1:" + std::to_string(port) + "\n",
                         0),
              0u)
        << text;
    LinkRecording rec;
    std::string error;
    ASSERT_TRUE(parse_recording("rec.txt", text, rec, error)) << error;
    // Stops here on a wrong count, since the loop below uses one index for both lists.
    ASSERT_EQ(rec.chunks.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(rec.chunks[i].bytes, sent[i]) << i;
        if (i == 0) continue;
        // Sent 100 ms apart: 90 allows for whole milliseconds and jitter, 600 for a machine that
        // is slow to schedule either process.
        const std::uint64_t gap = rec.chunks[i].ms - rec.chunks[i - 1].ms;
        EXPECT_GE(gap, 90u) << i;
        EXPECT_LT(gap, 600u) << i;
    }
    // The capture beside it holds the same datagrams, from their sender to the bound port.
    tool::PcapReader capture;
    ASSERT_TRUE(capture.open(dir.file("rec.pcap"), error)) << error;
    for (const Bytes& expected : sent) {
        tool::UdpDatagram d;
        ASSERT_EQ(capture.next(d, error), tool::PcapReader::Status::kDatagram) << error;
        EXPECT_EQ(d.payload, expected);
        EXPECT_EQ(d.source_port, sender.port());
        EXPECT_EQ(d.destination_port, port);
    }

    // Twice as fast: the gaps halve.
    const Peer receiver("127.0.0.1", 0);
    ASSERT_TRUE(receiver.bound());
    // Written by the player thread and read here only after join, so it needs no lock.
    ToolRun replay;
    // run_tool returns when the tool has ended, so it runs in a thread of its own while this one
    // receives and notes the arrival times.
    std::thread player([&] {
        replay = run_tool("replay " + dir.file("rec.txt") +
                          " --udp 127.0.0.1:" + std::to_string(receiver.port()) + " --speed 2");
    });
    std::vector<Bytes> got;
    std::vector<Clock::time_point> at;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        got.push_back(receiver.receive());
        at.push_back(Clock::now());
    }
    player.join();
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    ASSERT_EQ(got.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(got[i].size(), sent[i].size()) << i;
        EXPECT_TRUE(std::equal(got[i].begin(), got[i].end(), sent[i].begin())) << i;
        if (i == 0) continue;
        // A recorded gap of about 100 ms replays in about 50 at double speed. Even the shortest
        // gap accepted above, 90 ms, gives 45, which leaves 10 ms of jitter before the bound of
        // 35.
        EXPECT_GE(ms_between(at[i - 1], at[i]), 35) << i;
        EXPECT_LT(ms_between(at[i - 1], at[i]), 400) << i;
    }
}

// --duration ends the recording by itself; standard output takes it when no -o is given.
TEST(LinkRecordCommand, DurationEndsTheRecordingToStandardOutput) {
    const std::uint16_t port = free_port();
    // Taken before the process starts, so the measured time includes its start; that is why only a
    // lower bound is checked, 10 ms below the 300 asked for.
    const Clock::time_point start = Clock::now();
    const ToolRun r =
        run_tool("record --udp-bind 127.0.0.1:" + std::to_string(port) + " --duration 0.3");
    EXPECT_GE(ms_between(start, Clock::now()), 290);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "orbis-link: recorded 0 datagram(s)\n");
    // The count goes to standard error, so standard output holds the recording alone and parses as
    // it is. A recording without datagrams is still valid.
    LinkRecording rec;
    std::string error;
    ASSERT_TRUE(parse_recording("-", r.out, rec, error)) << error;
    EXPECT_TRUE(rec.chunks.empty());
    EXPECT_NE(r.out.find("# time: milliseconds by the wall clock from "), std::string::npos);
}

// A full disk ends the recording with the reason; what was recorded before stays, replayable,
// in the file's place.
TEST(LinkRecordCommand, AFullDiskKeepsWhatWasRecorded) {
    TempDir dir;
    const std::uint16_t port = free_port();
    // An older file under the target name: the part recorded before the failure must take its
    // place.
    write_text(dir.file("rec.txt"), "old\n");
    // POSIX sh counts ulimit -f in blocks of 512 bytes, so 8 means 4096 bytes. With XFSZ ignored,
    // which survives exec, the write that passes the limit fails with an error instead of killing
    // the process. exec puts the recorder in the shell's place, so wait gives the recorder's own
    // status.
    SpawnedChild recorder(
        {"/bin/sh", "-c",
         "ulimit -f 8; trap '' XFSZ; exec " + std::string(ORBIS_LINK_BINARY) +
             " record --udp-bind 127.0.0.1:" + std::to_string(port) + " -o " + dir.file("rec.txt")},
        dir.file("record.err"));
    ASSERT_TRUE(recorder.started());
    ASSERT_TRUE(wait_for_header(dir, "rec.txt")) << read_text(dir.file("record.err"));
    const Peer sender("127.0.0.1", 0);
    const Bytes frame = report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA");
    // 4 KiB fill after some 40 lines; the recorder ends by itself once a write fails.
    for (int i = 0; i < 200; ++i) {
        sender.send_to("127.0.0.1", port, frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(recorder.wait(), 1);
    EXPECT_EQ(read_text(dir.file("record.err")),
              "orbis-link: cannot write " + dir.file("rec.txt") +
                  ": File too large\norbis-link: what was recorded before the failure is kept "
                  "in " +
                  dir.file("rec.txt") + "\n");
    LinkRecording rec;
    std::string error;
    ASSERT_TRUE(load_recording(dir.file("rec.txt"), rec, error)) << error;
    // The failed write must leave no trace that the parser would warn about.
    EXPECT_EQ(rec.warning, "");
    // Wide bounds around the 40 or so lines that fit: something was kept, and yet the limit cut
    // the recording short of the 200 frames sent.
    EXPECT_GT(rec.chunks.size(), 5u);
    EXPECT_LT(rec.chunks.size(), 200u);
    for (const RecordedChunk& c : rec.chunks)
        EXPECT_EQ(c.bytes, frame);
    // The two are rec.txt and record.err.
    EXPECT_EQ(dir.files().size(), 2u) << "no temporary file is left";
}

// Status 2 stands for a command line that cannot be used, status 1 for a run that fails on a port,
// a path or the content of a recording.
TEST(LinkRecordCommand, BadArgumentsAndRecordings) {
    TempDir dir;
    write_text(dir.file("bad.txt"), "# header\n100 7E\n100 7E0\n");
    write_text(dir.file("ok.txt"), "0 7E\n");
    // A second name for ok.txt: comparing the two paths as text would not show that -o and --pcap
    // lead to the same file.
    std::filesystem::create_symlink(dir.file("ok.txt"), dir.file("ok-link"));
    const std::string free = "127.0.0.1:" + std::to_string(free_port());
    // Stays bound until the test ends, so the record case that names this port cannot listen on
    // it.
    const Peer holder("127.0.0.1", 0);
    const std::string held = "127.0.0.1:" + std::to_string(holder.port());
    struct Case {
        std::string args;
        int status;
        std::string message;  // within standard error
    };
    const Case cases[] = {
        {"record", 2, "--udp-bind ADDR[:PORT] is required"},
        {"record --udp-bind localhost", 2, "--udp-bind needs a valid value"},
        {"record --udp-bind " + held, 1,
         "cannot listen on " + held + ": UDP port " + std::to_string(holder.port()) +
             " is in use by another program"},
        {"record --udp-bind localhost:4000", 2, "--udp-bind needs a valid value"},
        {"record --udp-bind 127.0.0.1:0", 2, "--udp-bind needs a valid value"},
        {"record --udp-bind 127.0.0.1:4000 --duration 0", 2, "--duration needs a valid value"},
        {"record --udp-bind 127.0.0.1:4000 --duration", 2, "--duration needs a valid value"},
        {"record --udp-bind 127.0.0.1:4000 stray", 2, "unexpected argument stray"},
        {"record --udp-bind 127.0.0.1:4000 -o " + dir.file("ok.txt") + " --pcap " +
             dir.file("ok-link"),
         2, "--pcap and -o name the same file"},
        {"record --udp-bind " + free + " -o " + dir.file("no/r.txt") + " --duration 0.01", 1,
         "cannot write " + dir.file("no/r.txt")},
        {"replay", 2, "no recording named"},
        {"replay " + dir.file("ok.txt"), 2, "--udp HOST:PORT is required"},
        {"replay " + dir.file("ok.txt") + " --udp 127.0.0.1:9 --speed 0", 2,
         "--speed needs a valid value"},
        {"replay a b --udp 127.0.0.1:9", 2, "unexpected argument b"},
        {"replay " + dir.file("bad.txt") + " --udp 127.0.0.1:9", 1,
         dir.file("bad.txt") + ":3: '7E0' is not whole bytes"},
        {"replay " + dir.file("none.txt") + " --udp 127.0.0.1:9", 1,
         "cannot read recording " + dir.file("none.txt")},
    };
    for (const Case& c : cases) {
        const ToolRun r = run_tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
}

}  // namespace
}  // namespace orbis::test
