// Writes the seed corpora: make_seeds VECTORS_JSON OUT_DIR makes OUT_DIR/<target>/seed-<name>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "seed_corpus.h"
#include "seed_vectors.h"

namespace fs = std::filesystem;

// Exit code 2 means wrong arguments, 1 a std::exception while reading, building or writing, and 0
// that the loop finished.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_seeds VECTORS_JSON OUT_DIR\n";
        return 2;
    }
    try {
        orbis::fuzz::SeedBuilder builder(orbis::fuzz::read_vectors(argv[1]));
        for (const auto& seed : builder.all()) {
            const fs::path dir = fs::path(argv[2]) / seed.target;
            fs::create_directories(dir);
            // Binary mode keeps 0x0A bytes from being expanded on platforms that translate line
            // ends. An existing file of the same name is replaced, while other files in the
            // directory stay.
            std::ofstream out(dir / ("seed-" + seed.name), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data.data()),
                      static_cast<std::streamsize>(seed.data.size()));
            if (!out) throw std::runtime_error("cannot write " + (dir / seed.name).string());
        }
    } catch (const std::exception& e) {
        std::cerr << "make_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
