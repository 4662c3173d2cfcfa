/*
 * Loads the JSON reference file and turns each of its 1090 MHz cases into a VectorCase: hex
 * strings become fixed-size binary messages, and an optional reference position is copied beside
 * them. A parse error or an absent required key throws out of read_vectors, so the caller gets the
 * full list or an exception.
 */
#pragma once

// The 1090 MHz cases of the reference vectors (tests/data/adsb_vectors.json), for the seeds.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "seed_corpus.h"

namespace orbis::fuzz {

// Needs exactly two digits per output byte; on a length mismatch it returns false before touching
// out.
inline bool hex_message(const std::string& hex, ModeSMessage& out) {
    if (hex.size() != 2 * out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return true;
}

inline std::vector<VectorCase> read_vectors(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<VectorCase> cases;
    for (const auto& c : doc.at("mode_s_1090")) {
        VectorCase v;
        v.id = c.at("id").get<std::string>();
        for (const auto& m : c.at("messages")) {
            ModeSMessage msg{};
            // A message of another length is dropped, but its case is still added.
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

}  // namespace orbis::fuzz
