#pragma once

#include <cstddef>
#include <string>

namespace orbis {

// "16 MiB", "64 KiB" or "100 bytes": a limit as the messages give it.
std::string size_text(std::size_t bytes);

// Reads the whole of a file of at most LIMIT bytes. The reading stops as soon as it passes the
// limit, so a device without end (/dev/zero) costs no more than the limit. On failure ERROR says
// why: "cannot read WHAT PATH: REASON" (a directory among them) or "WHAT PATH is larger than
// LIMIT".
enum class BoundedRead { kOk, kUnreadable, kTooLarge };

BoundedRead read_file_bounded(const std::string& path, std::size_t limit, const std::string& what,
                              std::string& out, std::string& error);

}  // namespace orbis
