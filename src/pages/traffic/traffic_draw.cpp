#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "gfx/damage.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "link/framing.h"
#include "link/link_messages.h"
#include "nav/flight_plan.h"
#include "nav/nav_view.h"
#include "pages/heading/heading_draw.h"
#include "pages/traffic/traffic_page.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "traffic/traffic_store.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kCx = 160.0f;
constexpr float kCy = 160.0f;
// Outermost first, the same order as the label places and the label texts, which are matched to
// each other by index.
constexpr float kRingRadii[] = {150.0f, 100.0f, 50.0f};
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;

constexpr Pixel kBlack = 0xFF000000;
constexpr Pixel kRingGrey = 0xFF404040;
constexpr Pixel kGrey = 0xFF808080;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kCyan = 0xFF00FFFF;
constexpr Pixel kYellow = 0xFFFFFF00;
constexpr Pixel kShadow = 0xFF303030;
constexpr Pixel kTargetCyan = 0xFF00FDFD;
constexpr Pixel kGroundTan = 0xFFEEC187;
constexpr Pixel kVectorGreen = 0xFF00AD8D;
constexpr Pixel kBandDark = 0xDD000000;
constexpr Pixel kBandLine = 0x99808080;
constexpr int kHaloAlpha = 0x99;

constexpr int kSmall = 10;
constexpr int kMedium = 14;

// Ring labels: offsets of their centres from the ring centre, outer ring first.
struct LabelPlace {
    int dx;
    int dy;
};
// Each place is just inside its ring, left of and a little below the centre: (-145, 30) is about
// 148 pixels out on the ring of 150.
constexpr LabelPlace kRingLabelPlaces[] = {{-145, 30}, {-95, 20}, {-45, 10}};

constexpr float kUpLineTop = 20.0f;
constexpr int kStatusX = 20;
constexpr int kStatusY = 195;
constexpr int kNoteY = 200;
constexpr int kGpsNoteX = 25;
constexpr int kCountX = 295;

constexpr int kVectorRangeLimit = 20;
constexpr float kVectorStart = 10.0f;
// The vector starts 10 pixels out to clear the symbol and grows with speed: 120 knots ends it 10 +
// 120 / 6 = 30 pixels from the target.
constexpr float kKnotsPerVectorPixel = 6.0f;
constexpr int kTrendRate = 500;
constexpr float kTrendOffset = 12.0f;
constexpr float kTagGap = 8.0f;
constexpr int kHaloRadius = 12;
constexpr int kHaloTop = 208;
constexpr int kHaloBottom = 80;

// Detail band of the selected target.
constexpr int kBandBottom = 44;
constexpr int kBandLineBottom = 46;
constexpr int kTitleY = 12;
constexpr int kRowY = 28;
constexpr int kDistanceX = 58;
constexpr int kAltitudeX = 97;
constexpr int kSpeedX = 143;
constexpr int kLabelY = 35;
constexpr int kEmergencyX = 192;
constexpr int kEmitterX = 243;
constexpr int kTisbX = 225;
constexpr int kTisbY = 16;
constexpr int kTrendGap = 6;

constexpr int kSerial3Tether = 1;
constexpr int kSerial3EfisTether = 3;

// The statuses that draw no traffic, with their texts.
struct StatusText {
    std::uint8_t status;
    const char* text;
    bool with_count;  // the number of aircraft in the store beside it
};
constexpr StatusText kStatusTexts[] = {
    {TRAFFIC_NO_LINK, "NO DATA", false},
    {TRAFFIC_NO_GPS_SOURCE, "NO GPS SRC", true},
    {TRAFFIC_NO_GPS_FIX, "NO GPS FIX", true},
    {TRAFFIC_NO_ADSB_IN, "NO ADSB IN", false},
};

// A field counts only when the record carries it and it is not zero, so an emergency code of 0
// raises no alert and no tag.
bool has_value(const TrafficRecord& r, std::uint32_t flag, int value) {
    return r.has(flag) && value != 0;
}

// How a target is drawn: yellow when it alerts or declares an emergency, else cyan in the air
// and tan on the ground; a chevron along its track (true, else magnetic), else a diamond;
// filled in the air, hollow on the ground.
struct TargetLook {
    Pixel colour;
    int image;
    float angle;  // clockwise from up on the page
};
TargetLook target_look(const TrafficRecord& r, float up) {
    const bool alert = (r.has(TF_ALERT_STATUS) && r.alert_status == 1) ||
                       has_value(r, TF_EMERGENCY_CODE, r.emergency_code);
    const bool airborne = r.airborne != 0;
    // An alert outranks the air and ground colours. The angle starts as that of a track of 0, and
    // stays so for a record with neither track.
    TargetLook look{alert ? kYellow : airborne ? kTargetCyan : kGroundTan, 0, -up};
    if (r.has(TF_TRACK) || r.has(TF_MAGNETIC_TRACK)) {
        // Subtracting up turns a compass track into a page angle: a track of 90 with 60 at the top
        // points 30 degrees right of up.
        look.angle = (r.has(TF_TRACK) ? r.track : r.magnetic_track) - up;
        look.image = airborne ? IMG_TARGET_CHEVRON_FILLED : IMG_TARGET_CHEVRON;
    } else {
        look.image = airborne ? IMG_TARGET_DIAMOND_FILLED : IMG_TARGET_DIAMOND;
    }
    return look;
}

// The pixels of a filled disc take colour at opacity alpha over what is there.
void blend_disc(Pixel* layer, int cx, int cy, int r, Pixel colour, int alpha) {
    gfx_mark_rows(layer, kW, kH, cy - r, cy + r + 1);
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const int x = cx + i;
            const int y = cy + j;
            if (i * i + j * j > r * r || x < 0 || y < 0 || x >= kW || y >= kH) continue;
            Pixel& p = layer[y * kW + x];
            p = canvas_alpha_over(p, colour, alpha);
        }
    }
}

// Degrees run clockwise from up and y grows downwards, hence sine for x and a subtracted cosine
// for y: 90 degrees moves straight right.
ScreenPoint along(ScreenPoint p, float degrees, float distance) {
    const float a = degrees * kRadiansPerDegree;
    return {p.x + distance * std::sin(a), p.y - distance * std::cos(a)};
}

}  // namespace

void TrafficPage::text(Pixel* layer, int size, int x, int y, Pixel colour, const char* s) const {
    c_.fonts.font_draw_text(layer, kW, kH, c_.fonts.font_for_size(size), x, y, colour, s);
}

// ---- Frame ----------------------------------------------------------------------------------

void TrafficPage::draw(Pixel* front, Pixel* back) {
    poll_transponder_address();
    draw_rings(back);
    orientation_ = compute_orientation();
    draw_compass(front, back);
    draw_status(front);
    draw_ownship(back);
    draw_halo(back);
    draw_targets(back);
    if (mode_ == TRAFFIC_MODE_SELECTING) draw_selection_band(front);
    if (c_.settings.settings_get(CFG_TRAFFIC_C) == 1) draw_vsi(front);
}

void TrafficPage::draw_rings(Pixel* back) {
    if (!rings_drawn_) {
        const Canvas c{rings_.data(), kW, kH};
        gfx_fill_rect(c.pixels, 0, 0, kW, kH, kBlack);
        for (float r : kRingRadii)
            canvas_circle(c, kRingGrey, kCx, kCy, r);
        rings_drawn_ = true;
    }
    gfx_copy_image(back, rings_.data(), kW, kH, 0, 0, kW, kH);
    const RingLabels labels = ring_labels(range_nm());
    const int font = c_.fonts.font_for_size(kSmall);
    for (int i = 0; i < 3; ++i) {
        const LabelPlace& at = kRingLabelPlaces[i];
        c_.fonts.font_draw_text_centred(back, kW, kH, font, static_cast<int>(kCx) + at.dx,
                                        static_cast<int>(kCy) + at.dy, kGrey, labels.text[i]);
    }
}

// The demo track in the demo flight; else the navigation track with the GPS source option at
// 1, or the ownship record's magnetic track, else its true track. "TRAK STAB" turns the track
// on by the heading change since it was reported, so that the picture turns with the aircraft
// between reports.
TrafficOrientation TrafficPage::compute_orientation() const {
    if (c_.flight.demo_active()) return {c_.flight.demo_ground_track(), true};
    const bool stab = c_.settings.settings_get(CFG_TRAK_STAB) != 0;
    if (c_.settings.settings_get(CFG_TRAFFIC_A) == 1) {
        const NavView nav = nav_view(c_.nav_views);
        if (!nav.track_valid) return {};
        return {wrap360(stab ? nav.track_now : nav.track), true};
    }
    const TrafficRecord& own = c_.traffic.traffic_ownship();
    float track = 0.0f;
    if (own.has(TF_MAGNETIC_TRACK))
        track = own.magnetic_track;
    else if (own.has(TF_TRACK))
        track = own.track;
    else
        return {};
    if (stab) track += turned_since_ownship_report();
    return {wrap360(track), true};
}

// Nothing while the heading is unknown.
float TrafficPage::turned_since_ownship_report() const {
    const FlightValue hdg = c_.flight.heading();
    if (!hdg.valid) return 0.0f;
    const float turned = wrap180(hdg.value - c_.link_messages.heading_at_ownship_report());
    return std::isfinite(turned) ? turned : 0.0f;
}

// Step 3 of the frame: the heading page's arc card turned to the up-angle, with its bearing
// pointers and bugs; the heading mark, which is the card's track pointer; and, when the
// flight-plan option is on, the flight plan laid over the rings at their scale.
void TrafficPage::draw_compass(Pixel* front, Pixel* back) {
    follow_compass();
    card_.draw_card(back, compass_);
    card_.draw_pointers(front, back, compass_);
    draw_heading_mark(back);
    plan_drawn_ = flight_plan_shown();
    if (plan_drawn_) map_.draw(front, back, compass_, {kCx, kCy});
}

// The card's colours follow the UI style; its course values follow the heading page's
// targets; its up angle is the page's own, unsmoothed, so that the card and the targets turn
// together.
void TrafficPage::follow_compass() {
    const CardColours c = card_colours(c_.settings.settings_get_byte(CFG_UI_STYLE));
    compass_.card = c.card;
    compass_.text = c.text;
    compass_.pointer = c.pointer;
    HeadingTargets t;
    course_targets(c_.flight, c_.nav_views, c_.settings, t);
    t.up = orientation_.up;
    follow_targets(compass_, t, static_cast<float>(range_nm()), c_.smooth);
    compass_.up = orientation_.up;
}

// As on the heading page's map: it needs a GPS fix and a bearing to the waypoint, or the demo.
bool TrafficPage::flight_plan_shown() const {
    if (c_.settings.settings_get(CFG_TRAFFIC_D) != 1) return false;
    if (c_.flight.demo_switch_on()) return true;
    const NavView nav = nav_view(c_.nav_views);
    return (nav.position_valid || nav.track_valid) && nav.waypoint_bearing_valid;
}

void TrafficPage::draw_heading_mark(Pixel* back) const {
    const FlightValue hdg = c_.flight.heading();
    if (!orientation_.available || !hdg.valid) return;
    track_pointer_line(back, angle_diff(hdg.value, orientation_.up), kCyan, true);
}

// The statuses without traffic to draw say why in the larger font; 2 and 3 add a note.
void TrafficPage::draw_status(Pixel* front) const {
    const std::uint8_t status = c_.traffic.traffic_status();
    for (const StatusText& row : kStatusTexts) {
        if (row.status != status) continue;
        text(front, kMedium, kStatusX, kStatusY, kCyan, row.text);
        if (row.with_count) draw_aircraft_count(front);
        return;
    }
    if (status != TRAFFIC_NORMAL && status != TRAFFIC_NO_OWN_ALTITUDE) {
        text(front, kSmall, kStatusX, kNoteY, kCyan, "UNKNOWN TRAFFIC STATUS");
        return;
    }
    if (c_.link.link_lost()) {
        text(front, kMedium, kStatusX, kStatusY, kCyan, "NO ADSB IN");
        return;
    }
    if (status == TRAFFIC_NO_OWN_ALTITUDE) {
        text(front, kSmall, kStatusX, kNoteY, kCyan, "NO ALTITUDE");
        return;
    }
    if (!orientation_.available) {
        text(front, kSmall, kStatusX, kNoteY, kCyan, "NO GPS HDG");
        return;
    }
    draw_source_note(front);
}

// With the flight-plan overlay on and the flight bag's GPS on the TETHER link: which source
// navigates.
void TrafficPage::draw_source_note(Pixel* front) const {
    const Settings& s = c_.settings;
    const int serial3 = s.settings_get(CFG_SERIAL_3);
    const bool tether = serial3 == kSerial3Tether || serial3 == kSerial3EfisTether;
    if (s.settings_get(CFG_TRAFFIC_D) != 1 || !tether || s.settings_get(CFG_WIRELESS_GPS) != 1 ||
        s.settings_get(CFG_GPS_NAV_SRC) == 0)
        return;
    if (nav_view(c_.nav_views).efb_source) {
        const bool quiet = c_.fp.plan_fresh() > 0 || c_.flight.demo_active();
        text(front, kSmall, kStatusX, kNoteY, quiet ? kGrey : kCyan, "VFR EFB");
    } else {
        text(front, kSmall, kGpsNoteX, kNoteY, kGrey, "GPS");
    }
}

void TrafficPage::draw_aircraft_count(Pixel* front) const {
    const int n = c_.traffic.target_count();
    if (mode_ == TRAFFIC_MODE_SELECTING || n <= 0) return;
    char s[24];
    std::snprintf(s, sizeof s, "%d AIRCRAFT", n);
    c_.fonts.font_draw_text_right(front, kW, kH, c_.fonts.font_for_size(kSmall), kCountX, kNoteY,
                                  kWhite, s);
}

// The outlined silhouette while there is no ownship position to draw traffic around.
void TrafficPage::draw_ownship(Pixel* back) const {
    const std::uint8_t status = c_.traffic.traffic_status();
    const bool degraded = status == TRAFFIC_NO_LINK || status == TRAFFIC_NO_GPS_SOURCE ||
                          status == TRAFFIC_NO_GPS_FIX;
    const Sprite& own = c_.sprites.sprite(degraded ? IMG_OWNSHIP_VINTAGE : IMG_OWNSHIP);
    if (own.pixels == nullptr) return;
    const int top = static_cast<int>(kCy) - own.height / 2;
    gfx_composite(back, own.pixels, back, kW, kH, static_cast<int>(kCx) - own.width / 2, top,
                  own.width, own.height);
    canvas_ray({back, kW, kH}, kCx, kUpLineTop, kCx, static_cast<float>(top), kGrey);
}

// ---- Targets --------------------------------------------------------------------------------

ScreenPoint TrafficPage::target_point(const TrafficRecord& target) const {
    const TrafficRecord& own = c_.traffic.traffic_ownship();
    return traffic_position(TrafficStore::east_offset(own, target),
                            TrafficStore::north_offset(target, own), orientation_.up, range_nm());
}

// The halo pulses every frame; it shows under a selected target drawn in the last frame.
void TrafficPage::draw_halo(Pixel* back) {
    halo_level_ += halo_step_;
    if ((halo_step_ > 0 && halo_level_ >= kHaloTop) ||
        (halo_step_ < 0 && halo_level_ <= kHaloBottom))
        halo_step_ = -halo_step_;
    const std::uint8_t status = c_.traffic.traffic_status();
    if (status != TRAFFIC_NORMAL && status != TRAFFIC_NO_OWN_ALTITUDE) return;
    const PooledRecord* sel = selected_record();
    if (sel == nullptr || !sel->drawn) return;
    const ScreenPoint p = target_point(*sel);
    const auto g = static_cast<Pixel>(halo_level_ & 0xFF);
    blend_disc(back, static_cast<int>(p.x), static_cast<int>(p.y), kHaloRadius,
               0xFF000000 | g << 16 | g << 8 | g, kHaloAlpha);
}

// Targets are drawn only with an ownship to place them around; otherwise none counts as drawn.
void TrafficPage::draw_targets(Pixel* back) {
    TrafficStore& store = c_.traffic;
    const std::uint8_t status = store.traffic_status();
    const bool shown = status == TRAFFIC_NORMAL || status == TRAFFIC_NO_OWN_ALTITUDE;
    int n = 0;
    for (PooledRecord* r = store.traffic_first(); r != nullptr; r = store.traffic_next(r)) {
        r->drawn = shown && draw_target(*r, back) ? 1 : 0;
        n += r->drawn;
    }
    drawn_count_ = n;
}

bool TrafficPage::hidden(const TrafficRecord& r, const RelativeAltitude& rel, bool selected) const {
    const TrafficFilter& f = kTrafficFilters[filter()];
    // Comes before the test for selection, so a filter that hides the own address does so even
    // when that address is selected.
    if (f.hides_own && r.address == own_address_) return true;
    // The selected target ignores the altitude limits, and a target without a relative altitude
    // cannot be measured against them, so both stay visible.
    if (selected || rel.kind == REL_ALT_NONE) return false;
    if (f.above_ft > 0 && rel.feet > f.above_ft) return true;
    // A limit of 0 means none. With 2000 below, a target at -2500 is hidden and one at exactly
    // -2000 is kept.
    return f.below_ft > 0 && rel.feet < -f.below_ft;
}

bool TrafficPage::draw_target(PooledRecord& r, Pixel* back) const {
    const int range = range_nm();
    if (std::isnan(r.distance) || r.distance > static_cast<float>(range)) return false;
    const bool selected = selected_ != 0 && r.address == selected_;
    const RelativeAltitude rel = TrafficStore::relative_altitude(c_.traffic.traffic_ownship(), r);
    if (hidden(r, rel, selected)) return false;
    const ScreenPoint p = target_point(r);
    const TargetLook look = target_look(r, orientation_.up);
    const Pixel colour = look.colour;
    const float angle = look.angle;
    const bool airborne = r.airborne != 0;
    const Canvas c{back, kW, kH};
    if (!canvas_draw_rotated_mask(c, back, c_.sprites.sprite(look.image), colour, p.x, p.y, angle))
        return false;
    if (r.has(TF_VERTICAL_RATE) && std::abs(r.vertical_rate) >= kTrendRate)
        canvas_draw_rotated_mask(c, back, c_.sprites.sprite(IMG_TREND_ARROW), colour,
                                 p.x + kTrendOffset, p.y, r.vertical_rate > 0 ? 0.0f : 180.0f);
    const bool moving = r.has(TF_GROUND_SPEED) && r.ground_speed > 0;
    if (!airborne || !r.has(TF_GROUND_SPEED) ||
        !(selected || (range <= kVectorRangeLimit && moving)))
        return true;
    if (moving) {
        const float length =
            kVectorStart + static_cast<float>(r.ground_speed) / kKnotsPerVectorPixel;
        const ScreenPoint a = along(p, angle, kVectorStart);
        const ScreenPoint b = along(p, angle, length);
        canvas_ray(c, a.x, a.y, b.x, b.y, kVectorGreen);
    }
    draw_tags(r, rel, p, colour, back);
    return true;
}

// The altitude tag above the symbol, below it when the target is lower; "EMRG" opposite.
void TrafficPage::draw_tags(const TrafficRecord& r, const RelativeAltitude& rel, ScreenPoint p,
                            Pixel colour, Pixel* back) const {
    const int font = c_.fonts.font_for_size(kSmall);
    const float half = static_cast<float>(c_.sprites.sprite(IMG_TARGET_CHEVRON).height) / 2.0f;
    const float half_text = static_cast<float>(c_.fonts.font(font).height) / 2.0f;
    const int above_y = static_cast<int>(p.y - half - kTagGap - half_text);
    const int below_y = static_cast<int>(p.y + half + kTagGap - half_text);
    const int x = static_cast<int>(p.x);
    const AltitudeTag tag = altitude_tag(rel);
    if (tag.text[0] != '\0')
        c_.fonts.font_draw_text_centred(back, kW, kH, font, x, tag.below ? below_y : above_y,
                                        colour, tag.text);
    if (has_value(r, TF_EMERGENCY_CODE, r.emergency_code))
        c_.fonts.font_draw_text_centred(back, kW, kH, font, x, tag.below ? above_y : below_y,
                                        colour, "EMRG");
}

// ---- Selection band -------------------------------------------------------------------------

void TrafficPage::draw_selection_band(Pixel* front) const {
    gfx_fill_box(front, kW, kH, 0, 0, kW, kBandBottom, kBandDark);
    gfx_fill_box(front, kW, kH, 0, kBandBottom, kW, kBandLineBottom, kBandLine);
    const PooledRecord* sel = selected_record();
    const int font = c_.fonts.font_for_size(kMedium);
    if (sel == nullptr) {
        c_.fonts.font_draw_text_centred(front, kW, kH, font, static_cast<int>(kCx), kTitleY, kCyan,
                                        "Select Aircraft");
        return;
    }
    draw_selected_details(*sel, front);
}

void TrafficPage::draw_selected_details(const PooledRecord& r, Pixel* front) const {
    const Fonts& f = c_.fonts;
    const int medium = f.font_for_size(kMedium);
    const int small = f.font_for_size(kSmall);
    char s[24];
    callsign_text(r, s, sizeof s);
    f.font_draw_text_centred(front, kW, kH, medium, static_cast<int>(kCx) + 1, kTitleY + 1, kShadow,
                             s);
    f.font_draw_text_centred(front, kW, kH, medium, static_cast<int>(kCx), kTitleY, kCyan, s);
    distance_text(r.distance, s, sizeof s);
    text(front, kSmall, kDistanceX, kRowY, kWhite, s);
    altitude_text(r, s, sizeof s);
    text(front, kSmall, kAltitudeX, kRowY, kWhite, s);
    if (r.has(TF_VERTICAL_RATE) && std::abs(r.vertical_rate) >= kTrendRate) {
        const Sprite& arrow = c_.sprites.sprite(IMG_TREND_ARROW);
        const float x = static_cast<float>(kAltitudeX + f.font_text_width(small, s) + kTrendGap);
        const float y = static_cast<float>(kRowY) + static_cast<float>(f.font(small).height) / 2.0f;
        canvas_draw_rotated_mask({front, kW, kH}, front, arrow, kWhite, x, y,
                                 r.vertical_rate > 0 ? 0.0f : 180.0f);
    }
    speed_text(r, s, sizeof s);
    text(front, kSmall, kSpeedX, kRowY, kWhite, s);
    // The labels stand on the detail row: their anchor is the text's middle, so that they keep
    // clear of the band's bottom line.
    const int label_top = kLabelY - f.font(small).height / 2;
    if (const char* e = r.has(TF_EMERGENCY_CODE) ? emergency_label(r.emergency_code) : nullptr)
        text(front, kSmall, kEmergencyX, label_top, kYellow, e);
    if (const char* c = r.has(TF_EMITTER_CATEGORY) ? emitter_label(r.emitter_category) : nullptr)
        text(front, kSmall, kEmitterX, label_top, kWhite, c);
    if (r.has(TF_ADDRESS_TYPE) && (r.address_type == 2 || r.address_type == 3))
        text(front, kSmall, kTisbX, kTisbY, kWhite, "TIS-B");
}

}  // namespace orbis
