/*
 * Exports the texts recorded in the instrument's text log as JSON Lines, one object per drawn text
 * in log order. write_texts first asks texts_complete whether the log dropped or shortened
 * anything and writes the file only if it did not. texts_jsonl itself makes no such check, so a
 * caller using it directly has to ask separately.
 */
#include "host/texts_json.h"

#include <nlohmann/json.hpp>

#include "core/instrument.h"
#include "gfx/layers.h"
#include "gfx/text_log.h"
#include "host/text_file.h"

namespace orbis {
namespace {

// Indexed by the numeric value of the entry's align, so the order must follow that enum.
constexpr const char* kAlignNames[] = {"left", "centre", "right"};

// The two page layers by name; the display surface, the scratch layer and any cell buffer are
// "surface".
const char* layer_name(const Layers& layers, const Pixel* surface) {
    // Compares addresses with the layers that are front and back at the time of the export, not at
    // the time the text was drawn.
    if (surface == layers.front()) return "front";
    if (surface == layers.back()) return "back";
    return "surface";
}

}  // namespace

std::string texts_jsonl(const Instrument& in) {
    const TextLog& log = in.text_log;
    std::string out;
    for (int i = 0; i < log.size(); ++i) {
        const TextLogEntry& e = log[i];
        nlohmann::ordered_json j;
        j["text"] = json_text(e.text);
        j["x"] = e.x;
        j["y"] = e.y;
        j["font"] = e.font;
        j["align"] = kAlignNames[static_cast<int>(e.align)];
        j["colour"] = hex_word(e.colour);
        j["layer"] = layer_name(in.layers, e.surface);
        // dump() without an indent stays on one line and escapes a newline inside a text, so each
        // entry takes exactly one line.
        out += j.dump();
        out += '\n';
    }
    return out;
}

bool texts_complete(const Instrument& in, std::string& error) {
    const TextLog& log = in.text_log;
    // Two separate losses count: whole texts beyond the log's capacity, and texts shortened to fit
    // an entry.
    if (log.dropped() == 0 && log.cut() == 0) return true;
    error = "the frame drew " + std::to_string(log.dropped()) + " text(s) beyond the " +
            std::to_string(TextLog::kCapacity) + " recorded and cut " + std::to_string(log.cut()) +
            " to " + std::to_string(TextLogEntry::kChars - 1) + " characters";
    return false;
}

bool write_texts(const Instrument& in, const std::string& path, std::string& error) {
    // Tested before any writing, so an incomplete log leaves an existing file as it was. The path
    // is put in front of the reason already in error.
    if (!texts_complete(in, error)) {
        error = "cannot write " + path + ": " + error;
        return false;
    }
    return write_text_file(path, texts_jsonl(in), error);
}

}  // namespace orbis
