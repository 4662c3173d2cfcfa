#pragma once

#include <cstdint>

namespace orbis {

// What the bridge link has received, for the user (orbis-sim --stats): X(field).
#define ORBIS_LINK_COUNTERS(X) \
    X(bytes)                   \
    X(frames)                  \
    X(check_failures)          \
    X(accepted)                \
    X(rejected_id)             \
    X(rejected_content)        \
    X(state_sync)              \
    X(own_state_sync)          \
    X(handled)                 \
    X(out_of_range)            \
    X(other_senders)           \
    X(datagrams_dropped)

// bytes: read from the transport; frames: completed by the assembler; check_failures: frames
// whose frame check failed; accepted: messages the dispatcher took; rejected_id: identifiers it
// does not handle; rejected_content: handled identifiers that carried nothing usable;
// state_sync: a partner unit's state-sync messages, handled but never accepted; own_state_sync:
// this unit's own state-sync messages heard back (a loopback, a broadcast address, a hub),
// dropped; handled: a partner unit's other messages (its identity block, status and
// identification), known and not used; out_of_range: values that a message carried for this
// unit to take but that lie outside what they are stored into, ignored; other_senders:
// datagrams the host transport dropped for coming from the wrong address; datagrams_dropped:
// datagrams beyond what one reader pass takes, read and discarded by the host transport.
struct LinkCounters {
#define ORBIS_LINK_COUNTER_FIELD(name) std::uint64_t name = 0;
    ORBIS_LINK_COUNTERS(ORBIS_LINK_COUNTER_FIELD)
#undef ORBIS_LINK_COUNTER_FIELD
};

}  // namespace orbis
