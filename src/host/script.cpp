/*
 * Turns script text into actions in tick order and plays them into a session. Loading reads a file
 * of bounded size, cuts comments, splits each line into words and has the action's table entry
 * check the arguments; the first bad line ends it with the file and line in the message. The
 * player then walks the list with one forward index and calls each entry's apply function, relying
 * on the tick order that parsing enforced.
 */
#include "host/script.h"

#include <charconv>
#include <sstream>

#include "host/bounded_read.h"

namespace orbis {
namespace {

constexpr std::uint64_t kMaxScriptTick = 1000000000000;
constexpr std::size_t kMaxScriptBytes = 16u << 20;  // far beyond any scenario; stops /dev/zero
constexpr std::size_t kMaxMessageChars = 200;

// A message quotes what the script said; control and non-ASCII bytes become '?' and a long
// message is cut, so that a binary file gives a readable one-line message.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Tested before each append: 200 characters pass whole, a 201st becomes the dots.
        if (out.size() == kMaxMessageChars) return out + "...";
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u >= 0x7F) ? '?' : c;
    }
    return out;
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

const ScriptActionDef* find_action(const std::string& name) {
    for (const ScriptActionDef& d : script_actions())
        if (name == d.name) return &d;
    return nullptr;
}

// One non-blank line into an action; false with a message (without the location) on failure.
bool parse_line(const std::vector<std::string>& words, std::uint64_t previous_tick,
                ScriptAction& out, std::string& error) {
    if (!parse_count(words[0], kMaxScriptTick, out.tick)) {
        error = "'" + words[0] + "' is not a tick number";
        return false;
    }
    // Equal ticks are allowed and run in line order. A smaller one must fail, since the player
    // stops at the first action not yet due and would reach this one late.
    if (out.tick < previous_tick) {
        error = "tick " + words[0] + " comes before the previous line's tick " +
                std::to_string(previous_tick);
        return false;
    }
    if (words.size() < 2) {
        error = "no action after the tick";
        return false;
    }
    out.def = find_action(words[1]);
    if (out.def == nullptr) {
        error = "unknown action '" + words[1] + "'";
        return false;
    }
    const std::vector<std::string> args(words.begin() + 2, words.end());
    if (!out.def->parse(args, out, error)) {
        error = words[1] + ": " + error + " (usage: " + out.def->name + " " + out.def->syntax + ")";
        return false;
    }
    return true;
}

}  // namespace

// The sign and the 0x prefix are taken off by hand because from_chars accepts neither for an
// unsigned value. "-0x10" skips one character, then two, reads 16 in base 16 and gives -16. `out`
// is written only on success.
bool parse_integer(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) pos = 1;
    int base = 10;
    // Needs a character after the prefix: a bare "0x" stays decimal, stops at the x and is refused
    // below.
    if (text.size() > pos + 2 && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    if (pos >= text.size() || text[pos] == '-' || text[pos] == '+') return false;
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data() + pos, end, magnitude, base);
    // An overflow sets ec; trailing characters, as in "12a", leave ptr short of the end.
    if (r.ec != std::errc() || r.ptr != end) return false;
    // Both bounds lie within +-2^62 here, so the magnitude check keeps the negation exact.
    if (magnitude > (std::uint64_t{1} << 62)) return false;
    const std::int64_t v =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (v < min || v > max) return false;
    out = v;
    return true;
}

bool parse_count(const std::string& text, std::uint64_t max, std::uint64_t& out) {
    std::int64_t v = 0;
    // Even "+5" and "-0" are refused here, though parse_integer would take them.
    if (text.empty() || text[0] == '+' || text[0] == '-' ||
        !parse_integer(text, 0, static_cast<std::int64_t>(max), v))
        return false;
    out = static_cast<std::uint64_t>(v);
    return true;
}

bool parse_script(const std::string& name, const std::string& text, Script& out,
                  std::string& error) {
    out = Script{};
    out.name = name;
    std::istringstream in(text);
    std::string line;
    std::uint64_t previous_tick = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // A '#' starts a comment anywhere in the line, even inside a word, so no argument can
        // contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> words = split_words(line);
        if (words.empty()) continue;
        ScriptAction action;
        action.line = number;
        if (!parse_line(words, previous_tick, action, error)) {
            // The parser's text is cleaned and cut, but the location before it is kept whole.
            error = name + ":" + std::to_string(number) + ": " + printable(error);
            return false;
        }
        previous_tick = action.tick;
        out.actions.push_back(std::move(action));
    }
    return true;
}

bool load_script(const std::string& path, Script& out, std::string& error) {
    std::string text;
    return read_file_bounded(path, kMaxScriptBytes, "script", text, error) == BoundedRead::kOk &&
           parse_script(path, text, out, error);
}

bool ScriptPlayer::apply_due(SimSession& session, std::uint64_t ticks, std::string& error) {
    // With actions at ticks 5, 5 and 9, a call with 5 applies the first two. The index moves on
    // before the action runs, so a failed action is not tried again.
    while (next_ < script_.actions.size() && script_.actions[next_].tick <= ticks) {
        const ScriptAction& a = script_.actions[next_++];
        if (!a.def->apply(session, a, error)) {
            error = script_.name + ":" + std::to_string(a.line) + ": " + error;
            return false;
        }
    }
    return true;
}

}  // namespace orbis
