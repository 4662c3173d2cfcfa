#include "link/link_reader.h"

#include "common/angles.h"
#include "link/framing.h"
#include "link/link_messages.h"
#include "nav/navigation.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kSerial3Tether = 1;
constexpr int kSerial3EfisTether = 3;

}  // namespace

void LinkReader::link_reader() {
    drain();
    link_.second_upkeep(ownship_sources());
}

void LinkReader::drain() {
    constexpr std::uint8_t kStaleFlags = kAsmEnded | kAsmOverflow | kAsmEmptyFlag;
    LinkFraming& link = link_;
    FrameAssembler& rx = link.assembler();
    std::uint8_t b = 0;
    while (source_ != nullptr && source_->link_read_byte(b)) {
        ++counters_.bytes;
        if (link.receive_byte(b)) {
            ++counters_.frames;
            // The assembler reuses its buffer from the next byte on; the dispatcher is done
            // with the frame when it returns.
            if (link_messages_.dispatch_message(rx.buffer(), rx.count(), false, counters_)) {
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
    if (nav_.nav_gps_type() != 0) return true;
    const int serial3 = settings_.settings_get(CFG_SERIAL_3);
    const bool tether = serial3 == kSerial3Tether || serial3 == kSerial3EfisTether;
    return tether && settings_.settings_get(CFG_WIRELESS_GPS) == 1;
}

// (The GPS altitude joins these once a navigation source delivers one.)
OwnshipSources LinkReader::ownship_sources() const {
    OwnshipSources src;
    src.gps_source_active = gps_source_active();
    const Navigation& nav = nav_;
    src.nav_gps_valid = nav.nav_gps_valid();
    src.nav_position_valid = nav.nav_position_valid();
    src.nav_latitude = nav.nav_latitude();
    src.nav_longitude = nav.nav_longitude();
    src.ground_track_valid = nav.nav_track_valid();
    src.true_track = nav.nav_true_track();
    const FlightValue alt = flight_.pressure_altitude();
    src.altitude_valid = alt.valid;
    src.pressure_altitude = alt.value;
    const FlightValue hdg = flight_.heading();
    src.mag_heading_valid = hdg.valid;
    // The heading source may stand anywhere after adjustments; the record holds 0..360.
    src.mag_heading = wrap360(hdg.value);
    if (flight_.demo_full()) {
        const LatLon p = flight_.demo_ownship_position();
        src.demo = true;
        src.demo_latitude = p.lat;
        src.demo_longitude = p.lon;
        src.demo_altitude = static_cast<float>(flight_.demo_ownship_altitude());
        src.demo_track = flight_.demo_ground_track();
        src.demo_ground_speed = flight_.demo_ground_speed();
    }
    return src;
}

}  // namespace orbis
