/*
 * Writes a kept configuration as text and reads it back. One fixed list of entries, each with a
 * name, a kind and an index, drives both directions, so a name, its storage and its range are tied
 * together in one place. Only values that differ from the defaults are written, and reading starts
 * from the defaults, so an absent name means its default. Reading checks the header line, then
 * hands the other lines in order to a parser that stops at the first error and finally requires an
 * 'end' line.
 */
#include "host/settings_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "pages/fields/field_layouts.h"
#include "pages/fields/fields.h"

namespace orbis {
namespace {

// Indexed by page number, and part of the names in the file: with a changed text, files already
// written fail with an unknown name.
constexpr const char* kPageNames[FIELD_PAGE_COUNT] = {"ATTITUDE", "HEADING", "CDI"};

// The altimeter setting's limits in either unit, whichever unit was the master when stepping.
constexpr float kBaroInhgLowest = 2793.0f;  // 946 hPa
// In hundredths of an inch of mercury: 3100 is 31.00 inHg, about 1050 hPa. The four limits are
// repeated as text in entry_range_text() and must be changed there too.
constexpr float kBaroInhgHighest = 3100.0f;
constexpr float kBaroHpaLowest = 946.0f;
constexpr float kBaroHpaHighest = 1050.0f;

struct LayoutPlace {
    int page;
    int profile;
    int slot;
};

// The page, profile and slot of a layout word; page -1 for words no page uses.
LayoutPlace layout_place(int word) {
    for (int page = 0; page < FIELD_PAGE_COUNT; ++page) {
        const FieldPageLayout& p = kFieldPages[page];
        // Words of a page lie profile after profile. With 4 slots to a profile, offset 6 is
        // profile 1, slot 2.
        const int offset = word - p.first_word;
        if (offset >= 0 && offset < p.profiles * p.slots)
            return {page, offset / p.slots, offset % p.slots};
    }
    return {-1, 0, 0};
}

// The order built here is the order of lines in a written file. Ids without a name get no entry,
// so they are neither saved nor accepted from a file.
std::vector<SettingsEntry> make_entries() {
    std::vector<SettingsEntry> list;
    for (int id = 0; id < kSettingCount; ++id)
        if (const char* name = setting_name(id)) list.push_back({name, EntryKind::kSetting, id});
    for (int id = 0; id < kCalibCount; ++id)
        if (const char* name = calib_name(id)) list.push_back({name, EntryKind::kCalib, id});
    for (int word = 0; word < kLayoutCount; ++word) {
        const LayoutPlace at = layout_place(word);
        if (at.page < 0) continue;
        list.push_back({std::string("LAYOUT_") + kPageNames[at.page] + "_PROFILE_" +
                            std::to_string(at.profile) + "_SLOT_" + std::to_string(at.slot),
                        EntryKind::kLayout, word});
    }
    // There is one value of each of these kinds, so the index is not used.
    list.push_back({"BARO_SETTING_INHG100", EntryKind::kBaroInhg, 0});
    list.push_back({"BARO_SETTING_HPA", EntryKind::kBaroHpa, 0});
    return list;
}

// The map points into the list of settings_entries(), which is built once and not changed
// afterwards, so the pointers stay valid. The transparent comparison lets the parser look up a
// string_view without making a string.
const std::map<std::string, const SettingsEntry*, std::less<>>& entries_by_name() {
    static const std::map<std::string, const SettingsEntry*, std::less<>> index = [] {
        std::map<std::string, const SettingsEntry*, std::less<>> m;
        for (const SettingsEntry& e : settings_entries())
            m[e.name] = &e;
        return m;
    }();
    return index;
}

bool is_float_entry(const SettingsEntry& e) {
    return e.kind == EntryKind::kBaroInhg || e.kind == EntryKind::kBaroHpa;
}

std::int32_t int_value(const KeptConfiguration& c, const SettingsEntry& e) {
    switch (e.kind) {
        case EntryKind::kSetting:
            return c.tables.settings[e.index];
        case EntryKind::kCalib:
            return c.tables.calib[e.index];
        case EntryKind::kLayout:
            return c.tables.layout[e.index];
        // The float kinds land here; callers test is_float_entry() first, so the 0 does not stand
        // for a real value.
        default:
            return 0;
    }
}

void set_int_value(KeptConfiguration& c, const SettingsEntry& e, std::int32_t v) {
    if (e.kind == EntryKind::kSetting) c.tables.settings[e.index] = v;
    if (e.kind == EntryKind::kCalib) c.tables.calib[e.index] = v;
    if (e.kind == EntryKind::kLayout) c.tables.layout[e.index] = v;
}

// Two overloads: this one gives a reference the parser writes through, the const one a copy. Every
// kind other than kBaroInhg selects baro_hpa, so call them for float entries only.
float& float_value(KeptConfiguration& c, const SettingsEntry& e) {
    return e.kind == EntryKind::kBaroInhg ? c.baro_inhg100 : c.baro_hpa;
}
float float_value(const KeptConfiguration& c, const SettingsEntry& e) {
    return e.kind == EntryKind::kBaroInhg ? c.baro_inhg100 : c.baro_hpa;
}

bool float_in_range(const SettingsEntry& e, float v) {
    // strtof also reads words such as "nan" and "inf"; they are turned away here.
    if (!std::isfinite(v)) return false;
    if (e.kind == EntryKind::kBaroInhg) return v >= kBaroInhgLowest && v <= kBaroInhgHighest;
    return v >= kBaroHpaLowest && v <= kBaroHpaHighest;
}

// A layout word holds its default or a field its slot allows.
bool layout_allows(int word, long long v) {
    const LayoutPlace at = layout_place(word);
    // A word outside every page may only be 0.
    if (at.page < 0) return v == 0;
    // The default is accepted before the slot's rule is asked, so it loads even where
    // Fields::allowed() would refuse it.
    if (v == kFieldPages[at.page].defaults[at.profile][at.slot]) return true;
    // The bounds come first because v is a long long: a large number must not be cut down to an
    // int that happens to be allowed.
    return v >= 0 && v < 64 && Fields::allowed(at.page, at.slot, static_cast<int>(v));
}

bool int_in_range(const SettingsEntry& e, long long v) {
    if (e.kind == EntryKind::kSetting) return setting_range(e.index).contains(v);
    if (e.kind == EntryKind::kCalib) return calib_range(e.index).contains(v);
    return layout_allows(e.index, v);
}

bool entry_in_range(const KeptConfiguration& c, const SettingsEntry& e) {
    return is_float_entry(e) ? float_in_range(e, float_value(c, e))
                             : int_in_range(e, int_value(c, e));
}

bool differs_from_default(const KeptConfiguration& c, const KeptConfiguration& d,
                          const SettingsEntry& e) {
    // Exact comparison is intended: any difference at all, however small, puts the value in the
    // file.
    if (is_float_entry(e)) return float_value(c, e) != float_value(d, e);
    return int_value(c, e) != int_value(d, e);
}

std::string range_text(const ValueRange& r) {
    std::string text = std::to_string(r.lo) + " to " + std::to_string(r.hi);
    // `also` is one more value accepted beside the span: lo 0, hi 10 and also 99 read "0 to 10 or
    // 99".
    if (r.also != SETTING_NONE) text += " or " + std::to_string(r.also);
    return text;
}

// Whitespace at both ends removed.
std::string_view trim(std::string_view s) {
    // The carriage return is in the set so that lines ending in CR LF read like those ending in
    // LF.
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == s.npos) return {};
    const std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A decimal integer with an optional sign, or 0x and hexadecimal digits.
bool parse_integer(std::string_view text, long long& out) {
    bool negative = false;
    std::string_view digits = text;
    // The sign is taken off by hand because from_chars accepts no '+', and so that it can stand
    // before a hexadecimal prefix: "-0x10" gives -16.
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short for this branch; it is read as decimal, stops at the 'x' and is
    // refused.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return false;
    unsigned long long v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    // The whole text has to be used up, so "12abc" is refused and not read as 12.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (v > (1ull << 40)) return false;  // far outside every range, and no overflow below
    out = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

bool parse_float(std::string_view text, float& out) {
    // Empty text must be refused here: strtof would consume nothing, and the end test below would
    // then pass with 0.
    if (text.empty() || text.size() > 40) return false;
    // strtof needs a terminating NUL, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

// The first line: the header and the version it names.
bool parse_header(std::string_view line, const std::string& file, SettingsParse& out) {
    const std::string expected =
        std::string(kSettingsHeader) + " " + std::to_string(kSettingsFormatVersion);
    std::string_view t = line;
    if (const std::size_t hash = t.find('#'); hash != t.npos) t = t.substr(0, hash);
    t = trim(t);
    long long version = 0;
    // The name must be followed by a space and a whole number of at least 1; anything else,
    // version 0 included, is reported as not a settings file.
    if (t.substr(0, kSettingsHeader.size()) == kSettingsHeader &&
        t.size() > kSettingsHeader.size() + 1 && t[kSettingsHeader.size()] == ' ' &&
        parse_integer(trim(t.substr(kSettingsHeader.size() + 1)), version) && version >= 1) {
        // Older versions pass too, and their lines are read by the same rules as current ones.
        if (version <= kSettingsFormatVersion) return true;
        // The flag lets a caller tell a newer file from a damaged one without reading the message.
        out.newer = true;
        out.error = file + ":1: the file is of format version " + std::to_string(version) +
                    ", newer than this orbis-sim reads (version " +
                    std::to_string(kSettingsFormatVersion) +
                    "); it is left as it is: use a newer orbis-sim or another file";
        return false;
    }
    out.error =
        file + ":1: not an orbis-sim settings file (the first line is not '" + expected + "')";
    return false;
}

// Holds what must be known across lines: which names were given and whether 'end' was seen. Call
// line() for each line in order, stop at the first false, and call finish() after the last. It
// keeps references to the file name and the result, so both must outlive it.
class Parser {
  public:
    Parser(const std::string& file, SettingsParse& out) : file_(file), out_(out) {}

    // One line after the header; false with the error set.
    bool line(int number, std::string_view raw) {
        std::string_view text = raw;
        // A '#' starts a comment anywhere in the line, so a value cannot contain one.
        if (const std::size_t hash = text.find('#'); hash != text.npos) text = text.substr(0, hash);
        text = trim(text);
        if (text.empty()) return true;
        // Tested after the blank check, so blank lines and comments may still follow 'end'.
        if (ended_) return fail(number, "a line after the 'end' line");
        if (text == "end") {
            ended_ = true;
            return true;
        }
        const std::size_t eq = text.find('=');
        if (eq == text.npos)
            return fail(number, "expected NAME = VALUE, found '" + printable(text) + "'");
        const std::string_view name = trim(text.substr(0, eq));
        const std::string_view value = trim(text.substr(eq + 1));
        const auto& index = entries_by_name();
        const auto it = index.find(name);
        if (it == index.end()) return fail(number, "unknown name '" + printable(name) + "'");
        const SettingsEntry& e = *it->second;
        if (const auto seen = lines_.find(e.name); seen != lines_.end())
            return fail(number, e.name + " is given twice (first on line " +
                                    std::to_string(seen->second) + ")");
        lines_[e.name] = number;
        return is_float_entry(e) ? float_line(number, e, value) : int_line(number, e, value);
    }

    // Absent names silently mean defaults, so a file cut off between two lines would otherwise
    // load as a complete one. The 'end' line is what exposes it.
    bool finish(int last_line) {
        if (ended_) return true;
        return fail(last_line,
                    "the file ends before its 'end' line: it is truncated or was cut short");
    }

  private:
    bool int_line(int number, const SettingsEntry& e, std::string_view value) {
        long long v = 0;
        if (!parse_integer(value, v))
            return fail(number, e.name + ": '" + printable(value) + "' is not a whole number");
        if (!int_in_range(e, v))
            return fail(number, e.name + " = " + std::to_string(v) + " is out of range (" +
                                    entry_range_text(e) + ")");
        // Narrowed only after the range test, which sees the full long long.
        set_int_value(out_.config, e, static_cast<std::int32_t>(v));
        return true;
    }

    bool float_line(int number, const SettingsEntry& e, std::string_view value) {
        float v = 0.0f;
        if (!parse_float(value, v))
            return fail(number, e.name + ": '" + printable(value) + "' is not a number");
        if (!float_in_range(e, v))
            return fail(number, e.name + " = " + printable(value) + " is out of range (" +
                                    entry_range_text(e) + ")");
        float_value(out_.config, e) = v;
        return true;
    }

    // At most 40 characters of the text, bytes outside printable ASCII as '?'.
    static std::string printable(std::string_view s) {
        std::string out;
        // Bytes from 0x80 up fail one of the two tests whether char is signed (they are negative)
        // or unsigned (they exceed 0x7F).
        for (char c : s.substr(0, 40))
            out += (c >= 0x20 && c < 0x7F) ? c : '?';
        if (s.size() > 40) out += "...";
        return out;
    }

    bool fail(int number, const std::string& what) {
        out_.error = file_ + ":" + std::to_string(number) + ": " + what;
        return false;
    }

    const std::string& file_;
    SettingsParse& out_;
    // Each name seen so far and the line it stood on, for the message about a second one.
    std::map<std::string, int, std::less<>> lines_;
    bool ended_ = false;
};

}  // namespace

// Fills in the settings and the layout words of the pages; the calibration, the altimeter settings
// and words outside the pages keep the values a new KeptConfiguration has. The layout index is the
// inverse of layout_place().
KeptConfiguration default_configuration() {
    KeptConfiguration c;
    for (int id = 0; id < kSettingCount; ++id)
        c.tables.settings[id] = setting_default(id);
    for (const FieldPageLayout& p : kFieldPages) {
        for (int profile = 0; profile < p.profiles; ++profile)
            for (int slot = 0; slot < p.slots; ++slot)
                c.tables.layout[p.first_word + profile * p.slots + slot] =
                    p.defaults[profile][slot];
    }
    return c;
}

const std::vector<SettingsEntry>& settings_entries() {
    static const std::vector<SettingsEntry> list = make_entries();
    return list;
}

std::string entry_value_text(const KeptConfiguration& c, const SettingsEntry& e) {
    if (!is_float_entry(e)) return std::to_string(int_value(c, e));
    // Nine significant digits give the same float back.
    char text[32];
    // The longest text of this format, with sign and exponent, is well under the 32 bytes.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(float_value(c, e)));
    return text;
}

std::string entry_range_text(const SettingsEntry& e) {
    switch (e.kind) {
        case EntryKind::kSetting:
            return range_text(setting_range(e.index));
        case EntryKind::kCalib:
            return range_text(calib_range(e.index));
        case EntryKind::kLayout:
            return "a field its slot allows";
        case EntryKind::kBaroInhg:
            return "2793 to 3100";
        case EntryKind::kBaroHpa:
            return "946 to 1050";
    }
    return {};
}

// With nothing changed the result is just the header, the remark and 'end'.
std::string format_settings(const KeptConfiguration& c) {
    const KeptConfiguration d = default_configuration();
    std::string text =
        std::string(kSettingsHeader) + " " + std::to_string(kSettingsFormatVersion) +
        "\n# orbis-sim settings: the values that differ from the power-on defaults\n";
    for (const SettingsEntry& e : settings_entries()) {
        if (!differs_from_default(c, d, e)) continue;
        // A value no run could load (a script wrote it) is kept for the reader, not for the run.
        if (!entry_in_range(c, e)) text += "# out of range, not loaded: ";
        text += e.name + " = " + entry_value_text(c, e) + "\n";
    }
    text += "end\n";
    return text;
}

// On false, out.config may already hold values from the lines before the error, so use it only
// when the result is true.
bool parse_settings(std::string_view text, const std::string& file, SettingsParse& out) {
    out = SettingsParse{};
    out.config = default_configuration();
    if (text.empty()) {
        out.error = file + ":1: the file is empty (it was cut short, or is not a settings file)";
        return false;
    }
    Parser parser(file, out);
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        const std::string_view line = text.substr(at, nl == text.npos ? text.npos : nl - at);
        // A final line feed ends the last line and does not start another: "a\nb\n" is two lines,
        // and the loop stops with `at` at the size.
        at = nl == text.npos ? text.size() : nl + 1;
        ++number;
        // Looked for in the raw line, before comments are removed, so a NUL inside a comment is
        // refused too.
        if (line.find('\0') != line.npos) {
            out.error = file + ":" + std::to_string(number) + ": a NUL byte: the file is corrupt";
            return false;
        }
        // The header has to be the very first line; a blank line or comment ahead of it is an
        // error.
        if (number == 1 ? !parse_header(line, file, out) : !parser.line(number, line)) {
            // Added only to an error on an unterminated last line; a file that is otherwise
            // complete loads without the final line feed.
            if (nl == text.npos)
                out.error += " (the last line has no line feed: the file may be cut short)";
            return false;
        }
    }
    // A file with only a good header gets this far and fails here for want of 'end'.
    return parser.finish(number);
}

}  // namespace orbis
