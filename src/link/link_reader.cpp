#include "link/link_reader.h"

#include "common/angles.h"
#include "core/instrument.h"

namespace orbis {
namespace {

constexpr int kSerial3Tether = 1;
constexpr int kSerial3EfisTether = 3;

}  // namespace

void LinkReader::link_reader() {
    drain();
    in_.link.second_upkeep(ownship_sources());
}

void LinkReader::drain() {
    constexpr std::uint8_t kStaleFlags = kAsmEnded | kAsmOverflow | kAsmEmptyFlag;
    LinkFraming& link = in_.link;
    FrameAssembler& rx = link.assembler();
    std::uint8_t b = 0;
    while (source_ != nullptr && source_->link_read_byte(b)) {
        ++counters_.bytes;
        if (link.receive_byte(b)) {
            ++counters_.frames;
            // The assembler reuses its buffer from the next byte on; the dispatcher is done
            // with the frame when it returns.
            if (in_.link_messages.dispatch_message(rx.buffer(), rx.count(), false, counters_)) {
                link.set_output_switch(true);
                link.link_activity_reset();
            }
        } else if (rx.flags() & kStaleFlags) {
            rx.clear_flags();
        }
    }
}

// A GPS receiver is configured, or the TETHER link is present and its GPS is enabled.
bool LinkReader::gps_source_active() const {
    if (in_.nav.nav_gps_type() != 0) return true;
    const int serial3 = in_.settings.settings_get(CFG_SERIAL_3);
    const bool tether = serial3 == kSerial3Tether || serial3 == kSerial3EfisTether;
    return tether && in_.settings.settings_get(CFG_WIRELESS_GPS) == 1;
}

// (The GPS altitude joins these once a navigation source delivers one.)
OwnshipSources LinkReader::ownship_sources() const {
    OwnshipSources src;
    src.gps_source_active = gps_source_active();
    const Navigation& nav = in_.nav;
    src.nav_gps_valid = nav.nav_gps_valid();
    src.nav_position_valid = nav.nav_position_valid();
    src.nav_latitude = nav.nav_latitude();
    src.nav_longitude = nav.nav_longitude();
    src.ground_track_valid = nav.nav_track_valid();
    src.true_track = nav.nav_true_track();
    const FlightValue alt = in_.flight.pressure_altitude();
    src.altitude_valid = alt.valid;
    src.pressure_altitude = alt.value;
    const FlightValue hdg = in_.flight.heading();
    src.mag_heading_valid = hdg.valid;
    // The heading source may stand anywhere after adjustments; the record holds 0..360.
    src.mag_heading = wrap360(hdg.value);
    if (in_.flight.demo_full()) {
        const LatLon p = in_.flight.demo_ownship_position();
        src.demo = true;
        src.demo_latitude = p.lat;
        src.demo_longitude = p.lon;
        src.demo_altitude = static_cast<float>(in_.flight.demo_ownship_altitude());
        src.demo_track = in_.flight.demo_ground_track();
        src.demo_ground_speed = in_.flight.demo_ground_speed();
    }
    return src;
}

}  // namespace orbis
