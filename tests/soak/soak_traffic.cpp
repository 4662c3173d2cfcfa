/*
 * Generates the link traffic for a soak run, taking its random choices from the caller's Random,
 * so one added or moved draw changes everything sent after it. before_tick is the way in: a report
 * goes from field values to message bytes to an escaped frame, frames are joined into a datagram,
 * and send hands that to the transport. The counters rise as frames and datagrams are made, so
 * they tell what was sent and not what the receiver accepted.
 */
#include "soak/soak_traffic.h"

#include <array>

#include "link/frame_check.h"
#include "link/framing.h"
#include "link/gdl90.h"

namespace orbis::soak {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Traffic addresses run from 0xC00000 to 0xC0018F (kAddresses is 400), clear of the 0xABCDEF that
// before_tick gives the ownship.
constexpr std::uint32_t kFirstAddress = 0xC00000;
constexpr const char* kCallsigns[] = {"SOAK1", "N123AB", "", "ORBIS", "TEST77", "DLH4X"};

Bytes framed(const std::uint8_t* msg, std::size_t n) {
    std::array<std::uint8_t, kFrameBufferSize> frame{};
    const std::size_t length = encode_frame(msg, n, frame);
    return Bytes(frame.begin(), frame.begin() + static_cast<long>(length));
}

void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The cast drops what is left below 1e-7 degree, towards zero. 180 degrees becomes 1,800,000,000,
// which still fits a signed 32-bit value.
std::int32_t degrees_e7(double degrees) {
    return static_cast<std::int32_t>(degrees * 1e7);
}

Bytes report(std::uint8_t id, const ReportValues& v) {
    std::array<std::uint8_t, kReportLength> msg{};
    build_report(msg.data(), id, v);
    return Bytes(msg.begin(), msg.end());
}

}  // namespace

void RandomPeer::before_tick(Random& rng, std::uint64_t tick, LatLon own, LinkTransport& link) {
    // Fifty ticks count as one second: tick 100 passes 2 to the heartbeat, and tick 0 sends one
    // too.
    if (tick % 50 == 0) {
        std::array<std::uint8_t, kHeartbeatLength> hb{};
        build_heartbeat(hb.data(), static_cast<std::uint32_t>(tick / 50), 0, 0);
        ReportValues me;
        me.address = 0xABCDEF;
        me.latitude = degrees_e7(own.lat);
        me.longitude = degrees_e7(own.lon);
        me.altitude = 4500;
        me.ground_speed = 120;
        me.callsign = "OWN";
        const Bytes own_report = report(MSG_OWNSHIP_REP, me);
        Bytes d = framed(hb.data(), hb.size());
        append(d, framed(own_report.data(), own_report.size()));
        counts_.valid_frames += 2;
        send(link, d);
    }
    if (rng.chance_ppm(500000)) send(link, one_datagram(rng, own));
    if (rng.chance_ppm(2000)) {
        const std::int64_t n = rng.between(200, 1500);
        for (std::int64_t i = 0; i < n; ++i)
            send(link, one_datagram(rng, own));
        ++counts_.floods;
    }
}

// One to four traffic reports (70 in a hundred), a corrupted frame among valid ones (15),
// random bytes (10) or an oversized datagram of reports (5).
RandomPeer::Bytes RandomPeer::one_datagram(Random& rng, LatLon own) {
    const std::int64_t pick = rng.between(0, 99);
    Bytes d;
    if (pick < 70) {
        for (std::int64_t n = rng.between(1, 4); n > 0; --n)
            append(d, traffic_frame(rng, own));
    } else if (pick < 85) {
        append(d, traffic_frame(rng, own));
        append(d, corrupted_frame(rng, own));
        append(d, traffic_frame(rng, own));
    } else if (pick < 95) {
        d = random_bytes(rng, LinkTransport::kMaxDatagram);
        ++counts_.random_datagrams;
    } else {
        // Stops only when the size is more than 200 bytes past the limit, so the result is at
        // least 201 bytes too long.
        while (d.size() <= LinkTransport::kMaxDatagram + 200)
            append(d, traffic_frame(rng, own));
    }
    return d;
}

RandomPeer::Bytes RandomPeer::traffic_frame(Random& rng, LatLon own) {
    ReportValues v;
    v.address = kFirstAddress + static_cast<std::uint32_t>(rng.between(0, kAddresses - 1));
    v.latitude = degrees_e7(own.lat + static_cast<double>(rng.between(-5000, 5000)) * 1e-4);
    v.longitude = degrees_e7(own.lon + static_cast<double>(rng.between(-5000, 5000)) * 1e-4);
    v.altitude = static_cast<std::int32_t>(rng.between(-1000, 30000));
    v.ground_speed = static_cast<std::uint32_t>(rng.between(0, 600));
    v.vertical_rate = static_cast<std::int32_t>(rng.between(-3000, 3000));
    v.track = static_cast<float>(rng.between(0, 3599)) / 10.0f;
    v.callsign = kCallsigns[rng.between(0, std::size(kCallsigns) - 1)];
    const Bytes msg = report(MSG_TRAFFIC_REP, v);
    ++counts_.valid_frames;
    return framed(msg.data(), msg.size());
}

// A traffic report with one bit flipped between its flags, with a wrong check, or cut short
// before its closing flag.
RandomPeer::Bytes RandomPeer::corrupted_frame(Random& rng, LatLon own) {
    Bytes f = traffic_frame(rng, own);
    // traffic_frame has already counted this frame as valid, so that is taken back before it
    // counts as corrupted.
    --counts_.valid_frames;
    ++counts_.corrupted_frames;
    switch (rng.between(0, 2)) {
        case 0: {
            // The index runs from 1 to size - 2 and so spares both flags: bytes 1 to 30 of a
            // 32-byte frame.
            const std::size_t at = 1 + static_cast<std::size_t>(rng.between(0, f.size() - 3));
            f[at] ^= static_cast<std::uint8_t>(1u << rng.between(0, 7));
            return f;
        }
        case 1: {
            ReportValues v;
            v.address = kFirstAddress + static_cast<std::uint32_t>(rng.between(0, kAddresses - 1));
            Bytes msg = report(MSG_TRAFFIC_REP, v);
            // The last byte is part of the check, and XOR with a nonzero value always changes it.
            // Doing this before framing lets encode_frame escape the new value where needed, so
            // the framing itself stays correct.
            msg.back() ^= 0x5A;
            return framed(msg.data(), msg.size());
        }
        default:
            // Keeps at least the opening flag and drops at least the closing one.
            f.resize(static_cast<std::size_t>(rng.between(1, f.size() - 1)));
            return f;
    }
}

// Random bytes with frame flags and escapes more common than chance would have them.
RandomPeer::Bytes RandomPeer::random_bytes(Random& rng, std::size_t max) {
    Bytes d(static_cast<std::size_t>(rng.between(1, static_cast<std::int64_t>(max))));
    for (std::uint8_t& b : d) {
        const std::int64_t pick = rng.between(0, 15);
        b = pick == 0 ? kFrameFlag : pick == 1 ? kFrameEscape : rng.byte();
    }
    return d;
}

void RandomPeer::send(LinkTransport& link, const Bytes& datagram) {
    link.deliver_datagram(datagram);
    ++counts_.datagrams;
}

}  // namespace orbis::soak
