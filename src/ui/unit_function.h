#pragma once

namespace orbis {

// Unit functions (setting 12), one row each: X(value, name).
#define ORBIS_UNIT_FUNCTIONS(X) \
    X(0, UF_AI)                 \
    X(1, UF_DG)                 \
    X(2, UF_BLANK_2)            \
    X(3, UF_BLANK_3)            \
    X(4, UF_MFD)                \
    X(5, UF_CDI)

enum UnitFunction : int {
#define ORBIS_UF_ENUM(value, name) name = value,
    ORBIS_UNIT_FUNCTIONS(ORBIS_UF_ENUM)
#undef ORBIS_UF_ENUM
};

}  // namespace orbis
