#include "core/instrument.h"

namespace orbis {

Instrument::Instrument(Hardware& hardware)
    : hw(hardware),
      fonts(settings),
      prompt(fonts, sprites),
      screens(fonts, prompt, settings, sprites, hw),
      compose(*this),
      cadence(*this),
      flight(demo, settings, hw, hw),
      air(hw, hw, flight),
      mag(settings, hw, hw),
      fp(flight),
      nav(air, flight, fp, nav_source, settings, hw, hw),
      nav_source(ap, fp, nav, prompt, settings),
      obs(ObsContext{settings, nav, input, nav_source, vloc, flight, dispatch, heading, ap, prompt,
                     fonts}),
      nav_views{nav, vloc, nav_source, obs},
      ap(bug, flight, fp, nav, nav_source, prompt, settings),
      sync(*this),
      demo(air, flight, link, settings, traffic, hw),
      config_qr(settings),
      alerts(flight, fonts, input, settings, sprites, hw),
      address_editor(settings, hw),
      input(dispatch, settings, hw),
      dispatch(*this),
      brightness(fonts, input, prompt),
      inactivity(prompt, dispatch),
      air_instruments(AirContext{settings, flight, hw, demo, alerts, fields, dispatch, input, sync,
                                 prompt, fonts, sprites},
                      layers),
      link(traffic),
      link_reader(flight, link, link_messages, nav, settings),
      link_messages(*this),
      nav_radio(vloc),
      kestrel(*this),
      fields(*this),
      xpdr(dispatch, fields, flight, fonts, prompt, sprites, hw),
      attitude(flight, fonts, settings, sprites),
      slip(dispatch, flight, settings, smooth, sprites),
      overlays(dispatch, fields, fonts, settings, slip, sprites, hw),
      ai_page(*this),
      transponder_frame(ai_page),
      bug(BugEditorContext{settings, sync, ap, fields, flight, nav_views, heading, dispatch, input,
                           prompt}),
      vdi(flight, heading, nav_views, settings, smooth, sprites),
      cdi_page(*this),
      cdi_bar(*this),
      heading(*this),
      traffic_page(TrafficPageContext{traffic, link, link_messages, hw, settings, flight, nav,
                                      nav_source, nav_views, fp, ap, bug, dispatch, prompt, smooth,
                                      fonts, sprites}),
      heading_frame(*this),
      traffic_frame(*this),
      cdi_frame(*this),
      frame_steps(*this),
      menu(MenuContext{hw,       settings,     prompt,          fonts,
                       dispatch, input,        inactivity,      mag,
                       flight,   demo,         air_instruments, fields,
                       heading,  nav,          nav_source,      fp,
                       ap,       sync,         config_qr,       address_editor,
                       kestrel,  link_messages}) {
    wire();
}

// Every member exists by now; nothing here depends on the order the members were built in.
void Instrument::wire() {
    hw.hw_attach_settings(settings);
    fonts.set_text_log(&text_log);
    compose.register_frame(FRAME_ATTITUDE, ai_page);
    compose.register_frame(FRAME_HEADING, heading_frame);
    compose.register_frame(FRAME_TRAFFIC, traffic_frame);
    compose.register_frame(FRAME_COURSE_DEVIATION, cdi_frame);
    compose.register_frame(FRAME_TRANSPONDER, transponder_frame);
    dispatch.register_mode(MODE_BRIGHTNESS, brightness);
    fields.wire();
    air_instruments.wire();
    attitude.wire();
    xpdr.wire();
    bug.wire(dispatch);
    heading.wire(dispatch);
    heading.register_renderers(fields);
    nav_source.wire(dispatch);
    obs.wire(dispatch);
    ap.wire(dispatch);
    traffic_page.wire(dispatch);
    sync.wire();
    link_messages.wire();
    menu.wire(dispatch);
    mag.on_setting_changed({&menu, [](void* m) { static_cast<SetupMenu*>(m)->menu_load(); }});
}

}  // namespace orbis
