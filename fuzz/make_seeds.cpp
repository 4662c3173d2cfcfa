// Writes the seed corpora: make_seeds VECTORS_JSON OUT_DIR makes OUT_DIR/<target>/seed-<name>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "seed_corpus.h"

namespace {

namespace fs = std::filesystem;
using orbis::fuzz::ModeSMessage;
using orbis::fuzz::VectorCase;

bool hex_message(const std::string& hex, ModeSMessage& out) {
    if (hex.size() != 2 * out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return true;
}

std::vector<VectorCase> read_vectors(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<VectorCase> cases;
    for (const auto& c : doc.at("mode_s_1090")) {
        VectorCase v;
        v.id = c.at("id").get<std::string>();
        for (const auto& m : c.at("messages")) {
            ModeSMessage msg{};
            if (hex_message(m.at("hex").get<std::string>(), msg)) v.messages.push_back(msg);
        }
        if (c.contains("reference")) {
            const auto& r = c["reference"];
            v.has_reference = true;
            v.local = r.value("role", "") == "local_reference";
            v.ref_lat = r.at("lat_deg").get<double>();
            v.ref_lon = r.at("lon_deg").get<double>();
        }
        cases.push_back(std::move(v));
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_seeds VECTORS_JSON OUT_DIR\n";
        return 2;
    }
    try {
        orbis::fuzz::SeedBuilder builder(read_vectors(argv[1]));
        for (const auto& seed : builder.all()) {
            const fs::path dir = fs::path(argv[2]) / seed.target;
            fs::create_directories(dir);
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
