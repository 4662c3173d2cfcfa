/*
 * Compares two paths by the cheapest test first: equal text, then device and inode, then resolved
 * names.
 */
#include "host/same_file.h"

#include <sys/stat.h>

#include <filesystem>

namespace orbis {

bool names_same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // weakly_canonical resolves the part that exists and normalises the rest, so a missing file is
    // no error.
    std::error_code ea, eb;
    const auto ra = std::filesystem::weakly_canonical(a, ea);
    const auto rb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ra == rb;
}

}  // namespace orbis
