/*
 * Turns a message identifier into text: a switch expanded from the message table answers the
 * listed identifiers, and decimal strings built at compile time answer the rest, so the returned
 * pointers stay valid for the whole run.
 */
#include "link/gdl90_ids.h"

#include <array>

namespace orbis {
namespace {

struct NumberNames {
    std::array<std::array<char, 4>, 256> text{};
};

constexpr NumberNames make_number_names() {
    NumberNames n{};
    for (int i = 0; i < 256; ++i) {
        int k = 0;
        if (i >= 100) n.text[i][k++] = static_cast<char>('0' + i / 100);
        if (i >= 10) n.text[i][k++] = static_cast<char>('0' + i / 10 % 10);
        // The fourth character stays zero and ends the string: 105 fills '1', '0', '5'.
        n.text[i][k] = static_cast<char>('0' + i % 10);
    }
    return n;
}

constexpr NumberNames kNumberNames = make_number_names();

}  // namespace

const char* message_name(std::uint8_t id) {
    switch (id) {
#define ORBIS_GDL90_MESSAGE_CASE(value, name, text) \
    case value:                                     \
        return text;
        ORBIS_GDL90_MESSAGES(ORBIS_GDL90_MESSAGE_CASE)
#undef ORBIS_GDL90_MESSAGE_CASE
        default:
            return kNumberNames.text[id].data();
    }
}

}  // namespace orbis
