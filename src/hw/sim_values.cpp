/*
 * Sets simulated values by their text names, for tests and scripts. The tables of the hardware
 * layer are expanded at compile time into one array that pairs each name, kind and start value
 * with a function that stores the value. Setting and asking for a kind both search that array, and
 * a copy of its descriptions serves as the public list.
 */
#include "hw/sim_values.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "hw/sim_hardware.h"

namespace orbis {
namespace {

constexpr SimValueKind kNumber = SimValueKind::kNumber;
constexpr SimValueKind kFlag = SimValueKind::kFlag;

struct Setter {
    SimValueInfo info;
    void (*set)(SimHardware&, double);
};

// A default SimValues, so the start values listed for the altitudes and display_test come from the
// struct itself.
constexpr SimValues kStart{};

// The lambdas capture nothing, which lets them convert to the plain function pointer in Setter and
// keeps the table constexpr.
#define ORBIS_SIM_SET_FLOAT(name, def)           \
    {{#name, kNumber, static_cast<double>(def)}, \
     [](SimHardware& s, double v) { s.values().name = static_cast<float>(v); }},
#define ORBIS_SIM_SET_BOOL(name, def)   \
    {{#name, kFlag, (def) ? 1.0 : 0.0}, \
     [](SimHardware& s, double v) { s.values().name = v != 0.0; }},
#define ORBIS_SIM_SET_INT(name, def)             \
    {{#name, kNumber, static_cast<double>(def)}, \
     [](SimHardware& s, double v) { s.values().name = static_cast<int>(v); }},

// The altitudes are the bases that the altimeter correction is added to.
constexpr Setter kSetters[] = {
    ORBIS_SIM_FLOATS(ORBIS_SIM_SET_FLOAT)  //
    ORBIS_SIM_BOOLS(ORBIS_SIM_SET_BOOL)    //
    ORBIS_SIM_INTS(ORBIS_SIM_SET_INT)      //
    {{"heading", kNumber, SimHardware::kStartHeading},
     [](SimHardware& s, double v) { s.set_heading(static_cast<float>(v)); }},
    {{"altitude", kNumber, static_cast<double>(kStart.altitude_base)},
     [](SimHardware& s, double v) { s.values().altitude_base = static_cast<int>(v); }},
    {{"pressure_altitude", kNumber, static_cast<double>(kStart.pressure_altitude_base)},
     [](SimHardware& s, double v) { s.values().pressure_altitude_base = static_cast<int>(v); }},
    {{"display_test", kNumber, static_cast<double>(kStart.display_test)},
     [](SimHardware& s, double v) {
         // Goes through a signed 64-bit integer because converting a negative double straight to
         // unsigned is undefined: -1 becomes 0xFFFFFFFF.
         s.values().display_test = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
     }},
    {{"xpdr_pending", kFlag, 0.0}, [](SimHardware& s, double v) { s.set_xpdr_pending(v != 0.0); }},
};

constexpr std::array<SimValueInfo, std::size(kSetters)> list_values() {
    std::array<SimValueInfo, std::size(kSetters)> list{};
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = kSetters[i].info;
    return list;
}

constexpr std::array<SimValueInfo, std::size(kSetters)> kValueList = list_values();

#undef ORBIS_SIM_SET_FLOAT
#undef ORBIS_SIM_SET_BOOL
#undef ORBIS_SIM_SET_INT

const Setter* find_setter(std::string_view name) {
    for (const Setter& s : kSetters) {
        if (s.info.name == name) return &s;
    }
    return nullptr;
}

}  // namespace

bool sim_set_value(SimHardware& sim, std::string_view name, double value) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(value >= -kSimValueLimit && value <= kSimValueLimit)) return false;
    const Setter* s = find_setter(name);
    // All checks come before the setter runs, so a refused call changes nothing.
    if (s == nullptr || (s->info.kind == kFlag && value != 0.0 && value != 1.0)) return false;
    s->set(sim, value);
    return true;
}

SimValueKind sim_value_kind(std::string_view name) {
    const Setter* s = find_setter(name);
    return s == nullptr ? SimValueKind::kUnknown : s->info.kind;
}

std::span<const SimValueInfo> sim_value_list() {
    return kValueList;
}

}  // namespace orbis
