/*
 * Builds the attitude page's air instruments around one shared context and connects them to the
 * rest of the unit. Wiring hands the dispatcher the editors' hooks and modes and gives the data
 * fields their renderers; from then on input and drawing reach the instruments through those
 * bindings. The per-frame and timer calls are passed straight to the instrument that does the
 * work.
 */
#include "pages/attitude/air_instruments.h"

#include "gfx/layers.h"
#include "pages/attitude/air_fields.h"
#include "pages/fields/fields.h"
#include "ui/dispatcher.h"

namespace orbis {

// The parts are handed the member c_, not the argument, so what they receive lives as long as they
// do. Members are constructed in the order the class declares them: readout_ must stay declared
// before g_meter_ and trend_, which take it.
AirInstruments::AirInstruments(const AirContext& c, Layers& layers)
    : c_(c),
      layers_(layers),
      tape_(c_),
      readout_(c.flight, c.fonts, c.sprites),
      baro_(c_),
      select_(c_),
      aoa_(c_),
      g_meter_(c_, readout_),
      trend_(c_, readout_) {}

void AirInstruments::wire(Dispatcher& d) {
    register_editors(d);
    register_renderers();
}

void AirInstruments::init() {
    init_altitude();
    init_speed_arc();
}

void AirInstruments::init_altitude() {
    select_.init();
    baro_.exit();
}

// Needed before the first airspeed draw, which reads the edge tables filled here.
void AirInstruments::init_speed_arc() {
    tape_.build_geometry();
}

// Altitude and vertical speed are two modes of one object, so select_ supplies a separate handler
// for each, while baro_ is its own handler.
void AirInstruments::register_editors(Dispatcher& d) {
    d.register_hook(HOOK_BARO_BEGIN, Hook::bind<&BaroMode::enter>(baro_));
    d.register_hook(HOOK_BARO_END, Hook::bind<&BaroMode::exit>(baro_));
    d.register_hook(HOOK_BARO_CHANGED, Hook::bind<&BaroMode::changed_for_sequence>(baro_));
    d.register_hook(HOOK_BARO_OFFERED, Hook::bind<&BaroMode::offered>(baro_));
    d.register_hook(HOOK_SET_ALT_BEGIN, Hook::bind<&AltitudeSelect::alt_enter>(select_));
    d.register_hook(HOOK_SET_ALT_END, Hook::bind<&AltitudeSelect::alt_exit>(select_));
    d.register_hook(HOOK_SET_ALT_CHANGED,
                    Hook::bind<&AltitudeSelect::alt_changed_for_sequence>(select_));
    d.register_hook(HOOK_SET_ALT_OFFERED, Hook::bind<&AltitudeSelect::alt_offered>(select_));
    d.register_hook(HOOK_SET_VS_BEGIN, Hook::bind<&AltitudeSelect::vs_enter>(select_));
    d.register_hook(HOOK_SET_VS_END, Hook::bind<&AltitudeSelect::vs_exit>(select_));
    d.register_hook(HOOK_SET_VS_CHANGED,
                    Hook::bind<&AltitudeSelect::vs_changed_for_sequence>(select_));
    d.register_hook(HOOK_SET_VS_OFFERED, Hook::bind<&AltitudeSelect::vs_offered>(select_));
    d.register_mode(MODE_SET_BARO, baro_);
    d.register_mode(MODE_SET_ALT, select_.alt_handler());
    d.register_mode(MODE_SET_VS, select_.vs_handler());
    d.register_page_handler(PAGE_ATTITUDE_KNOB, PageHandler::bind<&BaroMode::attitude_knob>(baro_));
}

void AirInstruments::register_renderers() {
    Fields& f = c_.fields;
    f.register_renderer(FIELD_IAS, FieldRenderer::bind<render_ias>(*this));
    f.register_renderer(FIELD_BARO_ALT, FieldRenderer::bind<render_baro_alt>(*this));
    f.register_renderer(FIELD_AOA, FieldRenderer::bind<render_aoa>(*this));
    f.register_renderer(FIELD_V_TREND, FieldRenderer::bind<render_v_trend>(*this));
    f.register_renderer(FIELD_G_LOAD_LEFT, FieldRenderer::bind<render_g_left>(*this));
    f.register_renderer(FIELD_G_LOAD_RIGHT, FieldRenderer::bind<render_g_right>(*this));
    f.register_renderer(FIELD_BARO, FieldRenderer::bind<render_baro>(*this));
    f.register_renderer(FIELD_SET_ALT, FieldRenderer::bind<render_selected_altitude>(*this));
}

void AirInstruments::baro_frame() {
    baro_.prompt();
}

void AirInstruments::alt_vs_frame() {
    select_.frame();
}

void AirInstruments::recall_std_label() {
    baro_.key_label(layers_.front());
}

// Belongs on a 500 ms timer and not in the frame path, or the flash rate would follow the frame
// rate.
void AirInstruments::alerter_500ms() {
    select_.tick_500ms();
}

}  // namespace orbis
