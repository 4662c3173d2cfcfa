// The heading page: style, reference, range and the smoothed state; the map's label cache.
#include <nlohmann/json.hpp>

#include "host/state_json.h"
#include "pages/heading/heading_page.h"

namespace orbis {
namespace {

using Json = nlohmann::ordered_json;

// Turns the style number into fixed text; a number outside the three cases gives a null pointer,
// which or_null turns into JSON null.
const char* style_name(int style) {
    switch (style) {
        case HEADING_STYLE_ROSE:
            return "ROSE";
        case HEADING_STYLE_HSI:
            return "HSI";
        case HEADING_STYLE_ARC:
            return "ARC";
        default:
            return nullptr;
    }
}

// The test has to come first, because building a JSON string from a null char pointer is undefined
// behaviour.
Json or_null(const char* text) {
    return text != nullptr ? Json(text) : Json(nullptr);
}

}  // namespace

// The symbols placed in the last frame and the label cache entries in use, in cache order; a
// label that found no place has a null candidate.
nlohmann::ordered_json state_map(const MapLabels& labels) {
    Json entries = Json::array();
    for (int i = 0; i < MapLabels::kCacheEntries; ++i) {
        const MapLabels::Entry& e = labels.entry(i);
        if (!e.in_use) continue;
        Json j;
        j["key"] = e.key;
        j["candidate"] = e.candidate != MapLabels::kNoCandidate ? Json(e.candidate) : Json(nullptr);
        j["x"] = e.symbol.x;
        j["y"] = e.symbol.y;
        j["drawn"] = e.drawn;
        entries.push_back(std::move(j));
    }
    return {{"symbols", labels.symbol_count()}, {"labels", std::move(entries)}};
}

nlohmann::ordered_json state_heading(const HeadingPage& page) {
    const HeadingState& s = page.state();
    const MapLabels& labels = page.moving_map().labels();
    Json j;
    j["style"] = or_null(style_name(s.style));
    j["reference"] = s.reference == HEADING_REF_GPS ? "GPS" : "HDG";
    j["range_nm"] = page.range_nm();
    j["range_scale"] = s.range_scale;
    j["up"] = s.up;
    j["course"] = s.course;
    j["bearing"] = s.bearing;
    j["cross_track"] = s.cross_track;
    j["waypoint_distance"] = s.waypoint_distance;
    j["ground_track"] = s.ground_track != kNoTrack ? Json(s.ground_track) : Json(nullptr);
    j["map"] = state_map(labels);
    return j;
}

}  // namespace orbis
