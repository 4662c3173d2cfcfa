#pragma once

#include <cstdint>

namespace orbis {

// What the menus use of the peers of the bridge link and the KESTREL channel: the bridge TETHER,
// the second display and the synchronisation partner. A small interface named after its owners'
// operations; until they provide it, a stand-in answers the way a unit that never heard from
// them would.

// A peer's identity as the information rows show it.
struct PeerIdentity {
    bool present = false;
    std::uint8_t version[3] = {0, 0, 0};
    const char* text = "";  // part number, may be empty
};

// The peers of the links: the bridge TETHER and the second display KESTREL.
class LinkPeersOps {
  public:
    virtual ~LinkPeersOps() = default;
    // TETHER (bridge link).
    virtual bool tether_position_available() const = 0;
    virtual bool tether_flight_plan_received() const = 0;
    virtual PeerIdentity tether_identity() const = 0;
    virtual void tether_reset() = 0;
    // KESTREL (second display channel). Rows 0..9 of its configuration editor.
    virtual bool kestrel_configured() const = 0;
    virtual bool kestrel_supplies_bridge() const = 0;
    // The port-3 device the second display reports (255: no configuration).
    virtual int kestrel_port3_device() const = 0;
    virtual int kestrel_config_row(int row) const = 0;
    virtual void kestrel_config_set_row(int row, int value) = 0;
    virtual void kestrel_config_query() = 0;
    virtual void kestrel_reset() = 0;
    virtual PeerIdentity kestrel_identity() const = 0;
    // The synchronisation partner supplies an outside air temperature.
    virtual bool partner_oat_valid() const = 0;
};

// The simulator's platform never delivers KESTREL packets, and the bridge's identity and
// freshness belong to the link's message layer.
class StandInLinkPeers : public LinkPeersOps {
  public:
    bool tether_position_available() const override { return false; }
    bool tether_flight_plan_received() const override { return false; }
    PeerIdentity tether_identity() const override { return {}; }
    void tether_reset() override {}
    bool kestrel_configured() const override { return false; }
    bool kestrel_supplies_bridge() const override { return false; }
    int kestrel_port3_device() const override { return 255; }
    int kestrel_config_row(int) const override { return 0; }
    void kestrel_config_set_row(int, int) override {}
    void kestrel_config_query() override {}
    void kestrel_reset() override {}
    PeerIdentity kestrel_identity() const override { return {}; }
    bool partner_oat_valid() const override { return false; }
};

}  // namespace orbis
