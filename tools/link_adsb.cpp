// orbis-link adsb: raw ADS-B messages, one per line, one JSON line per message.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "link_commands.h"
#include "link_io.h"
#include "link_json.h"
#include "raw_line.h"
#include "traffic/adsb.h"

namespace orbis::tool {
namespace {

constexpr std::uint8_t kFix3d = 3;
constexpr std::uint8_t kNoFix = 1;

// What the command line asked for; parse_options() folds no_fix into ref's fix quality, so nothing
// after it reads no_fix.
struct AdsbOptions {
    std::optional<std::string> path;
    std::optional<AdsbReference> ref;
    bool no_fix = false;
    bool no_output = false;  // decode only, for timing the decoder
};

// Splits at the first comma and lets strtod take each half whole: a leftover character or an empty
// half fails, and ref is written only once both numbers pass. For example "47.5,-8.25" becomes
// latitude 475000000 and longitude -82500000.
bool parse_ref(const std::string& text, AdsbReference& ref) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::string lat_text = text.substr(0, comma), lon_text = text.substr(comma + 1);
    char* end = nullptr;
    const double lat = std::strtod(lat_text.c_str(), &end);
    if (lat_text.empty() || *end) return false;
    const double lon = std::strtod(lon_text.c_str(), &end);
    if (lon_text.empty() || *end) return false;
    // Written as a negated conjunction so that NaN, which strtod accepts and these comparisons
    // reject, fails too. The bounds also keep the scaled values within 32 bits: 180 degrees gives
    // 1800000000, below 2147483647.
    if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
    ref.latitude = static_cast<std::int32_t>(lat * 1e7);
    ref.longitude = static_cast<std::int32_t>(lon * 1e7);
    ref.fix_quality = kFix3d;
    return true;
}

// The options, or a usage error's status in `status`.
bool parse_options(const std::vector<std::string>& args, AdsbOptions& o, int& status) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--ref") {
            AdsbReference r;
            if (i + 1 >= args.size() || !parse_ref(args[i + 1], r)) {
                status = usage_error(kAdsbCommand, "--ref needs LAT,LON in degrees");
                return false;
            }
            o.ref = r;
            ++i;
        } else if (arg == "--no-fix") {
            o.no_fix = true;
        } else if (arg == "--no-output") {
            o.no_output = true;
        } else if (!o.path && (arg == "-" || arg.rfind("--", 0) != 0)) {
            // Taken for the first name only; a second one is an error. A name with a single dash
            // passes, while an unknown option with two falls through to the error.
            o.path = arg;
        } else {
            status = usage_error(kAdsbCommand, "unexpected argument " + arg);
            return false;
        }
    }
    // Checked after the loop because --no-fix may come before --ref on the command line.
    if (o.no_fix && !o.ref) {
        status = usage_error(kAdsbCommand, "--no-fix qualifies a --ref position");
        return false;
    }
    if (o.ref && o.no_fix) o.ref->fix_quality = kNoFix;
    return true;
}

void warn(long line, const std::string& why) {
    report("line " + std::to_string(line) + ": " + why);
}

// One decoding session: the decoder's table and the clock persist across lines, while finished
// JSON gathers in json_ and goes out in blocks, so a line need not cost a write of its own.
class AdsbRun {
  public:
    // Kept output is written once it reaches this many bytes, a threshold rather than a cap: the
    // line that crosses it is kept whole first.
    static constexpr std::size_t kBlock = 64 * 1024;

    explicit AdsbRun(const AdsbOptions& o) : print_(!o.no_output) {
        if (o.ref) adsb_->reference() = *o.ref;
    }

    // False once the output has failed.
    bool take(long number, const std::string& line) {
        RawMessage m;
        std::string why;
        switch (parse_raw_line(line, m, why)) {
            case RawLine::kBlank:
                return true;
            case RawLine::kBad:
                // A bad line is reported but still returns true, since false means failed output
                // and would end the run.
                warn(number, why);
                return true;
            case RawLine::kMessage:
                break;
        }
        // Ages the table up to this message's time before decoding it, one call for each second
        // advance() returns; done afterwards, it would age the aircraft just heard as well.
        if (m.timed)
            for (int s = clock_.advance(m.ticks); s > 0; --s)
                adsb_->decay_freshness();
        const AdsbEntry* e = m.uat ? adsb_->decode_uat(m.bytes.data(), m.size, 0, MeanPosition{})
                                   : adsb_->decode_1090(m.bytes.data(), m.size, 0, MeanPosition{});
        if (!print_) return true;
        entry_line(json_, e);
        json_.keep();
        // Short of a block, release() is not called and the result is true; from 65536 bytes on,
        // the result is whether the write succeeded.
        return json_.kept().size() < kBlock || release();
    }

    // Writes the lines kept so far, as before waiting for more input: a live feed's lines go
    // out as they are decoded. False once the output has failed.
    bool release() {
        // The flush follows only if the text was accepted. The kept lines are dropped either way,
        // so failed ones are not tried again.
        const bool ok = out_.text(json_.kept()) && out_.finish();
        json_.drop_kept();
        return ok;
    }

    // The lines kept written and the output flushed; the command's exit status.
    int finish(int status) {
        // The result can be ignored: Output remembers a failure, so finish_output() still reports
        // it and returns kFailure in place of status.
        release();
        return finish_output(out_, status);
    }

  private:
    std::unique_ptr<AdsbDecoder> adsb_ = std::make_unique<AdsbDecoder>();
    DecayClock clock_;
    bool print_;
    JsonLine json_;
    Output out_{stdout};
};

int decode_lines(const InputFile& in, const AdsbOptions& o) {
    AdsbRun run(o);
    LineReader reader(in.fd());
    std::string line;
    for (;;) {
        // With the chunk used up, next() has to read and may block on a pipe, so the kept lines go
        // out first.
        if (!reader.buffered() && !run.release()) return run.finish(kFailure);
        switch (reader.next(line)) {
            case LineReader::Status::kLine:
                if (!run.take(reader.number(), line)) return run.finish(kFailure);
                break;
            case LineReader::Status::kTooLong:
                // Neither this nor a bad line changes the exit status.
                warn(reader.number(), "longer than 64 KiB, skipped");
                break;
            case LineReader::Status::kEnd:
                return run.finish(0);
            case LineReader::Status::kReadError:
                // Uses the errno value the reader saved, since later calls may have changed errno
                // itself. finish() still writes the lines decoded before the error.
                report("cannot read " + in.name() + ": " + std::strerror(reader.error()));
                return run.finish(kFailure);
            case LineReader::Status::kEndless:
                warn(reader.number(), "no line feed within 16 MiB, reading stopped");
                return run.finish(kFailure);
        }
    }
}

int run(const std::vector<std::string>& args) {
    AdsbOptions o;
    int status = 0;
    if (!parse_options(args, o, status)) return status;
    InputFile in;
    if (!in.open(o.path)) return kFailure;
    return decode_lines(in, o);
}

}  // namespace

// The header's extern declaration gives this const object external linkage, so the code above can
// name it before its definition, and other sources can reach `run` through the pointer although
// that function is local here.
const Command kAdsbCommand{
    "adsb",
    "raw ADS-B messages, one per line -> one JSON line per message",
    "usage: orbis-link adsb [FILE] [--ref LAT,LON [--no-fix]] [--no-output]\n",
    "Decodes raw ADS-B messages, one per line, with the instrument's decoder and prints one\n"
    "JSON line per message: the fields the decoder holds for that aircraft, and \"ok\" false\n"
    "(nothing else) when it rejected the message. The decoder's table carries from line to\n"
    "line, so a position can come from an odd and an even message.\n"
    "\n"
    "  FILE            the messages; '-' or none reads standard input\n"
    "  --ref LAT,LON   receiver position in degrees, north and east positive, held as a 3D GPS\n"
    "                  fix: a single position message decodes against it\n"
    "  --no-fix        the --ref position has no GPS fix: a position needs an odd and an even\n"
    "                  message (global decoding), and the reference only picks which of the\n"
    "                  candidate surface positions is meant\n"
    "  --no-output     decode only and print nothing (bad lines are still reported): for\n"
    "                  timing the decoder without the output\n"
    "\n"
    "Input lines (hexadecimal digits in either case; anything after the ';' is ignored):\n"
    "  *HEX;                1090 MHz message, 7 or 14 bytes (only 14-byte extended squitters\n"
    "                       decode; a 7-byte one prints \"ok\" false); the ';' may be left out\n"
    "  HEX                  the same without the '*'\n"
    "  @TTTTTTTTTTTTHEX;    a 1090 MHz message after its time of reception, 12 hexadecimal\n"
    "                       digits counting a 12 MHz clock; each whole second of this clock\n"
    "                       ages the decoded aircraft by one, and one unheard for 60 s is\n"
    "                       dropped (a clock that goes back starts the count afresh)\n"
    "  -HEX;                UAT downlink payload with its Reed-Solomon parity, 30 or 48 bytes\n"
    "Blank lines are skipped. A bad line (a stray character, an odd number of digits, a wrong\n"
    "length, more than 64 KiB) is reported on standard error with its number and skipped.\n"
    "\n"
    "Exit status: 0; 1 when the input cannot be read or the output cannot be written;\n"
    "2 for a usage error.\n",
    run,
};

}  // namespace orbis::tool
