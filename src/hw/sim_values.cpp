#include "hw/sim_values.h"

#include <cstdint>

#include "hw/sim_hardware.h"

namespace orbis {
namespace {

struct Setter {
    std::string_view name;
    void (*set)(SimHardware&, double);
};

#define ORBIS_SIM_SET_FLOAT(name, def) \
    {#name, [](SimHardware& s, double v) { s.values().name = static_cast<float>(v); }},
#define ORBIS_SIM_SET_BOOL(name, def) \
    {#name, [](SimHardware& s, double v) { s.values().name = v != 0.0; }},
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
         s.values().display_test = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
     }},
    {"xpdr_pending", [](SimHardware& s, double v) { s.set_xpdr_pending(v != 0.0); }},
};

#undef ORBIS_SIM_SET_FLOAT
#undef ORBIS_SIM_SET_BOOL
#undef ORBIS_SIM_SET_INT

}  // namespace

bool sim_set_value(SimHardware& sim, std::string_view name, double value) {
    if (!(value >= -kSimValueLimit && value <= kSimValueLimit)) return false;
    for (const Setter& s : kSetters) {
        if (s.name != name) continue;
        s.set(sim, value);
        return true;
    }
    return false;
}

bool sim_value_known(std::string_view name) {
    for (const Setter& s : kSetters) {
        if (s.name == name) return true;
    }
    return false;
}

}  // namespace orbis
