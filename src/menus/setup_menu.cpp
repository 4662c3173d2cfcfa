/*
 * Turns knob and button events into changes of one shared state, st_, and fills the prompt box and
 * key labels from it. A turn either moves the selection, with skip_rules passing over items by
 * unit type, or goes to the submenu, procedure or value part, by the kind of the item entered.
 * Drawing also changes state: menu_draw clamps the selection into the menu shown and leaves an
 * entered item that is not offered. Item -1 stands for the title. menu_close ends what was started
 * while the menu was open, such as the test tone.
 */
#include "menus/setup_menu.h"

#include <algorithm>

#include "alerts/alerts.h"
#include "common/text_format.h"
#include "gfx/fonts.h"
#include "hw/address_editor.h"
#include "hw/hardware.h"
#include "link/kestrel.h"
#include "link/link_messages.h"
#include "nav/autopilot.h"
#include "nav/config_qr.h"
#include "nav/demo_flight.h"
#include "nav/nav_source.h"
#include "nav/navigation.h"
#include "nav/state_sync.h"
#include "pages/attitude/air_instruments.h"
#include "pages/heading/heading_page.h"
#include "sensors/flight_data.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "ui/dispatcher.h"
#include "ui/events.h"
#include "ui/prompt_box.h"
#include "ui/unit_function.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr int kLabelSize = 10;
constexpr int kLeftKeyX = 60;
constexpr int kRightKeyX = 260;
constexpr int kKeyY = 225;
constexpr Pixel kSetupNextColour = 0xFF00FFFF;
constexpr int kSerial1Kestrel = 5;
constexpr int kTestTone = 5;
// The first item of the SETUP menu that the heading and course-deviation units skip, and the
// last; on a heading unit drawing the ARC style with the second display they keep two more.
constexpr int kSetupSkipFrom = 72;
constexpr int kSetupSkipFromArc = 74;
constexpr int kSetupSkipTo = 83;
constexpr int kSetupSkipLanding = 84;

// The INSTALL items the heading and course-deviation units pass over.
bool install_skipped(int n) {
    // Turning up from 5 passes 6..13 and lands on 14, and up from 15 passes 16..25 and lands on
    // 26, except that ITEM_OAT_TRIM stops the walk if it lies in one of these ranges.
    return ((n >= 6 && n <= 13) || (n >= 16 && n <= 25)) && n != ITEM_OAT_TRIM;
}

struct SpeedUnit {
    float factor;
    const char* name;
};

// The factors apply to a speed in knots, and a setting other than 1 or 2 counts as knots. For 100
// kts the trim message shows 115 mph (115.078 cut by the int cast) or 185 kph (185.2).
SpeedUnit ias_unit(int units) {
    if (units == 1) return {1.15078f, "mph"};
    if (units == 2) return {1.852f, "kph"};
    return {1.0f, "kts"};
}

}  // namespace

// The parts are handed st_, and procedures_ also items_, so the class must go on declaring these
// members in this order: members are built in declaration order, whatever the order written here.
SetupMenu::SetupMenu(const MenuContext& c)
    : c_(c), items_(c, st_), procedures_(c, st_, items_), submenus_(c, st_) {}

void SetupMenu::wire(Dispatcher& dispatch) {
    dispatch.register_mode(MODE_SETUP_MENU, *this);
}

bool SetupMenu::install() const {
    return c_.dispatch.menu_install() == 1;
}

// An entered item is left as well: the menu must not go on taking events while it is not shown.
void SetupMenu::menu_load() {
    st_.open = false;
    st_.item = -1;
    st_.moved = false;
    st_.entered = false;
    st_.sub_edit = false;
    st_.conflict = false;
    st_.sub_item = 0;
    items_.load();
    procedures_.load();
    // The expected earth-field strength goes back to 500 when the previous load found it
    // entered as a byte of 2 and the stored value is out of its range.
    Settings& s = c_.settings;
    const int field = s.calib_get(20);
    if (earth_field_flag_ == 2 && (field < 250 || field > 650)) s.calib_set(20, 500);
    // Updated only after the test above, which must see the byte from the load before. With the
    // byte at 2 and 700 stored, the first load just remembers the 2; the next one finds it, sees
    // 700 above 650 and writes 500.
    earth_field_flag_ = s.calib_get_byte(21);
}

void SetupMenu::menu_open() {
    st_.open = true;
    st_.entered = false;
    st_.moved = false;
    st_.reset_state = 0;
    st_.item = -1;
    st_.conflict = false;
    items_.reload(ITEM_UNIT_FUNCTION);
}

// The message lines of a procedure go with the menu rather than waiting for the time-out.
void SetupMenu::menu_close() {
    const bool was_open = st_.open;
    st_.open = false;
    st_.entered = false;
    st_.moved = false;
    st_.sub_edit = false;
    st_.conflict = false;
    procedures_.close();
    // Drawing starts the tone, and a closed menu returns from menu_draw before it could stop it,
    // so it has to be stopped here.
    if (tone_on_) {
        c_.hw.hw_sound(kTestTone, SOUND_STOP);
        tone_on_ = false;
    }
    if (was_open) c_.prompt.clear();
}

// ---- Events -------------------------------------------------------------------------------

int SetupMenu::menu_event(int e) {
    // An inactive menu hands the event back unchanged. An active one answers EV_NONE even for
    // events without a case below, so they are used up here.
    if (!menu_active()) return e;
    switch (e) {
        case EV_KNOB_CW:
            knob_turn(+1);
            break;
        case EV_KNOB_CCW:
            knob_turn(-1);
            break;
        case EV_KNOB_UP:
            knob_click();
            break;
        case EV_RIGHT_UP:
            if (st_.entered) procedures_.right(st_.item);
            break;
        case EV_RIGHT_HOLD:
            if (st_.entered) procedures_.right_hold(st_.item);
            break;
        default:
            break;
    }
    return EV_NONE;
}

void SetupMenu::knob_turn(int direction) {
    st_.moved = true;
    if (!st_.entered) {
        move(direction);
        return;
    }
    const int item = st_.item;
    switch (menu_item(item).kind) {
        case KIND_SUBMENU:
            submenus_.step(item, direction);
            return;
        case KIND_PROCEDURE:
            procedures_.step(item, direction);
            return;
        default:
            items_.step(item, direction);
            return;
    }
}

// From the title either direction goes to item 0 (the draw brings it into the menu shown).
void SetupMenu::move(int direction) {
    if (st_.item < 0) {
        st_.item = 0;
    } else {
        // The clamp spans both menus, 0 to kSetupLast; menu_draw later narrows it to the one
        // shown. It comes before the skip rules, which then start from a valid item.
        st_.item = std::clamp(st_.item + direction, 0, kSetupLast);
    }
    skip_rules(direction);
}

void SetupMenu::skip_rules(int direction) {
    int& n = st_.item;
    const int uf = c_.settings.unit_function();
    if (uf == UF_DG || uf == UF_CDI) {
        if (install()) {
            // The direction must be +1 or -1: with 0 this loop would not end on a skipped item.
            while (install_skipped(n))
                n += direction;
            if (uf == UF_CDI && direction > 0) {
                // On this unit the INSTALL menu starts later: a turn up from the title, which
                // selects item 0, walks on to kCdiInstallFirst, and a turn down stops there.
                while (n < kCdiInstallFirst)
                    ++n;
            }
            if (uf == UF_CDI && direction < 0 && n < kCdiInstallFirst) n = kCdiInstallFirst;
        } else {
            const bool arc = c_.settings.settings_get(CFG_SERIAL_1) == kSerial1Kestrel &&
                             uf == UF_DG && c_.heading.style() == HEADING_STYLE_ARC;
            const int from = arc ? kSetupSkipFromArc : kSetupSkipFrom;
            // Jumps the whole block: going up from 71, item 72 becomes 84, and going down from 84,
            // item 83 becomes 71. In the ARC case the block starts at 74, so going down from 84
            // gives 73.
            if (n >= from && n <= kSetupSkipTo) n = direction > 0 ? kSetupSkipLanding : from - 1;
        }
    }
    if (n == kUnusedItem) n += direction > 0 ? 1 : -1;
}

bool SetupMenu::enterable(int item) const {
    const ItemKind kind = menu_item(item).kind;
    return kind != KIND_INFO && kind != KIND_UNUSED && items_.offered(item);
}

void SetupMenu::knob_click() {
    const int item = st_.item;
    if (item < 0) return;
    // This test comes first so that a procedure holding the knob gets the click before any rule
    // below can leave the item.
    if (procedures_.holds_knob()) {
        procedures_.held_click(item);
        return;
    }
    if (st_.entered && item == ITEM_RESET_TETHER) return;
    // The click only flips sub_edit, so an entered submenu is not left this way; menu_close clears
    // the entered flag.
    if (st_.entered && menu_item(item).kind == KIND_SUBMENU) {
        st_.sub_edit = !st_.sub_edit;
        return;
    }
    if (st_.conflict) return;
    st_.moved = true;
    items_.reload_ports();
    st_.reset_state = 0;
    toggle_entered();
}

// An item that cannot be entered is not entered in the first place (the draw would leave it
// again, but a knob turn in between would already have stepped it).
void SetupMenu::toggle_entered() {
    const int item = st_.item;
    if (st_.entered) {
        st_.entered = false;
        procedures_.left(item);
    } else {
        if (!enterable(item)) return;
        st_.entered = true;
        items_.enter(item);
        procedures_.entered(item);
    }
    // Reached on entering and on leaving, but not after a refused entry, which has returned above.
    if (item == ITEM_G_RESET) c_.demo.reset_g_extremes();
}

// ---- Drawing ------------------------------------------------------------------------------

void SetupMenu::range(int& first, int& last) const {
    if (install()) {
        first = c_.settings.unit_function() == UF_CDI ? kCdiInstallFirst : kInstallFirst;
        last = kInstallLast;
    } else {
        first = kSetupFirst;
        last = kSetupLast;
    }
}

void SetupMenu::menu_draw() {
    if (!st_.open) return;
    // The box is filled anew on each draw, so nothing from the item shown before stays in it.
    c_.prompt.clear();
    if (st_.item < 0) {
        draw_title();
        return;
    }
    // The first turn from the title selects item 0; in the SETUP menu this clamp makes it 68.
    st_.item = install() ? std::clamp(st_.item, kInstallFirst, kInstallLast)
                         : std::clamp(st_.item, kSetupFirst, kSetupLast);
    draw_item();
}

void SetupMenu::draw_title() {
    const Pixel c = install() ? kMenuInstallColour : kMenuSetupColour;
    PromptBox& p = c_.prompt;
    p.set_title(install() ? "INSTALL" : "SETUP", 0, c);
    p.set_value("ROT TO SEL", 0, c);
    p.set_right_arrow(true);
}

void SetupMenu::draw_item() {
    const int item = st_.item;
    const ItemRow& row = menu_item(item);
    PromptBox& p = c_.prompt;
    if (item_is_info(item)) st_.entered = false;
    const bool offered = items_.offered(item);
    if (!offered) st_.entered = false;
    Pixel colour =
        st_.entered ? kMenuEnteredColour : (install() ? kMenuInstallColour : kMenuSetupColour);
    if (!offered) colour = kMenuGreyColour;
    p.set_title(row.label, 0, colour);
    items_.draw_fixups(item);
    if (item == ITEM_AUDIO_VOL) {
        // Sent on every draw of this item, not only on a change; tone_on_ tells menu_close whether
        // a tone is left to stop.
        c_.hw.hw_sound(kTestTone, st_.entered ? SOUND_START : SOUND_STOP);
        tone_on_ = st_.entered;
    }
    if (row.kind == KIND_SUBMENU) {
        submenus_.draw(item, st_.entered, offered, colour);
    } else if (row.kind == KIND_PROCEDURE) {
        procedures_.draw(item, st_.entered, colour);
    } else {
        draw_value_item(item, colour);
    }
    if (st_.entered) return;
    int first = 0;
    int last = 0;
    range(first, last);
    p.set_left_arrow(item != first);
    p.set_right_arrow(item != last);
}

void SetupMenu::draw_value_item(int item, Pixel colour) {
    PromptBox& p = c_.prompt;
    ItemDisplay d;
    items_.value(item, st_.entered, d);
    p.set_value(d.text, d.style, st_.conflict ? kMenuConflictColour : colour);
    if (!st_.entered) return;
    p.set_left_arrow(d.left);
    p.set_right_arrow(d.right);
    const Hardware& hw = c_.hw;
    char l1[40];
    char l2[40];
    if (item == ITEM_IAS_TRIM_HI) {
        const SpeedUnit u = ias_unit(c_.settings.settings_get(CFG_IAS_UNITS));
        text_format(l1, sizeof l1, "Measured IAS: %5d %s",
                    static_cast<int>(hw.hw_measured_ias() * u.factor), u.name);
        text_format(l2, sizeof l2, "Trimmed IAS: %5d %s", static_cast<int>(hw.hw_ias() * u.factor),
                    u.name);
        p.set_message(l1, l2, "", kMessageYellow);
    } else if (item == ITEM_ALT_TRIM_LO || item == ITEM_ALT_TRIM_HI) {
        text_format(l1, sizeof l1, "Measured Alt: %5d ft", hw.hw_measured_altitude());
        text_format(l2, sizeof l2, "BaroCorrAlt + Trim: %5d ft", hw.hw_altitude());
        p.set_message(l1, l2, "", kMessageYellow);
    } else if (item == ITEM_WIRELESS_GPS && items_.copy(item) == 1) {
        items_.wireless_gps_status();
    }
}

// ---- Soft keys ----------------------------------------------------------------------------

void SetupMenu::label(Pixel* layer, int x, int y, const char* text, Pixel colour, bool shadow,
                      bool bright) const {
    if (text == nullptr || text[0] == '\0') return;
    const Fonts& f = c_.fonts;
    const int font = f.font_for_size(kLabelSize);
    // The shadow is offset by one pixel in x and y and drawn first, so that the text lies over it.
    // With bright false only the shadow appears.
    if (shadow) f.font_draw_text_centred(layer, kW, kH, font, x + 1, y + 1, kMenuShadow, text);
    if (bright) f.font_draw_text_centred(layer, kW, kH, font, x, y, colour, text);
}

void SetupMenu::menu_soft_keys(Pixel* layer) const {
    if (!st_.open) return;
    left_key(layer);
    right_key(layer);
}

void SetupMenu::left_key(Pixel* layer) const {
    // NEXT stays until the first knob turn. The click that enters an item sets moved as well, so
    // an entered item gets CANCEL or DONE.
    if (!st_.entered && !st_.moved) {
        label(layer, kLeftKeyX, kKeyY, "NEXT", install() ? kMenuWhite : kSetupNextColour);
        return;
    }
    if (st_.item == ITEM_GYRO_CAL && procedures_.gyro_busy()) return;
    if (st_.entered && procedures_.left_cancel(st_.item)) {
        label(layer, kLeftKeyX, kKeyY, "CANCEL", kMenuWhite);
    } else if (st_.moved) {
        label(layer, kLeftKeyX, kKeyY, "DONE", kMenuWhite);
    }
}

void SetupMenu::right_key(Pixel* layer) const {
    if (!st_.entered) return;
    const MenuProcedures::RightKey k = procedures_.right_key(st_.item);
    label(layer, kRightKeyX, kKeyY, k.text, k.colour, k.shadow, k.bright);
}

// ---- Other pages and the state dump -------------------------------------------------------

void SetupMenu::item_step(int item, int direction) {
    items_.step(item, direction);
}

void SetupMenu::item_value_text(int item, char* out, int size) const {
    ItemDisplay d;
    items_.value(item, false, d);
    // The size is cast to an unsigned type, so it must be the real, positive size of out. The
    // value is asked for as not entered, whatever the menu's state.
    text_format(out, static_cast<std::size_t>(size), "%s", d.text);
}

int SetupMenu::procedure_step() const {
    // The title test comes first, so menu_item is not asked about item -1.
    if (st_.item < 0 || menu_item(st_.item).kind != KIND_PROCEDURE) return -1;
    return procedures_.procedure_step(st_.item);
}

}  // namespace orbis
