#include "pages/attitude/air_common.h"

#include "gfx/fonts.h"
#include "pages/attitude/air_context.h"
#include "settings/settings.h"
#include "ui/ui_status.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

// "SERIAL 2" values of the two autopilots that follow altitude and vertical-speed commands.
constexpr int kSerial2Aerocruze = 3;
constexpr int kSerial2ProPilot = 4;

}  // namespace

// (A second display that reports its autopilot counts as well, once the state synchronisation
// reports one.)
bool serial_autopilot_takes_altitude(const AirContext& c) {
    const int serial2 = c.settings.settings_get(CFG_SERIAL_2);
    return serial2 == kSerial2Aerocruze || serial2 == kSerial2ProPilot;
}

bool autopilot_takes_altitude(const AirContext& c) {
    return serial_autopilot_takes_altitude(c) && c.dispatch.unit_function_cache() != UF_CDI;
}

void text_centred_shadowed(const Fonts& fonts, Pixel* layer, int size, int x, int y, Pixel colour,
                           const char* text) {
    const int font = fonts.font_for_size(size);
    fonts.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, x + 1, y + 1,
                                 kTextShadow, text);
    fonts.font_draw_text_centred(layer, kDisplayWidth, kDisplayHeight, font, x, y, colour, text);
}

void text_right_shadowed(const Fonts& fonts, Pixel* layer, int size, int x, int y, Pixel colour,
                         const char* text, Pixel shadow) {
    const int font = fonts.font_for_size(size);
    fonts.font_draw_text_right(layer, kDisplayWidth, kDisplayHeight, font, x + 1, y + 1, shadow,
                               text);
    fonts.font_draw_text_right(layer, kDisplayWidth, kDisplayHeight, font, x, y, colour, text);
}

}  // namespace orbis
