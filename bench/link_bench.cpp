// The bridge-link reader on a long stream of mixed GDL 90 frames, and the ADS-B decoders on the
// reference vectors.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_support.h"
#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/link_reader.h"
#include "traffic/adsb.h"
#include "ui/unit_function.h"

namespace orbis::bench {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Flattens the messages of every 1090 case into one list, turning each pair of hex digits into a
// byte: "8D40" becomes 0x8D, 0x40. An unpaired last digit is dropped. If the file cannot be read,
// the JSON parse throws.
std::vector<Bytes> vector_messages() {
    std::ifstream f(std::string(ORBIS_BENCH_DATA_DIR) + "/adsb_vectors.json");
    const nlohmann::json v = nlohmann::json::parse(f);
    std::vector<Bytes> out;
    for (const auto& c : v["mode_s_1090"]) {
        for (const auto& m : c["messages"]) {
            const std::string hex = m["hex"].get<std::string>();
            Bytes b;
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                b.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
            out.push_back(b);
        }
    }
    return out;
}

// Takes the message without its check and by value, so the caller's copy stays as it was. The two
// added bytes make room for the check, which has to be computed before framing because
// encode_frame works on the finished message. Only the n bytes it reports are appended, not the
// whole buffer.
void append_frame(Bytes& stream, Bytes msg) {
    msg.resize(msg.size() + 2);
    frame_check_compute(msg.data(), msg.size());
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t n = encode_frame(msg.data(), msg.size(), frame);
    stream.insert(stream.end(), frame.begin(), frame.begin() + static_cast<long>(n));
}

// Heartbeats, ownship and traffic reports from many aircraft and the raw 1090 messages of the
// reference vectors, about 200 KiB.
Bytes mixed_stream() {
    const std::vector<Bytes> raw = vector_messages();
    Bytes stream;
    // The remainder picks the kind, giving 1500 each of heartbeats, traffic reports, ownship
    // reports and raw messages, evenly interleaved.
    for (int n = 0; n < 6000; ++n) {
        switch (n % 4) {
            case 0:
                append_frame(stream, {0x00, 0x81, 0x41, 0xDB, 0xD0, 0x08, 0x02});
                break;
            case 1:
            case 2: {
                ReportValues v;
                // Traffic reports fall on n = 1, 5, 9 and so on, so they cycle through ten
                // addresses. Frames 5 and 45 both use 0xA00005, the later one at a changed
                // position.
                v.address = 0xA00000u + static_cast<std::uint32_t>(n % 40);
                v.latitude = 417000000 + n * 1000;
                v.longitude = -915000000 - n * 700;
                v.altitude = 4500 + n % 100;
                v.ground_speed = 110;
                v.track = static_cast<float>(n % 360);
                v.callsign = "BENCH1";
                Bytes msg(kReportLength);
                build_report(msg.data(), n % 4 == 1 ? MSG_TRAFFIC_REP : MSG_OWNSHIP_REP, v);
                msg.resize(kReportLength - 2);  // the check is appended again
                append_frame(stream, msg);
                break;
            }
            default: {
                Bytes msg{MSG_1090_LONG, static_cast<std::uint8_t>(n), 0, 0};
                const Bytes& m = raw[static_cast<std::size_t>(n) % raw.size()];
                msg.insert(msg.end(), m.begin(), m.end());
                append_frame(stream, msg);
                break;
            }
        }
    }
    return stream;
}

// Serves a byte vector as a link source, and reports the end by returning false, leaving b
// untouched, until rewind is called. It keeps a reference, so the vector must outlive it.
class Replay : public LinkByteSource {
  public:
    explicit Replay(const Bytes& b) : bytes_(b) {}
    bool link_read_byte(std::uint8_t& b) override {
        if (at_ == bytes_.size()) return false;
        b = bytes_[at_++];
        return true;
    }
    void rewind() { at_ = 0; }

  private:
    const Bytes& bytes_;
    std::size_t at_ = 0;
};

// Each iteration rewinds the stream and calls the reader once. The byte rate counts the full
// stream per iteration, so it holds only while one call drains the source.
void BM_LinkReaderMixedStream(benchmark::State& state) {
    const Bytes stream = mixed_stream();
    PageRig rig(UF_AI, 0, UI_STYLE_LEGACY);
    Replay source(stream);
    rig.in->link_reader.attach_source(&source);
    for (auto _ : state) {
        source.rewind();
        rig.in->link_reader.link_reader();
    }
    // The source is declared after the rig and so destroyed before it; detaching keeps the reader
    // from being left with a dangling pointer.
    rig.in->link_reader.attach_source(nullptr);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
    state.counters["frames"] = static_cast<double>(rig.in->link_reader.counters().frames);
}
BENCHMARK(BM_LinkReaderMixedStream)->Unit(benchmark::kMicrosecond);

void BM_Decode1090Vectors(benchmark::State& state) {
    const std::vector<Bytes> messages = vector_messages();
    // One decoder serves all iterations, so what it stores from one pass is still there in the
    // next. The reference is 52.2 north, 3.9 east, in units of 1e-7 degree.
    auto dec = std::make_unique<AdsbDecoder>();
    dec->reference().latitude = 522000000;
    dec->reference().longitude = 39000000;
    dec->reference().fix_quality = 3;
    for (auto _ : state) {
        for (const Bytes& m : messages)
            benchmark::DoNotOptimize(dec->decode_1090(m.data(), m.size(), 0, MeanPosition{}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(messages.size()));
}
BENCHMARK(BM_Decode1090Vectors);

// Bits [first, first + width) of a payload, bit 0 the top bit of byte 0.
void put_bits(std::uint8_t* p, int first, int width, std::uint32_t value) {
    // Writes the highest bit of the value first and clears bits as well as setting them, leaving
    // neighbouring fields alone. With first 92, width 4 and value 8, byte 11 gets mask 0x08 set
    // and its three lower bits cleared.
    for (int i = 0; i < width; ++i) {
        const int bit = first + i;
        const auto mask = static_cast<std::uint8_t>(0x80 >> (bit & 7));
        if ((value >> (width - 1 - i)) & 1)
            p[bit >> 3] |= mask;
        else
            p[bit >> 3] &= static_cast<std::uint8_t>(~mask);
    }
}

// UAT downlinks built from the state vectors of the 1090 vectors' aircraft (the reference file
// has none): basic and long payloads with their parity, some with symbols to correct.
void BM_DecodeUat(benchmark::State& state) {
    auto dec = std::make_unique<AdsbDecoder>();
    std::vector<Bytes> blocks;
    for (int n = 0; n < 32; ++n) {
        const bool long_form = n % 2 == 1;
        Bytes p(long_form ? kUatLongBytes : kUatBasicBytes);
        p[0] = static_cast<std::uint8_t>((long_form ? 1 : 0) << 3);
        put_bits(p.data(), 8, 24, 0xA10000u + static_cast<std::uint32_t>(n));
        // Angles are fractions of a turn in 2^24 steps: 47.5 degrees gives 2213660, which fits 23
        // bits. Adding n moves each block by one step.
        put_bits(p.data(), 32, 23, static_cast<std::uint32_t>(47.5 / 360.0 * 16777216.0) + n);
        put_bits(p.data(), 55, 24, static_cast<std::uint32_t>(237.75 / 360.0 * 16777216.0));
        put_bits(p.data(), 80, 12, 241);
        put_bits(p.data(), 92, 4, 8);
        put_bits(p.data(), 99, 11, 101);
        put_bits(p.data(), 110, 11, 101);
        put_bits(p.data(), 121, 11, 11);
        (long_form ? dec->long_code() : dec->basic_code()).encode(p.data());
        // The damage must follow encode, or the parity would match it. Multiples of four are even,
        // so the eight damaged blocks are all basic ones.
        if (n % 4 == 0) p[5] ^= 0x5A;  // one symbol to correct
        blocks.push_back(p);
    }
    // The blocks are read as const, so the damaged ones need correcting again on every pass.
    for (auto _ : state) {
        for (const Bytes& b : blocks)
            benchmark::DoNotOptimize(dec->decode_uat(b.data(), b.size(), 0, MeanPosition{}));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks.size()));
}
BENCHMARK(BM_DecodeUat);

}  // namespace
}  // namespace orbis::bench
