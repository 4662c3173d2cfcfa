/*
 * Builds the complete object graph of the instrument and connects it. The constructor first
 * allocates Parts, whose members are constructed in declaration order and receive references to
 * one another, some of them to members that do not exist yet. It then binds the public references
 * to those members and finally calls wire(), where subsystems may call each other because
 * everything has been built. Destruction runs the other way: the members of Parts go in reverse
 * order, from menu back to settings.
 */
#include "core/instrument.h"

#include "alerts/alerts.h"
#include "core/cadence.h"
#include "core/held_selections.h"
#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/sprites.h"
#include "gfx/text_log.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/framing.h"
#include "link/gdl90.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "link/link_reader.h"
#include "link/nav_radio.h"
#include "menus/setup_menu.h"
#include "nav/autopilot.h"
#include "nav/cdi_bar.h"
#include "nav/cdi_frame.h"
#include "nav/cdi_page.h"
#include "nav/config_qr.h"
#include "nav/demo_flight.h"
#include "nav/flight_plan.h"
#include "nav/nav_source.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/state_sync.h"
#include "nav/vloc_record.h"
#include "pages/attitude/ai_page.h"
#include "pages/attitude/air_instruments.h"
#include "pages/attitude/attitude_display.h"
#include "pages/attitude/page_overlays.h"
#include "pages/attitude/slip_indicator.h"
#include "pages/fields/fields.h"
#include "pages/heading/heading_frame.h"
#include "pages/heading/heading_page.h"
#include "pages/traffic/traffic_frame.h"
#include "pages/traffic/traffic_page.h"
#include "screens/screens.h"
#include "sensors/air_data.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "traffic/adsb.h"
#include "traffic/traffic_store.h"
#include "ui/brightness.h"
#include "ui/bug_editor.h"
#include "ui/compose.h"
#include "ui/dispatch_stages.h"
#include "ui/inactivity.h"
#include "ui/input_decoder.h"
#include "ui/page_frames.h"
#include "ui/prompt_box.h"
#include "ui/smoothing.h"
#include "ui/vdi.h"
#include "xpdr/transponder.h"

namespace orbis {

// Every subsystem by value, built in this order; the instrument's references are bound to them
// once they all exist.
struct Instrument::Parts {
    // The second argument is the Instrument still under construction, so it may be stored here but
    // its members may not be read.
    Parts(Hardware& hw, Instrument& in);

    // Declared first, so it is complete before any constructor that takes it runs, and it is
    // destroyed after all of them.
    Settings settings;
    Layers layers;
    Sprites sprites;
    TextLog text_log;
    // Stays after text_log: wire() gives fonts a pointer to the log, and this order keeps the log
    // alive until fonts is gone.
    Fonts fonts;
    PromptBox prompt;
    Screens screens;
    // One instance serves the fields, the slip indicator, the vertical deviation, both CDI
    // displays, the heading page and the traffic page, so they share whatever state it holds.
    Smoothing smooth;
    Composer compose;
    // Instrument exposes this as a FrameSteps reference, so users of the public member see the
    // base type only.
    CommonFrameSteps frame_steps;
    // The one part that receives the whole Instrument instead of chosen collaborators.
    Cadence cadence;
    FlightData flight;
    AirData air;
    Magnetometer mag;
    FlightPlan fp;
    // Navigation and nav_source refer to each other, so no order could give both a finished
    // partner; this one is built with a reference to storage whose constructor has not yet run.
    Navigation nav;
    VlocRecord vloc;
    NavSource nav_source;
    Obs obs;
    // Built after the four objects it groups, and handed as a unit to the bug editor, the
    // deviation displays and the heading and traffic pages.
    NavViewSources nav_views;
    Autopilot ap;
    // Must precede sync, which takes it as a constructor argument. Instrument has no public
    // reference to it, so it is reached through sync alone.
    HeldSelections held_selections;  // what the state sync keeps in step above the navigation
    StateSync sync;
    DemoFlight demo;
    ConfigQr config_qr;
    Alerts alerts;
    AddressEditor address_editor;
    InputDecoder input;
    // Appears in Instrument as a Dispatcher reference. Several members declared above already hold
    // a reference to it, so their constructors must not call it.
    DispatchStages dispatch;
    Brightness brightness;
    Inactivity inactivity;
    AirInstruments air_instruments;
    AdsbDecoder adsb;
    TrafficStore traffic;
    LinkFraming link;
    // Forms a cycle with link_messages, each being given the other; neither may use its partner
    // before both constructors have finished.
    LinkReader link_reader;
    Gdl90Reader gdl90;
    LinkMessages link_messages;
    NavRadio nav_radio;
    Kestrel kestrel;
    Fields fields;
    Transponder xpdr;
    AttitudeDisplay attitude;
    SlipIndicator slip;
    PageOverlays overlays;
    // Takes a hook to the menu's drawing method as well as references. The menu is built last, so
    // the hook can run only after construction is complete.
    AiPage ai_page;
    TransponderPageFrame transponder_frame;
    BugEditor bug;
    VerticalDeviation vdi;
    CdiPage cdi_page;
    CdiBar cdi_bar;
    // Forms cycles with bug and vdi, both built earlier with a reference to this page.
    HeadingPage heading;
    TrafficPage traffic_page;
    HeadingFrame heading_frame;
    TrafficFrame traffic_frame;
    CourseDeviationFrame cdi_frame;
    // Built last and therefore destroyed first: anything that still holds a reference or callback
    // to it must not use it during tear-down.
    SetupMenu menu;
};

// Members run in declaration order whatever the order of this list, so keep the two alike. Members
// missing from the list, such as settings, layers and vloc, are default-constructed. A reference
// to a later member may be bound and stored, but calling through it in a constructor would touch
// an object that does not exist yet; such calls belong in wire(). The braces fill each context by
// position, and hw is repeated once for each slot it fills.
Instrument::Parts::Parts(Hardware& hw, Instrument& in)
    : fonts(settings),
      prompt(fonts, sprites),
      screens(fonts, prompt, settings, sprites, hw),
      compose(ComposerContext{hw, hw, hw, layers, sprites, text_log, settings, mag, input, dispatch,
                              screens, prompt, inactivity, demo, brightness, ap}),
      frame_steps(FrameStepsContext{hw, layers, compose, dispatch, prompt, alerts, overlays, fields,
                                    menu, bug, obs, ap, air_instruments, brightness, heading, xpdr,
                                    nav_source, flight, config_qr}),
      cadence(in),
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
      held_selections(bug, air_instruments, heading),
      sync(StateSyncContext{settings, nav, obs, ap, nav_source, held_selections, hw, hw, alerts}),
      demo(air, flight, link, settings, traffic, hw),
      config_qr(settings),
      alerts(flight, fonts, input, settings, sprites, hw),
      address_editor(settings, hw),
      input(dispatch, settings, hw),
      dispatch(DispatcherContext{hw, hw, hw, settings, input, inactivity, screens, alerts, flight,
                                 demo, fields, menu, mag, brightness, heading}),
      brightness(fonts, input, prompt),
      inactivity(prompt, dispatch),
      air_instruments(AirContext{settings, flight, hw, hw, demo, alerts, fields, dispatch, input,
                                 sync, prompt, fonts, sprites},
                      layers),
      link(traffic),
      link_reader(flight, link, link_messages, nav, settings),
      link_messages(LinkMessagesContext{settings, link, link_reader, gdl90, adsb, traffic, flight,
                                        hw, nav, nav_source, fp, sync, alerts, kestrel}),
      nav_radio(vloc),
      kestrel(KestrelContext{settings, link, link_messages, nav_radio, nav, nav_source, fp, obs,
                             vloc, ap, sync}),
      fields(FieldSources{settings, flight, air, hw, hw, nav, nav_source, vloc, fp, obs, ap, alerts,
                          sync, smooth, fonts, sprites},
             layers, vdi, prompt, dispatch),
      xpdr(dispatch, fields, flight, fonts, prompt, sprites, hw),
      attitude(flight, fonts, settings, sprites),
      slip(dispatch, flight, settings, smooth, sprites),
      overlays(dispatch, fields, fonts, settings, slip, sprites, hw),
      ai_page(AiPageContext{
          frame_steps, layers,          sprites, attitude, slip,
          overlays,    air_instruments, fields,  hw,       xpdr,
          vdi,         cdi_bar,         alerts,  prompt,   Hook::bind<&SetupMenu::menu_draw>(menu),
          bug,         brightness,      ap,      heading,  nav_source,
          obs}),
      transponder_frame(ai_page),
      bug(BugEditorContext{settings, sync, ap, fields, flight, nav_views, heading, dispatch, input,
                           prompt}),
      vdi(flight, heading, nav_views, settings, smooth, sprites),
      cdi_page(CdiContext{settings, flight, nav_views, smooth, fonts, sprites}, obs),
      cdi_bar(CdiContext{settings, flight, nav_views, smooth, fonts, sprites}, dispatch),
      heading(HeadingContext{settings, flight, air,    hw,     hw,    nav_views, nav,
                             fp,       obs,    ap,     bug,    vdi,   fields,    dispatch,
                             input,    sync,   prompt, smooth, fonts, sprites}),
      traffic_page(TrafficPageContext{traffic, link, link_messages, hw, settings, flight, nav,
                                      nav_source, nav_views, fp, ap, bug, dispatch, prompt, smooth,
                                      fonts, sprites}),
      heading_frame(
          HeadingFrameContext{frame_steps, heading, layers, cdi_bar, vdi, fields, prompt}),
      traffic_frame(TrafficFrameContext{frame_steps, traffic_page, fields, layers, prompt,
                                        brightness, bug, ap, heading, nav_source}),
      cdi_frame(
          CourseDeviationFrameContext{frame_steps, cdi_page, layers, brightness, fields, prompt}),
      menu(MenuContext{hw,       settings,     prompt,          fonts,
                       dispatch, input,        inactivity,      mag,
                       flight,   demo,         air_instruments, fields,
                       heading,  nav,          nav_source,      fp,
                       ap,       sync,         config_qr,       address_editor,
                       kestrel,  link_messages}) {}

// parts_ is the first member declared in the class, so the allocation is finished before the
// references below are bound to its contents. During that allocation *this has no bound
// references, which is why Parts may pass it on but not look inside. A new subsystem needs a
// member in Parts, a reference in the class and a binding here.
Instrument::Instrument(Hardware& hardware)
    : parts_(std::make_unique<Parts>(hardware, *this)),
      hw(hardware),
      settings(parts_->settings),
      layers(parts_->layers),
      sprites(parts_->sprites),
      text_log(parts_->text_log),
      fonts(parts_->fonts),
      prompt(parts_->prompt),
      screens(parts_->screens),
      smooth(parts_->smooth),
      compose(parts_->compose),
      frame_steps(parts_->frame_steps),
      cadence(parts_->cadence),
      flight(parts_->flight),
      air(parts_->air),
      mag(parts_->mag),
      fp(parts_->fp),
      nav(parts_->nav),
      vloc(parts_->vloc),
      nav_source(parts_->nav_source),
      obs(parts_->obs),
      nav_views(parts_->nav_views),
      ap(parts_->ap),
      sync(parts_->sync),
      demo(parts_->demo),
      config_qr(parts_->config_qr),
      alerts(parts_->alerts),
      address_editor(parts_->address_editor),
      input(parts_->input),
      dispatch(parts_->dispatch),
      brightness(parts_->brightness),
      inactivity(parts_->inactivity),
      air_instruments(parts_->air_instruments),
      adsb(parts_->adsb),
      traffic(parts_->traffic),
      link(parts_->link),
      link_reader(parts_->link_reader),
      gdl90(parts_->gdl90),
      link_messages(parts_->link_messages),
      nav_radio(parts_->nav_radio),
      kestrel(parts_->kestrel),
      fields(parts_->fields),
      xpdr(parts_->xpdr),
      attitude(parts_->attitude),
      slip(parts_->slip),
      overlays(parts_->overlays),
      ai_page(parts_->ai_page),
      transponder_frame(parts_->transponder_frame),
      bug(parts_->bug),
      vdi(parts_->vdi),
      cdi_page(parts_->cdi_page),
      cdi_bar(parts_->cdi_bar),
      heading(parts_->heading),
      traffic_page(parts_->traffic_page),
      heading_frame(parts_->heading_frame),
      traffic_frame(parts_->traffic_frame),
      cdi_frame(parts_->cdi_frame),
      menu(parts_->menu) {
    // Runs in the body because by then both the parts and the public references are usable.
    wire();
}

// Defined here and not in the header because unique_ptr needs the complete Parts type to delete
// it.
Instrument::~Instrument() = default;

// Every member exists by now; nothing here depends on the order the members were built in.
void Instrument::wire() {
    hw.hw_attach_settings(settings);
    fonts.set_text_log(&text_log);
    // The attitude page is its own frame, and the transponder frame is built around that same
    // page; heading, traffic and course deviation each use a separate frame object that refers to
    // the page.
    compose.register_frame(FRAME_ATTITUDE, ai_page);
    compose.register_frame(FRAME_HEADING, heading_frame);
    compose.register_frame(FRAME_TRAFFIC, traffic_frame);
    compose.register_frame(FRAME_COURSE_DEVIATION, cdi_frame);
    compose.register_frame(FRAME_TRANSPONDER, transponder_frame);
    // Brightness is registered directly from here, whereas the subsystems wired below are handed
    // the dispatcher and make their own connections.
    dispatch.register_mode(MODE_BRIGHTNESS, brightness);
    fields.wire(dispatch);
    air_instruments.wire(dispatch);
    attitude.wire();
    xpdr.wire(dispatch);
    bug.wire(dispatch);
    heading.wire(dispatch);
    // A second link besides the dispatcher: the heading page hands its renderers to fields.
    heading.register_renderers(fields);
    nav_source.wire(dispatch);
    obs.wire(dispatch);
    ap.wire(dispatch);
    traffic_page.wire(dispatch);
    sync.wire();
    link_messages.wire();
    menu.wire(dispatch);
    // The lambda captures nothing, so it can be passed as a plain function with the menu
    // travelling beside it as a void pointer. The cast must name exactly the type whose address is
    // stored, SetupMenu.
    mag.on_setting_changed({&menu, [](void* m) { static_cast<SetupMenu*>(m)->menu_load(); }});
}

}  // namespace orbis
