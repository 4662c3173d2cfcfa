#pragma once

#include <cstddef>

namespace orbis {

// A file compiled into the binary (see cmake/embed.cmake).
struct EmbeddedFile {
    const unsigned char* data;
    std::size_t size;
};

// The built-in file of that name (no directory), or {nullptr, 0} when there is none.
EmbeddedFile embedded_file(const char* name);

}  // namespace orbis
