#include "pages/attitude/air_instruments.h"

#include "core/instrument.h"
#include "pages/attitude/air_fields.h"

namespace orbis {

AirInstruments::AirInstruments(Instrument& in)
    : in_(in),
      tape_(in),
      readout_(in.flight, in.fonts, in.sprites),
      baro_(in),
      select_(in),
      aoa_(in),
      g_meter_(in),
      trend_(in) {}

void AirInstruments::wire() {
    register_editors();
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

void AirInstruments::init_speed_arc() {
    tape_.build_geometry();
}

void AirInstruments::register_editors() {
    Dispatcher& d = in_.dispatch;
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
    air_register_renderer(in_, FIELD_IAS, render_ias);
    air_register_renderer(in_, FIELD_BARO_ALT, render_baro_alt);
    air_register_renderer(in_, FIELD_AOA, render_aoa);
    air_register_renderer(in_, FIELD_V_TREND, render_v_trend);
    air_register_renderer(in_, FIELD_G_LOAD_LEFT, render_g_left);
    air_register_renderer(in_, FIELD_G_LOAD_RIGHT, render_g_right);
}

void AirInstruments::baro_frame() {
    baro_.prompt();
}

void AirInstruments::alt_vs_frame() {
    select_.frame();
}

void AirInstruments::recall_std_label() {
    baro_.key_label(in_.layers.front());
}

void AirInstruments::alerter_500ms() {
    select_.tick_500ms();
}

}  // namespace orbis
