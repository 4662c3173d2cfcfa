/*
 * Turns heading, GPS, autopilot and demo data into the compass page and draws it in one of three
 * styles. Each frame, heading_page_frame picks raw targets, eases HeadingState towards them and
 * then draws from that state, turning card angles by subtracting s_.up. Style and reference arrive
 * from outside the frame, through apply_layout_style or the field renderers, which both end in
 * apply_style_field. The free functions near the middle hold the course part of this work for
 * other pages that draw the card; setup_course_smoothing has to run before follow_targets feeds
 * its channels, which first_frame sees to here.
 */
#include "pages/heading/heading_page.h"

#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "hw/hw_attitude.h"
#include "nav/nav_view.h"
#include "pages/fields/field_layouts.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_draw.h"
#include "sensors/air_data.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/deviation_indicator.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/heading_bug.h"
#include "ui/page_table.h"
#include "ui/smoothing.h"

namespace orbis {
namespace {

// The braces fill DgAdjustContext by position, so the order here has to follow the order of its
// fields.
DgAdjustContext dg_context(const HeadingContext& c) {
    return {c.flight, c.attitude_hw, c.mag_hw, c.input, c.prompt, c.settings, c.sync};
}

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kCx = 160.0f;
constexpr float kCy = 120.0f;
// The gain is per frame, not per second, so the settling time depends on the frame rate. After 10
// frames about 35% of a step is left (0.9 to the power 10).
constexpr float kStateGain = 0.1f;
constexpr int kLabelFont = 6;
constexpr int kCellSize = 16;
constexpr int kMessageSize = 14;
constexpr int kSmallSize = 10;
constexpr int kDemoWithTraffic = 0x55;
constexpr Pixel kGrey = 0xFF808080;
constexpr Pixel kGreen = 0xFF00FF00;

// The page-style fields: style and reference.
struct PageStyle {
    int field;
    int style;
    int reference;
};
constexpr PageStyle kPageStyles[] = {
    {FIELD_HDG_ROSE, HEADING_STYLE_ROSE, HEADING_REF_HDG},
    {FIELD_GPS_ROSE, HEADING_STYLE_ROSE, HEADING_REF_GPS},
    {FIELD_HDG_HSI, HEADING_STYLE_HSI, HEADING_REF_HDG},
    {FIELD_GPS_HSI, HEADING_STYLE_HSI, HEADING_REF_GPS},
    {FIELD_HDG_ARC, HEADING_STYLE_ARC, HEADING_REF_HDG},
    {FIELD_GPS_ARC, HEADING_STYLE_ARC, HEADING_REF_GPS},
};
// Indexed with the same k as kPageStyles, so the rows of both tables must stay in the same order.
constexpr const char* kStyleWords[][2] = {{"HDG", "ROSE"}, {"GPS", "ROSE"}, {"HDG", "HSI"},
                                          {"GPS", "HSI"},  {"HDG", "ARC"},  {"GPS", "ARC"}};

// Reference labels on layer_back: GPS TRK or DG HDG.
struct RefLabel {
    int image;
    int x;
};
constexpr RefLabel kGpsLabels[] = {{IMG_LABEL_GPS, 125}, {IMG_LABEL_TRK, 172}};
constexpr RefLabel kHdgLabels[] = {{IMG_LABEL_DG, 130}, {IMG_LABEL_HDG, 172}};
constexpr int kRefLabelY = 46;

// Rose geometry: radii about the centre.
constexpr float kLabelRadius = 95.0f;
constexpr float kTickInner = 105.0f;
constexpr float kHalfTickInner = 110.0f;
constexpr float kTickOuter = 115.0f;
constexpr float kWindRadius = 107.0f;
constexpr float kBearingRadius = 103.0f;
constexpr float kBugRadius = 107.0f;
constexpr float kWindScale = 1.05f;
constexpr float kTargetScale = 0.9f;

// The state follows its target by a tenth of the shorter-way difference per frame.
float follow(float s, float target) {
    // A NaN let in here would stay for good, since each later value is built on the last one.
    // Holding the old angle lets the state recover once the target is finite again. Across north,
    // 350 with target 10 gives a difference of 20 and a step to 352, not a swing back through 180.
    if (!std::isfinite(target)) return s;
    return wrap360(s + kStateGain * wrap180(target - s));
}

// A renderer receives just the page and the context, so the field id is carried as a template
// argument and each style field gets its own function.
template <int Field>
void style_renderer(HeadingPage& page, FieldContext& ctx) {
    page.apply_style_field(Field, &ctx);
}

void track_tape_renderer(HeadingPage& page, FieldContext& ctx) {
    ctx.heading_display_present = true;
    page.tape().draw(ctx, true);
}

// Unlike the track tape, this one also reports the heading bug as shown.
void heading_tape_renderer(HeadingPage& page, FieldContext& ctx) {
    ctx.heading_display_present = true;
    ctx.heading_bug_shown = true;
    page.tape().draw(ctx, false);
}

}  // namespace

HeadingPage::HeadingPage(const HeadingContext& c)
    : c_(c),
      dg_tape_(dg_context(c), DgAdjust::VARIANT_TAPE),
      dg_page_(dg_context(c), DgAdjust::VARIANT_PAGE),
      tape_(c),
      hsi_(c.flight, c.fonts, c.nav_views, c.obs, c.settings, c.smooth, c.sprites),
      arc_(c.ap, c.bug, c.flight, c.fonts, c.nav_views, c.settings, c.sprites),
      map_(c.flight, c.fonts, c.fp, c.nav, c.nav_views, c.settings) {}

void HeadingPage::wire(Dispatcher& d) {
    d.register_hook(HOOK_DG_ADJ_AI_BEGIN, Hook::bind<&DgAdjust::enter>(dg_tape_));
    d.register_hook(HOOK_DG_ADJ_AI_END, Hook::bind<&DgAdjust::exit>(dg_tape_));
    d.register_hook(HOOK_DG_ADJ_DG_BEGIN, Hook::bind<&DgAdjust::enter>(dg_page_));
    d.register_hook(HOOK_DG_ADJ_DG_END, Hook::bind<&DgAdjust::exit>(dg_page_));
    // These two hooks are registered once for both variants, so their answers cover the tape and
    // the page together.
    d.register_hook(HOOK_DG_ADJ_CHANGED, Hook::bind<&HeadingPage::dg_adjust_changed>(*this));
    d.register_hook(HOOK_DG_ADJ_OFFERED, Hook::bind<&HeadingPage::dg_adjust_offered>(*this));
    d.register_mode(MODE_DG_ADJ_AI, dg_tape_);
    d.register_mode(MODE_DG_ADJ_DG, dg_page_);
    d.register_page_handler(PAGE_HEADING_RANGE,
                            PageHandler::bind<&HeadingPage::range_event>(*this));
}

void HeadingPage::register_renderers(Fields& f) {
    f.register_renderer(FIELD_GPS_TRK_TAPE, FieldRenderer::bind<track_tape_renderer>(*this));
    f.register_renderer(FIELD_DG_HDG_TAPE, FieldRenderer::bind<heading_tape_renderer>(*this));
    f.register_renderer(FIELD_HDG_ROSE, FieldRenderer::bind<style_renderer<FIELD_HDG_ROSE>>(*this));
    f.register_renderer(FIELD_GPS_ROSE, FieldRenderer::bind<style_renderer<FIELD_GPS_ROSE>>(*this));
    f.register_renderer(FIELD_HDG_HSI, FieldRenderer::bind<style_renderer<FIELD_HDG_HSI>>(*this));
    f.register_renderer(FIELD_GPS_HSI, FieldRenderer::bind<style_renderer<FIELD_GPS_HSI>>(*this));
    f.register_renderer(FIELD_HDG_ARC, FieldRenderer::bind<style_renderer<FIELD_HDG_ARC>>(*this));
    f.register_renderer(FIELD_GPS_ARC, FieldRenderer::bind<style_renderer<FIELD_GPS_ARC>>(*this));
}

void HeadingPage::build_strips() {
    tape_.build();
}

// ---- Style fields ---------------------------------------------------------------------------

void HeadingPage::apply_style_field(int field, FieldContext* ctx) {
    // An id that is not in the table changes nothing: the previous style and reference stay in
    // force.
    for (int k = 0; k < static_cast<int>(std::size(kPageStyles)); ++k) {
        const PageStyle& p = kPageStyles[k];
        if (p.field != field) continue;
        s_.style = p.style;
        s_.reference = p.reference;
        // Without a context the call comes from apply_layout_style, which wants the state alone;
        // the presence flags and the words belong to field rendering.
        if (ctx == nullptr) return;
        ctx->heading_display_present = true;
        ctx->heading_bug_shown = p.reference == HEADING_REF_HDG;
        const bool editing = ctx->field_select_active || ctx->field_change_active;
        // The two words naming the style appear only while the style slot itself is being selected
        // or changed.
        if (editing && ctx->selected_slot == kArcStyleSlot) {
            const int font = c_.fonts.font_for_size(kSmallSize);
            c_.fonts.font_draw_text_centred(ctx->front, kW, kH, font, ctx->x, ctx->y + 5,
                                            ctx->label_colour, kStyleWords[k][0]);
            c_.fonts.font_draw_text_centred(ctx->front, kW, kH, font, ctx->x, ctx->y + 18,
                                            ctx->label_colour, kStyleWords[k][1]);
        }
        return;
    }
}

void HeadingPage::apply_layout_style() {
    const int id = c_.fields.field_at(FIELD_PAGE_HEADING, c_.fields.shown_profile(), kArcStyleSlot);
    apply_style_field(id, nullptr);
}

// ---- "DG ADJ" -------------------------------------------------------------------------------

bool HeadingPage::dg_adjust_changed() const {
    // With an autopilot fitted the answer is no, even after an adjustment in either variant.
    return !autopilot_view(c_.ap).fitted && dg_adjust_any_change();
}

bool HeadingPage::dg_adjust_offered() const {
    return c_.fields.heading_bug_shown() || autopilot_view(c_.ap).heading_mode();
}

void HeadingPage::dg_adjust_prompt() {
    dg_tape_.prompt();
    dg_page_.prompt();
}

// ---- Range ----------------------------------------------------------------------------------

int HeadingPage::range_event(int e) {
    // While the page's adjustment is open the knob event is passed back untouched, so the range
    // does not move under it.
    if (dg_page_.active()) return e;
    // Counter-clockwise widens the range and clockwise narrows it: from index 2 (5 nm) one step
    // gives 10 nm or 2 nm. At either end of kRanges the event is returned unused instead of
    // EV_NONE, and the index stays within the array that range_nm reads without a check.
    if (e == EV_KNOB_CCW && s_.range_index < kRangeCount - 1) {
        ++s_.range_index;
        return EV_NONE;
    }
    if (e == EV_KNOB_CW && s_.range_index > 0) {
        --s_.range_index;
        return EV_NONE;
    }
    return e;
}

void HeadingPage::range_text(Pixel* layer) const {
    char text[16];
    std::snprintf(text, sizeof text, "%dnm", range_nm());
    const int font = c_.fonts.font_for_size(kSmallSize);
    c_.fonts.font_draw_text_centred(layer, kW, kH, font, 230, 198, s_.text, text);
}

// ---- State ----------------------------------------------------------------------------------

void HeadingPage::first_frame() {
    s_.up = 0.0f;
    s_.course = 0.0f;
    s_.cross_track = 0.0f;
    s_.bearing = 0.0f;
    s_.waypoint_distance = 0.0f;
    s_.ground_track = kNoTrack;
    s_.range_scale = 5.0f;
    s_.style = HEADING_STYLE_ROSE;
    s_.reference = HEADING_REF_HDG;
    // Index 2 is 5 nm, the same as the initial range_scale, so the map scale does not start with a
    // drift.
    s_.range_index = 2;
    setup_course_smoothing(c_.smooth);
    c_.smooth.smooth_setup(SMOOTH_HEADING_ROSE, 25);
    started_ = true;
}

void HeadingPage::refresh_colours() {
    const int style = c_.settings.settings_get_byte(CFG_UI_STYLE);
    const CardColours c = card_colours(style);
    // The HSI turns the pointer green for VLOC; each frame starts from the style's colour.
    s_.pointer = c.pointer;
    // The card and text colours and the silhouette depend on the UI style alone, so they are
    // rebuilt just when it changes. colour_style_ starts at -1 to force the first build.
    if (style == colour_style_) return;
    colour_style_ = style;
    s_.card = c.card;
    s_.text = c.text;
    silhouette_.fill(0);
    // The bitmap must be 128 wide and no more than 153 rows high: silhouette_ has that size, and
    // frame_rose copies it out with those dimensions. With no bitmap data the silhouette stays
    // blank.
    const Bitmap4& b = c_.sprites.bitmap(BMP_SILHOUETTE);
    if (b.data != nullptr)
        gfx_strip4_tinted(silhouette_.data(), b.width, b.rows, b.data, b.width, b.rows, 0, 0,
                          s_.card);
}

// GPS-derived targets for both references: from the navigation data while a track or a
// desired track is valid, else zero and no track.
void HeadingPage::nav_targets(HeadingTargets& t, bool gps_up) const {
    if (course_targets(c_.flight, c_.nav_views, c_.settings, t)) {
        // With GPS track up, the card turns by the ground track. If that is not finite, follow
        // holds the card where it is.
        if (gps_up) t.up = t.ground_track;
        return;
    }
    const NavView nav = nav_view(c_.nav_views);
    // When the navigation data has neither track nor desired track, this condition turns the card
    // back to north up. In the other cases t.up still holds s_.up from targets(), so the card
    // stands still.
    if (gps_up && !(nav.gps_type == 4 || nav.gps_type == 255 || nav.gps_valid)) t.up = 0.0f;
}

HeadingTargets HeadingPage::targets() {
    HeadingTargets t;
    const bool gps_up = s_.reference == HEADING_REF_GPS;
    // Aiming at the present angle means no movement, which is the default for a GPS reference that
    // finds nothing better below.
    t.up = s_.up;
    if (c_.flight.demo_switch_on()) {
        course_targets(c_.flight, c_.nav_views, c_.settings, t);
        t.up = gps_up ? c_.flight.demo_ground_track() : c_.attitude_hw.hw_heading();
        return t;
    }
    // Without a valid attitude source the card eases to north up instead of holding its last
    // heading.
    if (!gps_up) t.up = c_.attitude_hw.hw_ahrs_valid() ? c_.attitude_hw.hw_heading() : 0.0f;
    nav_targets(t, gps_up);
    return t;
}

void HeadingPage::smooth(const HeadingTargets& t) {
    follow_targets(s_, t, static_cast<float>(range_nm()), c_.smooth);
}

bool course_targets(FlightData& f, const NavViewSources& nav_views, const Settings& s,
                    HeadingTargets& t) {
    // The demo flight wins over real navigation data and counts as known, whatever the validity
    // flags say. The up angle is left alone on each path, since it depends on the caller's
    // reference.
    if (f.demo_switch_on()) {
        t.ground_track = f.demo_ground_track();
        t.course = f.demo_desired_track();
        t.cross_track = f.demo_cross_track();
        t.bearing = f.demo_bearing();
        t.waypoint_distance = f.demo_distance();
        return true;
    }
    const NavView nav = nav_view(nav_views);
    if (!nav.track_valid && !nav.dtk_valid) {
        t.course = t.cross_track = t.bearing = t.waypoint_distance = 0.0f;
        t.ground_track = kNoTrack;
        return false;
    }
    const bool stab = s.settings_get(CFG_TRAK_STAB) != 0;
    t.ground_track = stab ? nav.track_now : nav.track;
    t.course = nav.dtk;
    t.cross_track = nav.xtk;
    t.bearing = nav.waypoint_bearing;
    t.waypoint_distance = nav.distance;
    return true;
}

void setup_course_smoothing(Smoothing& sm) {
    sm.smooth_setup(SMOOTH_CROSS_TRACK, 50);
    sm.smooth_setup(SMOOTH_RANGE_A, 25);
    sm.smooth_setup(SMOOTH_RANGE_B, 50);
}

void follow_targets(HeadingState& s, const HeadingTargets& t, float range_nm, Smoothing& sm) {
    s.up = follow(s.up, t.up);
    s.course = follow(s.course, t.course);
    s.bearing = follow(s.bearing, t.bearing);
    // kNoTrack is a marker, not an angle, and must not reach follow: wrap360(999) would give 279,
    // a believable track. A track that appears after none is taken over at once, say 90, and eased
    // from there: with a target of 100 the next frame gives 91.
    if (t.ground_track == kNoTrack || !std::isfinite(t.ground_track))
        s.ground_track = kNoTrack;
    else
        s.ground_track = s.ground_track == kNoTrack ? wrap360(t.ground_track)
                                                    : follow(s.ground_track, t.ground_track);
    sm.smooth_feed(SMOOTH_CROSS_TRACK, t.cross_track);
    s.cross_track = sm.smooth_get(SMOOTH_CROSS_TRACK);
    sm.smooth_feed(SMOOTH_RANGE_A, range_nm);
    // The floor of 1 also catches a NaN from the channel, as fmax then returns its other argument.
    s.range_scale = std::fmax(1.0f, sm.smooth_get(SMOOTH_RANGE_A));
    sm.smooth_feed(SMOOTH_RANGE_B, t.waypoint_distance);
    s.waypoint_distance = sm.smooth_get(SMOOTH_RANGE_B);
}

// ---- Compass rose ---------------------------------------------------------------------------

void HeadingPage::rose_labels(Pixel* back) {
    const Fonts& fonts = c_.fonts;
    for (int a = 0; a < 360; a += 30) {
        const float screen = wrap180(static_cast<float>(a) - s_.up);
        const PointF p = polar(kCx, kCy, kLabelRadius, screen);
        char text[4];
        card_label(a, text, sizeof text);
        // One cell serves all twelve labels, so it is cleared before each. The text is drawn
        // upright and centred, then the whole cell is turned by the label's own angle. With 90 up,
        // "N" has the screen angle -90 and lands at (65, 120), lying on its side.
        label_cell_.fill(0);
        const int w = fonts.font_text_width(kLabelFont, text);
        fonts.font_draw_text(label_cell_.data(), kCellSize, kCellSize, kLabelFont,
                             kCellSize / 2 - w / 2, -1, s_.card, text);
        const Sprite cell{label_cell_.data(), kCellSize, kCellSize};
        draw_turned(back, cell, p.x, p.y, screen);
    }
}

void HeadingPage::rose_ticks(Pixel* back) const {
    for (int a = 0; a < 360; a += 5) {
        const float screen = static_cast<float>(a) - s_.up;
        // Marks at multiples of 10 degrees are 10 pixels long, those at the odd fives 5, and both
        // end at the same outer radius.
        const float inner = a % 10 == 0 ? kTickInner : kHalfTickInner;
        const PointF p0 = polar(kCx, kCy, inner, screen);
        const PointF p1 = polar(kCx, kCy, kTickOuter, screen);
        gfx_line_aa(back, kW, kH, p0.x, p0.y, p1.x, p1.y, s_.card);
    }
    // These marks do not turn with the card. They sit just outside the 115 radius, at 90 degrees
    // left and right and, below, at 45 degrees either side of the top.
    for (int y : {120, 121}) {
        gfx_hline(back, kW, kH, 30, 40, y, s_.card);
        gfx_hline(back, kW, kH, 280, 290, y, s_.card);
    }
    gfx_line_aa(back, kW, kH, 70, 29, 75, 34, s_.card);
    gfx_line_aa(back, kW, kH, 247, 34, 252, 29, s_.card);
}

void HeadingPage::rose_pointers(Pixel* front, Pixel* back) {
    const bool demo = c_.flight.demo_switch_on();
    const AirData& air = c_.air;
    const bool wind_known =
        c_.settings.settings_get(CFG_DEMO_MODE) == kDemoWithTraffic || air.wind_valid();
    // The demo setting stands in for wind_valid, but the airspeed and wind limits still apply. The
    // wind speed is rounded first, so 4.5 counts as 5 and shows an arrow while 4.4 does not.
    if (wind_known && c_.flight.tas().value > 40.0f && std::round(air.wind_speed()) > 4.0f) {
        // Wind direction is where the wind comes from, so half a turn gives where it blows to.
        // Wind from 270 with north up gives 450, that is 90: the arrow sits on the right.
        const float a = air.wind_direction() + 180.0f - s_.up;
        const PointF p = polar(kCx, kCy, kWindRadius, a);
        draw_turned(back, c_.sprites.sprite(IMG_WIND_ARROW), p.x, p.y, a, kWindScale);
    }
    const NavView nav = nav_view(c_.nav_views);
    if (nav.vor_radial_valid || demo) {
        // A radial runs outward from the station, so the bearing to the station is its opposite:
        // on radial 90 the triangle stands at 270 on the card.
        const float a = nav.vor_radial + 180.0f - s_.up;
        const PointF p = polar(kCx, kCy, kBearingRadius, a);
        draw_turned(front, c_.sprites.sprite(IMG_TRIANGLE_GREEN), p.x, p.y, a);
    }
    if (nav.waypoint_bearing_valid || demo) {
        const float a = s_.bearing - s_.up;
        const PointF p = polar(kCx, kCy, kBearingRadius, a);
        draw_turned(front, c_.sprites.sprite(IMG_TRIANGLE_MAGENTA), p.x, p.y, a);
    }
    // Whatever is already on the front layer takes part in this step, including messages and the
    // HSI drawn earlier. The bugs and the track pointer come later and are not part of it.
    gfx_composite_layer(back, front, back);
}

void HeadingPage::rose_bugs(Pixel* front) {
    const AutopilotView ap = autopilot_view(c_.ap);
    // The autopilot's target goes on first, so the pilot's bug covers it where the two coincide.
    if (ap.steering_mode() && ap.target != kNoTarget) {
        const float a = ap.target - s_.up;
        const PointF p = polar(kCx, kCy, kBugRadius, a);
        draw_turned(front, c_.sprites.sprite(IMG_HEADING_BUG), p.x, p.y, a, kTargetScale);
    }
    const float a = c_.bug.bug_smoothed() - s_.up;
    const PointF p = polar(kCx, kCy, kBugRadius, a);
    // The bug is filled in heading or track mode and an outline otherwise. Only heading mode tints
    // it cyan; a tint of 0 leaves the image its own colours.
    const int image =
        ap.heading_mode() || ap.track_mode() ? IMG_HEADING_BUG : IMG_HEADING_BUG_OUTLINE;
    draw_turned(front, c_.sprites.sprite(image), p.x, p.y, a, 1.0f, ap.heading_mode() ? kCyan : 0);
}

void HeadingPage::draw_rose(Pixel* front, Pixel* back) {
    rose_labels(back);
    rose_ticks(back);
    rose_pointers(front, back);
    rose_bugs(front);
}

// The GPS track relative to the card (heading reference), or the heading with the GPS
// reference while the autopilot flies the heading bug.
void HeadingPage::track_pointer(Pixel* layer, bool arc) {
    float angle = 0.0f;
    Pixel colour = kMagenta;
    if (s_.reference == HEADING_REF_HDG) {
        const NavView nav = nav_view(c_.nav_views);
        // GPS track means little when nearly stationary, hence the speed limit. Written as a
        // negated comparison, it also rejects a NaN speed.
        if (!nav.gps_steering_possible || !nav.position_valid || !nav.ground_speed_valid ||
            !(nav.ground_speed > 5.0f) || s_.ground_track == kNoTrack)
            return;
        angle = wrap180(s_.ground_track - s_.up);
    } else if (autopilot_view(c_.ap).heading_mode()) {
        angle = wrap180(c_.flight.heading().value - s_.up);
        colour = kCyan;
    } else {
        return;
    }
    track_pointer_line(layer, angle, colour, arc);
}

// ---- Page frame -----------------------------------------------------------------------------

bool HeadingPage::gps_fix() const {
    const NavView nav = nav_view(c_.nav_views);
    // Either flag is enough. The demo flight is not considered here, so callers test for it
    // separately.
    return nav.position_valid || nav.track_valid;
}

void HeadingPage::no_gps_message(Pixel* layer, int x, int y) const {
    const char* text = nav_view(c_.nav_views).gps_valid ? "NO GPS" : "NO DATA";
    const int font = c_.fonts.font_for_size(kMessageSize);
    c_.fonts.font_draw_text_centred(layer, kW, kH, font, x, y, kMessageColour, text);
}

void HeadingPage::reference_labels(Pixel* back) const {
    // Both tables need the same number of entries: the conditional then yields an array, while
    // differing lengths would decay to pointers that the loop cannot walk.
    for (const RefLabel& l : s_.reference == HEADING_REF_GPS ? kGpsLabels : kHdgLabels)
        composite_clipped(back, c_.sprites.sprite(l.image), l.x, kRefLabelY);
}

void HeadingPage::frame_rose(Pixel* front, Pixel* back) {
    // The silhouette goes down first as the backdrop; 128 wide from x = 96, it is centred on x =
    // 160.
    gfx_copy_image(back, silhouette_.data(), kW, kH, 96, 44, 128, 153);
    if (s_.reference == HEADING_REF_GPS && !c_.flight.demo_switch_on() && !gps_fix())
        no_gps_message(front, 163, 122);
    draw_rose(front, back);
    track_pointer(front, false);
    gfx_line_aa(front, kW, kH, 161.0f, 20.0f, 161.0f, 50.0f, s_.card);
    // A second line half a pixel to the left thickens the lubber line.
    gfx_line_aa(front, kW, kH, 160.5f, 20.0f, 160.5f, 50.0f, s_.card);
}

// Without the data for a course the HSI shows why. The vertical deviation indicator follows
// the course display; it knows itself whether there is guidance to show.
void HeadingPage::hsi_course(Pixel* front, Pixel* back) {
    const NavView nav = nav_view(c_.nav_views);
    const bool demo = c_.flight.demo_switch_on();
    const Fonts& fonts = c_.fonts;
    const int font = fonts.font_for_size(kMessageSize);
    if (nav.source == NAV_SOURCE_VLOC) {
        if (nav.loc_valid || nav.vor_radial_valid) {
            // This has to precede the draw, which takes its colours from s_. refresh_colours
            // undoes it at the start of the next frame.
            s_.pointer = kGreen;
            hsi_.draw(front, back, s_);
        } else {
            fonts.font_draw_text_centred(front, kW, kH, font, 163, 107, kMessageColour,
                                         "NO VLOC DATA");
        }
        // On VLOC the vertical indicator depends on the glideslope flag alone, so it can appear
        // beside the "NO VLOC DATA" text.
        if (nav.glideslope) c_.vdi.vdev_draw(front);
        return;
    }
    if (!(gps_fix() || demo)) {
        no_gps_message(front, 163, 107);
        return;
    }
    if (nav.xtk_valid || demo)
        hsi_.draw(front, back, s_);
    else if (nav.gps_type != 4)
        fonts.font_draw_text_centred(front, kW, kH, font, 163, 107, kMessageColour, "NO COURSE");
    c_.vdi.vdev_draw(front);
}

void HeadingPage::frame_hsi(Pixel* front, Pixel* back) {
    // The course display comes first so that the aircraft symbol, drawn next, lies over it.
    hsi_course(front, back);
    const bool vintage = c_.settings.settings_get_byte(CFG_UI_STYLE) == UI_STYLE_VINTAGE;
    const Sprite& plane = c_.sprites.sprite(vintage ? IMG_OWNSHIP_VINTAGE : IMG_OWNSHIP);
    if (vintage)
        composite_clipped(front, plane, 160 - plane.width / 2, 120 - plane.height / 2);
    else
        composite_clipped(front, plane, 161 - plane.width / 2, 125 - plane.height / 2);
    draw_rose(front, back);
    track_pointer(front, false);
    const int h57 = c_.sprites.sprite_height(IMG_OWNSHIP);
    // The line stops above the aircraft symbol: with a sprite 40 high it ends at y = 98. The
    // height is that of IMG_OWNSHIP in the vintage style too.
    gfx_line_aa(front, kW, kH, 160.0f, 20.0f, 160.0f, static_cast<float>(118 - h57 / 2), kGrey);
}

// The map needs a bearing to the waypoint (or the demo flight); without a fix there is none.
void HeadingPage::arc_course(Pixel* front, Pixel* back) {
    const bool demo = c_.flight.demo_switch_on();
    if (!(gps_fix() || demo)) {
        no_gps_message(front, 162, 172);
        return;
    }
    if (nav_view(c_.nav_views).waypoint_bearing_valid || demo) {
        map_.draw(front, back, s_);
        return;
    }
    const int font = c_.fonts.font_for_size(kMessageSize);
    c_.fonts.font_draw_text_centred(front, kW, kH, font, 162, 172, kMessageColour, "NO BEARING");
}

void HeadingPage::frame_arc(Pixel* front, Pixel* back) {
    arc_.draw_card(back, s_);
    arc_course(front, back);
    arc_.draw_pointers(front, back, s_);
    track_pointer(front, true);
    const Sprite& plane = c_.sprites.sprite(IMG_OWNSHIP);
    // The symbol sits at (160, 190), the arc's centre, from which track_pointer_line measures its
    // radii. The lubber line below ends 6 pixels above the top of the symbol.
    composite_clipped(front, plane, 160 - plane.width / 2, 190 - plane.height / 2);
    range_text(front);
    arc_.mode_text(front, s_);
    gfx_line_aa(front, kW, kH, 159.0f, 20.0f, 159.0f, static_cast<float>(184 - plane.height / 2),
                kGrey);
}

void HeadingPage::soft_keys(Pixel* front) const {
    if (s_.style == HEADING_STYLE_ARC) arc_.scale_label(front);
}

void HeadingPage::heading_page_frame(Pixel* front, Pixel* back) {
    // Setup has to come before smooth, which feeds the channels it creates, and the colours and
    // smoothed angles must be ready before a style draws from s_.
    if (!started_) first_frame();
    refresh_colours();
    smooth(targets());
    switch (s_.style) {
        case HEADING_STYLE_HSI:
            frame_hsi(front, back);
            break;
        case HEADING_STYLE_ARC:
            frame_arc(front, back);
            break;
        // The rose also serves as the fallback for any style value without a case of its own.
        default:
            frame_rose(front, back);
            break;
    }
    reference_labels(back);
}

}  // namespace orbis
