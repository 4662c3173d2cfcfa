#pragma once

#include <string>

namespace orbis {

class Instrument;

// The texts of the last composed frame, one JSON object a line in drawing order:
// text, x, y (the anchor given to the call), font, align, colour and layer.
std::string texts_jsonl(const Instrument& in);

// Whether the recorder holds every text of the frame in full; if not, says what is missing.
bool texts_complete(const Instrument& in, std::string& error);

// Writes them to the file. A frame whose texts did not all fit the recorder is a failure, not a
// silently short file.
bool write_texts(const Instrument& in, const std::string& path, std::string& error);

}  // namespace orbis
