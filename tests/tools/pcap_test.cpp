// Link recordings to and from packet captures: the capture codec on hand-built files of each
// form a packet analyser or tcpdump saves, and the orbis-link commands end to end.
#include "pcap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "host/link_recording.h"
#include "link/tool_run.h"
#include "support/link_frames.h"
#include "support/sim_run.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

using tool::PcapReader;
using tool::UdpDatagram;

// Builds capture files field by field, reads them through PcapReader and checks payloads, times,
// ports and the number of skipped packets; later tests take recordings through the orbis-link
// commands. Numbers are appended low byte first by le and high byte first by be, while the packets
// come from pcap_record, with its outer headers cut off by ethernet and ip_packet. read_all drains
// a file and turns a clean end into an empty error, so a damaged file is known by the reason left
// there.
void le(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Appends the low n bytes of v, highest first: 0xA1B23C4D in four bytes gives A1 B2 3C 4D, where
// le gives 4D 3C B2 A1.
void be(Bytes& b, std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The addresses and the source port are fixed, so the datagrams of these tests differ only in
// destination port and payload.
UdpDatagram datagram(std::uint16_t port, Bytes payload) {
    UdpDatagram d;
    d.source = 0x0A000002;
    d.destination = 0x0A000001;
    d.source_port = 43211;
    d.destination_port = port;
    d.payload = std::move(payload);
    return d;
}

// The Ethernet frame of a datagram, and the IP packet inside it.
Bytes ethernet(const UdpDatagram& d) {
    // A classic capture puts 16 bytes before each packet: seconds, fraction, captured length and
    // original length.
    const Bytes r = tool::pcap_record(d, 7);
    return Bytes(r.begin() + 16, r.end());
}

Bytes ip_packet(const UdpDatagram& d) {
    // An Ethernet header without a VLAN tag is 14 bytes: two addresses of 6 and a type of 2.
    const Bytes f = ethernet(d);
    return Bytes(f.begin() + 14, f.end());
}

// The stream is a temporary that closes at the end of the statement, so the whole file is on disk
// when this returns.
void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

std::vector<UdpDatagram> read_all(const std::string& path, std::size_t& skipped,
                                  std::string& error) {
    PcapReader reader;
    std::vector<UdpDatagram> out;
    // A file that cannot be opened as a capture gives no datagrams and leaves the reason in error;
    // skipped keeps the caller's value.
    if (!reader.open(path, error)) return out;
    UdpDatagram d;
    PcapReader::Status s;
    // Datagrams read before a damaged record stay in the result, and the last status tells how the
    // file ended.
    while ((s = reader.next(d, error)) == PcapReader::Status::kDatagram)
        out.push_back(d);
    // Only a proper end clears the error, so an empty string means that the file was read to its
    // end.
    if (s == PcapReader::Status::kEnd) error.clear();
    skipped = reader.skipped();
    return out;
}

// The checksums are those a receiving stack checks: summed with them, each header gives zero.
TEST(Pcap, WrittenFramesCarryValidChecksumsAndReadBack) {
    // Five bytes make the UDP part 13 long, an odd number, so the checksum also has to cope with a
    // last byte that has no partner.
    const UdpDatagram d = datagram(4000, {0x7E, 0x00, 0x81, 0x7E, 0x01});
    const Bytes ip = ip_packet(d);
    // The Internet checksum adds 16-bit words, high byte first, with a zero after an odd last
    // byte, and folds the carries back in: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF. A sum that
    // includes a correct checksum is 0xFFFF, whose complement is the zero a receiver looks for.
    auto sum = [](const std::uint8_t* p, std::size_t n, std::uint32_t s) {
        for (std::size_t i = 0; i < n; i += 2)
            s += static_cast<std::uint32_t>(p[i] << 8 | (i + 1 < n ? p[i + 1] : 0));
        while (s >> 16)
            s = (s & 0xFFFF) + (s >> 16);
        return s;
    };
    EXPECT_EQ(sum(ip.data(), 20, 0), 0xFFFFu);
    // UDP also covers a pseudo header: the two addresses, 8 bytes from offset 12 of the IP header,
    // the protocol number 17 and the UDP length, here 13.
    const std::uint32_t pseudo = sum(ip.data() + 12, 8, 0) + 17 + (ip.size() - 20);
    EXPECT_EQ(sum(ip.data() + 20, ip.size() - 20, pseudo), 0xFFFFu);

    UdpDatagram back;
    const Bytes frame = ethernet(d);
    // 1 is the link type of Ethernet, so the parser starts at the Ethernet header.
    ASSERT_TRUE(tool::udp_from_frame(1, frame.data(), frame.size(), back));
    EXPECT_EQ(back.payload, d.payload);
    EXPECT_EQ(back.source, d.source);
    EXPECT_EQ(back.destination_port, 4000);
    // Cut short by the capture, fragmented, or not UDP: not a datagram.
    Bytes cut(frame.begin(), frame.end() - 1), fragment = frame, tcp = frame;
    // Byte 6 of the IP header holds the flags, and 0x20 is "more fragments": the payload would be
    // only part of a datagram. Byte 9, changed next, is the protocol, where 6 means TCP.
    fragment[14 + 6] |= 0x20;
    tcp[14 + 9] = 6;
    for (const Bytes& f : {cut, fragment, tcp})
        EXPECT_FALSE(tool::udp_from_frame(1, f.data(), f.size(), back));
}

TEST(Pcap, ReadsEveryCommonCaptureForm) {
    TempDir dir;
    const UdpDatagram a = datagram(4000, {1, 2, 3}), b = datagram(4000, {4, 5}),
                      c = datagram(4000, {6});
    // Starts as an ordinary datagram; its protocol byte is changed further down, before it goes
    // into the pcapng file.
    UdpDatagram not_udp = datagram(4000, {9});

    // Classic, little-endian, microseconds, Ethernet with a VLAN tag.
    Bytes classic;
    // The version is 2.4, two 16-bit fields written as one number: 2 | 4 << 16 gives 02 00 04 00
    // in little-endian order. Eight zero bytes for time zone and accuracy follow, then the
    // snapshot length and link type 1, Ethernet.
    le(classic, 0xA1B2C3D4, 4), le(classic, 2 | 4u << 16, 4), le(classic, 0, 8);
    le(classic, 65535, 4), le(classic, 1, 4);
    Bytes tagged = ethernet(a);
    // The tag goes after the two addresses, at offset 12, and moves the IP header from 14 to 18,
    // so a reader that assumes a fixed offset would miss the datagram.
    tagged.insert(tagged.begin() + 12, {0x81, 0x00, 0x00, 0x05});
    le(classic, 1500, 4), le(classic, 250, 4), le(classic, tagged.size(), 4);
    le(classic, tagged.size(), 4);
    classic.insert(classic.end(), tagged.begin(), tagged.end());

    // Classic, big-endian, nanoseconds, raw IP.
    Bytes nano;
    // This magic number marks nanosecond fractions, and its byte order tells the reader how to
    // read all the headers after it. Link type 101 means that packets start at the IP header.
    be(nano, 0xA1B23C4D, 4), be(nano, 2 << 16 | 4, 4), be(nano, 0, 8), be(nano, 65535, 4);
    be(nano, 101, 4);
    const Bytes raw = ip_packet(b);
    // 2 s and 250000999 ns must read as 2250000 us: the last 999 ns are cut off, as rounding would
    // give 2250001.
    be(nano, 2, 4), be(nano, 250000999, 4), be(nano, raw.size(), 4), be(nano, raw.size(), 4);
    nano.insert(nano.end(), raw.begin(), raw.end());

    // pcapng: a Linux cooked interface in nanoseconds with a TCP packet and a datagram, then an
    // Ethernet interface in microseconds.
    Bytes ng;
    // The section header: block type, length 28, the byte order mark, version 1.0, and a section
    // length of all ones, which means not specified. Each block repeats its length at its end.
    le(ng, 0x0A0D0D0A, 4), le(ng, 28, 4), le(ng, 0x1A2B3C4D, 4), le(ng, 1, 2), le(ng, 0, 2);
    le(ng, ~0ull, 8), le(ng, 28, 4);
    le(ng, 1, 4), le(ng, 32, 4), le(ng, 113, 2), le(ng, 0, 2), le(ng, 0, 4);
    le(ng, 9 | 1u << 16, 4), le(ng, 9, 4), le(ng, 0, 4), le(ng, 32, 4);  // if_tsresol 10^-9
    // The second interface has no options, so its times are in microseconds, the default of
    // pcapng. The reader has to keep the resolution for each interface.
    le(ng, 1, 4), le(ng, 20, 4), le(ng, 1, 2), le(ng, 0, 2), le(ng, 0, 4), le(ng, 20, 4);
    // Appends an enhanced packet block. The time is split into a high and a low half, and the
    // frame is padded to a multiple of four while its length fields keep the true size: a frame of
    // 45 bytes is padded to 48 and makes a block of 80.
    const auto epb = [&](std::uint32_t interface, std::uint64_t ticks, const Bytes& frame) {
        const std::size_t padded = (frame.size() + 3) & ~std::size_t{3};
        le(ng, 6, 4), le(ng, 32 + padded, 4), le(ng, interface, 4), le(ng, ticks >> 32, 4);
        le(ng, ticks & 0xFFFFFFFF, 4), le(ng, frame.size(), 4), le(ng, frame.size(), 4);
        ng.insert(ng.end(), frame.begin(), frame.end());
        ng.insert(ng.end(), padded - frame.size(), 0);
        le(ng, 32 + padded, 4);
    };
    // Linux cooked header: packet type, link type 772 (loopback), address length 6, protocol.
    const auto cooked = [](const Bytes& ip) {
        // Bytes 14 and 15 become 0x0800, the type of IPv4; the fields not set here stay zero.
        Bytes f(16 + ip.size(), 0);
        f[2] = 3, f[3] = 4, f[5] = 6, f[14] = 0x08;
        std::copy(ip.begin(), ip.end(), f.begin() + 16);
        return f;
    };
    Bytes tcp = ip_packet(not_udp);
    tcp[9] = 6;
    // 3000000000 ticks of the first interface are 3 s in nanoseconds, and 4000000 of the second
    // are 4 s in microseconds. The TCP packet gives no datagram but must be counted, hence the 1
    // skipped below.
    epb(0, 3000000000ull, cooked(tcp));
    epb(0, 3000001000ull, cooked(ip_packet(c)));
    epb(1, 4000000ull, ethernet(a));

    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::int64_t> times_us;
        std::vector<Bytes> payloads;
        std::size_t skipped;
    };
    const Case cases[] = {
        {"classic.pcap", classic, {1500000250}, {a.payload}, 0},
        {"nano.pcap", nano, {2250000}, {b.payload}, 0},
        {"capture.pcapng", ng, {3000001, 4000000}, {c.payload, a.payload}, 1},
    };
    for (const Case& k : cases) {
        write_file(dir.file(k.name), k.file);
        std::size_t skipped = 0;
        std::string error;
        const std::vector<UdpDatagram> got = read_all(dir.file(k.name), skipped, error);
        EXPECT_EQ(error, "") << k.name;
        // Guards the indexing below, which uses the position in got for the expected lists as
        // well.
        ASSERT_EQ(got.size(), k.payloads.size()) << k.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].payload, k.payloads[i]) << k.name;
            EXPECT_EQ(got[i].time_us, k.times_us[i]) << k.name;
            EXPECT_EQ(got[i].destination_port, 4000) << k.name;
        }
        EXPECT_EQ(skipped, k.skipped) << k.name;
    }
}

TEST(Pcap, DamagedCapturesStopWithTheirReason) {
    TempDir dir;
    // A valid file header without packets; the next two files add one bad record each to it.
    Bytes good;
    le(good, 0xA1B2C3D4, 4), le(good, 2 | 4u << 16, 4), le(good, 0, 8), le(good, 65535, 4);
    le(good, 1, 4);
    const Bytes frame = ethernet(datagram(4000, {1, 2, 3}));
    Bytes huge = good;
    // The record claims 1 GiB and nothing follows it. The expected reason is the size and not a
    // cut file, so the length has to be judged before the data is read.
    le(huge, 0, 8), le(huge, 1u << 30, 4), le(huge, 1u << 30, 4);
    Bytes cut = good;
    // The record header announces the whole frame, but only its first 10 bytes are there.
    le(cut, 0, 8), le(cut, frame.size(), 4), le(cut, frame.size(), 4);
    cut.insert(cut.end(), frame.begin(), frame.begin() + 10);
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a capture"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a pcap or pcapng capture"},
        {"huge", huge, "larger than 262144 bytes"},
        {"cut", cut, "cut short"},
    };
    for (const Case& k : cases) {
        write_file(dir.file(k.name), k.file);
        std::size_t skipped = 0;
        std::string error;
        read_all(dir.file(k.name), skipped, error);
        EXPECT_NE(error.find(k.reason), std::string::npos) << k.name << ": " << error;
    }
}

// With exceptions turned off, a missing or malformed file gives a discarded value instead of a
// throw.
nlohmann::json read_json(const std::string& path) {
    std::ifstream f(path);
    return nlohmann::json::parse(f, nullptr, false);
}

// A recorded run written as a capture and imported back replays into the same instrument.
TEST(Pcap, RecordingThroughACaptureAndBackReplaysTheSame) {
    TempDir dir;
    {
        // The inner block closes the script before the simulator opens it; without that, lines
        // could still sit in the stream's buffer.
        std::ofstream s(dir.file("live.txt"));
        s << "0 setting 6 0\n0 link " << hex_digits(report_frame(MSG_OWNSHIP_REP, 0xC0FFEE, "OWN"))
          << "\n30 link " << hex_digits(report_frame(MSG_TRAFFIC_REP, 0xA0A0A0, "ALPHA"))
          << "\n120 link " << hex_digits(report_frame(MSG_TRAFFIC_REP, 0xB0B0B0, "BRAVO")) << "\n";
        // The same setting without link lines, so the traffic of the replay runs can come only
        // from the recording.
        std::ofstream(dir.file("base.txt")) << "0 setting 6 0\n";
    }
    const SimRun live = run_sim({"--headless", "--ticks", "200", "--script", dir.file("live.txt"),
                                 "--record", dir.file("rec.txt")});
    ASSERT_EQ(live.status, 0) << live.err;
    const ToolRun out = run_tool("pcap " + dir.file("rec.txt") + " -o " + dir.file("rec.pcap"));
    ASSERT_EQ(out.status, 0) << out.err;
    const ToolRun in = run_tool("import " + dir.file("rec.pcap") + " -o " + dir.file("back.txt"));
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_NE(in.err.find("imported 3 datagram(s) to port 4000"), std::string::npos) << in.err;

    LinkRecording a, b;
    std::string error;
    ASSERT_TRUE(load_recording(dir.file("rec.txt"), a, error)) << error;
    ASSERT_TRUE(load_recording(dir.file("back.txt"), b, error)) << error;
    ASSERT_EQ(a.chunks.size(), b.chunks.size());
    for (std::size_t i = 0; i < a.chunks.size(); ++i) {
        // The times must match to the millisecond, so the way through the capture may neither
        // shift nor round them.
        EXPECT_EQ(a.chunks[i].ms, b.chunks[i].ms);
        EXPECT_EQ(a.chunks[i].bytes, b.chunks[i].bytes);
    }
    for (const char* name : {"rec", "back"}) {
        const SimRun r = run_sim({"--headless", "--ticks", "200", "--script", dir.file("base.txt"),
                                  "--replay", dir.file(std::string(name) + ".txt"), "--state",
                                  dir.file(std::string(name) + ".json")});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Compares the whole final state, so a difference in what the instrument made of the two
    // recordings shows even where the chunks agree.
    EXPECT_EQ(read_json(dir.file("back.json")), read_json(dir.file("rec.json")));
    // Two states without traffic would also be equal; finding both targets shows that the replay
    // reached the instrument.
    std::set<std::string> addresses;
    const nlohmann::json back = read_json(dir.file("back.json"));
    for (const nlohmann::json& t : back.at("traffic"))
        addresses.insert(t.at("address").get<std::string>());
    EXPECT_TRUE(addresses.count("A0A0A0") == 1 && addresses.count("B0B0B0") == 1);
}

TEST(Pcap, ImportNeedsOnePort) {
    TempDir dir;
    tool::PcapWriter w;
    std::string error;
    ASSERT_TRUE(w.open(dir.file("two.pcap"), error)) << error;
    w.datagram(datagram(4000, {1}));
    w.datagram(datagram(5353, {2}));
    // The capture must be closed without an error before the tool reads it.
    ASSERT_TRUE(w.close(error)) << error;
    // With datagrams to two ports the tool must not choose by itself: it fails and lists each port
    // with its count.
    const ToolRun both = run_tool("import " + dir.file("two.pcap"));
    EXPECT_EQ(both.status, 1);
    EXPECT_NE(both.err.find("ports 4000 (1), 5353 (1): choose one with --port"), std::string::npos)
        << both.err;
    const ToolRun one = run_tool("import " + dir.file("two.pcap") + " --port 5353");
    EXPECT_EQ(one.status, 0) << one.err;
    // The newlines on both sides make this a whole line: time 0 and the single payload byte 02,
    // sent to the chosen port. Without -o the recording goes to standard output.
    EXPECT_NE(one.out.find("\n0 02\n"), std::string::npos) << one.out;
}

}  // namespace
}  // namespace orbis::test
