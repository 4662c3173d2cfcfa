#pragma once

#include <string>

namespace orbis {

// Whether two paths name one file: the same text, the same file once symbolic links are
// followed, or one file under two names (a hard link: the same device and inode). A path that
// does not exist yet is compared by its resolved name, so a link to a file still to be written
// is caught too.
bool names_same_file(const std::string& a, const std::string& b);

}  // namespace orbis
