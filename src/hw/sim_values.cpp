/*
 * Sets simulated values by name through one constant table, which is built from the same X-macro
 * lists as SimValues and extended by a few hand-written names. sim_set_value checks the number,
 * finds the entry and calls its setter; sim_value_kind uses the same search, so both know exactly
 * the same names.
 */
#include "hw/sim_values.h"

#include <cstdint>

#include "hw/sim_hardware.h"

namespace orbis {
namespace {

constexpr SimValueKind kNumber = SimValueKind::kNumber;
constexpr SimValueKind kFlag = SimValueKind::kFlag;

struct Setter {
    std::string_view name;
    // A plain function pointer: the lambdas capture nothing, which lets the table be constexpr.
    void (*set)(SimHardware&, double);
    SimValueKind kind = kNumber;
};

#define ORBIS_SIM_SET_FLOAT(name, def) \
    {#name, [](SimHardware& s, double v) { s.values().name = static_cast<float>(v); }},
#define ORBIS_SIM_SET_BOOL(name, def) \
    {#name, [](SimHardware& s, double v) { s.values().name = v != 0.0; }, kFlag},
#define ORBIS_SIM_SET_INT(name, def) \
    {#name, [](SimHardware& s, double v) { s.values().name = static_cast<int>(v); }},

// The altitudes are the bases that the altimeter correction is added to.
constexpr Setter kSetters[] = {
    ORBIS_SIM_FLOATS(ORBIS_SIM_SET_FLOAT)  //
    ORBIS_SIM_BOOLS(ORBIS_SIM_SET_BOOL)    //
    ORBIS_SIM_INTS(ORBIS_SIM_SET_INT)      //
    {"heading", [](SimHardware& s, double v) { s.set_heading(static_cast<float>(v)); }},
    {"altitude", [](SimHardware& s, double v) { s.values().altitude_base = static_cast<int>(v); }},
    {"pressure_altitude",
     [](SimHardware& s, double v) { s.values().pressure_altitude_base = static_cast<int>(v); }},
    {"display_test",
     [](SimHardware& s, double v) {
         // Goes through a signed 64-bit integer because converting a negative double straight to
         // unsigned is undefined. So -1 gives 0xFFFFFFFF.
         s.values().display_test = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
     }},
    {"xpdr_pending", [](SimHardware& s, double v) { s.set_xpdr_pending(v != 0.0); }, kFlag},
};

#undef ORBIS_SIM_SET_FLOAT
#undef ORBIS_SIM_SET_BOOL
#undef ORBIS_SIM_SET_INT

const Setter* find_setter(std::string_view name) {
    for (const Setter& s : kSetters) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

}  // namespace

bool sim_set_value(SimHardware& sim, std::string_view name, double value) {
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(value >= -kSimValueLimit && value <= kSimValueLimit)) return false;
    const Setter* s = find_setter(name);
    if (s == nullptr || (s->kind == kFlag && value != 0.0 && value != 1.0)) return false;
    s->set(sim, value);
    return true;
}

SimValueKind sim_value_kind(std::string_view name) {
    const Setter* s = find_setter(name);
    return s == nullptr ? SimValueKind::kUnknown : s->kind;
}

}  // namespace orbis
