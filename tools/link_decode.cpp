// orbis-link decode: a GDL 90 byte stream, one JSON line per frame.
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link_commands.h"
#include "link_io.h"
#include "link_json.h"
#include "traffic/adsb.h"

namespace orbis::tool {
namespace {

// Picks the message ids for which frame_json tries to decode a traffic record; a frame with
// another id is printed without one.
bool carries_record(std::uint8_t id) {
    switch (id) {
        case MSG_OWNSHIP_REP:
        case MSG_TRAFFIC_REP:
        case MSG_1090_BASIC:
        case MSG_1090_LONG:
        case MSG_RAW_BASIC_REP:
        case MSG_RAW_LONG_REP:
        case MSG_EXT_GPS:
            return true;
        default:
            return false;
    }
}

// Needs at least one byte, since frame[0] is read before the check. reader and adsb come from the
// caller and serve the whole stream, so what they hold carries from frame to frame.
nlohmann::json frame_json(const std::uint8_t* frame, std::size_t n, Gdl90Reader& reader,
                          AdsbDecoder& adsb) {
    nlohmann::json j;
    j["id"] = frame[0];
    j["name"] = message_name(frame[0]);
    j["length"] = n;
    // A frame that fails the check is still printed, with "crc_ok" false and no record, so damage
    // on the link stays visible.
    const bool crc_ok = frame_check_verify(frame, n);
    j["crc_ok"] = crc_ok;
    TrafficRecord rec;
    // The order matters: decode_report runs only after the check and the id have passed, so
    // damaged bytes do not reach the reader or the decoder.
    if (crc_ok && carries_record(frame[0]) &&
        reader.decode_report(frame, n, rec, adsb, MeanPosition{}))
        j["record"] = record_json(rec);
    return j;
}

int decode(const InputFile& in) {
    // The assembler lives across reads, so a frame may begin in one chunk and end in a later one.
    auto framing = std::make_unique<FrameAssembler>();
    auto adsb = std::make_unique<AdsbDecoder>();
    Gdl90Reader reader;
    Output out(stdout);
    std::uint8_t output_switch = 1;
    std::array<char, 16 * 1024> chunk{};
    long got;
    while ((got = read_some(in.fd(), chunk.data(), chunk.size())) > 0) {
        for (long i = 0; i < got; ++i) {
            // Most bytes only extend the current frame. A line is printed when a byte completes
            // one, so a frame cut off by the end of the input prints nothing.
            if (!framing->assemble_byte(static_cast<std::uint8_t>(chunk[i]), output_switch))
                continue;
            const nlohmann::json j = frame_json(framing->buffer(), framing->count(), reader, *adsb);
            if (!out.line(json_line(j))) return finish_output(out, kFailure);
        }
    }
    // The loop ends on 0 as well as on -1; only the latter is a failure.
    if (got < 0) {
        report("cannot read " + in.name() + ": " + std::strerror(errno));
        return finish_output(out, kFailure);
    }
    return finish_output(out, 0);
}

int run(const std::vector<std::string>& args) {
    std::optional<std::string> path;
    for (const std::string& arg : args) {
        // Refuses a second name and unknown "--" options; "-" passes as standard input.
        if (path || (arg != "-" && arg.rfind("--", 0) == 0))
            return usage_error(kDecodeCommand, "unexpected argument " + arg);
        path = arg;
    }
    InputFile in;
    // open has already reported the reason, so only the status is left to return.
    if (!in.open(path)) return kFailure;
    return decode(in);
}

}  // namespace

const Command kDecodeCommand{
    "decode",
    "GDL 90 byte stream -> one JSON line per frame",
    "usage: orbis-link decode [FILE]\n",
    "Splits a GDL 90 byte stream (0x7E flags, 0x7D escapes) into frames and prints one JSON\n"
    "line per frame: {\"id\",\"name\",\"length\",\"crc_ok\"}, the length counting the check\n"
    "bytes. A frame that passes the check and carries a traffic record (ids 10, 20, 32, 33, 35,\n"
    "36, 39) also gets a \"record\" object with the record's valid fields.\n"
    "\n"
    "  FILE   the byte stream; '-' or none reads standard input\n"
    "\n"
    "Exit status: 0; 1 when the input cannot be read or the output cannot be written;\n"
    "2 for a usage error.\n",
    run,
};

}  // namespace orbis::tool
