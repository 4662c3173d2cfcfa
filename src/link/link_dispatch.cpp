/*
 * Turns one received frame into a change of the traffic store. The frame is checked, its first
 * byte selects a handler from a fixed table, and the handler decodes it and either updates the
 * ownship or files a target. A handler's false means nothing was stored and is counted as rejected
 * content. Each call raises exactly one counter, whichever way it ends.
 */
#include "link/link_dispatch.h"

#include "link/frame_check.h"

namespace orbis {
namespace {

using Handler = bool (*)(LinkDispatchContext&, const std::uint8_t*, std::size_t,
                         const OwnshipSources&);

bool decode_ownship(LinkDispatchContext& ctx, const std::uint8_t* msg, std::size_t n,
                    TrafficRecord& report) {
    return ctx.gdl90.decode_report(msg, n, report, ctx.adsb, ctx.traffic.statistics().mean);
}

bool ownship_report(LinkDispatchContext& ctx, const std::uint8_t* msg, std::size_t n,
                    const OwnshipSources& src) {
    TrafficRecord report;
    if (!decode_ownship(ctx, msg, n, report)) return false;
    ctx.traffic.ownship_replace(report, src);
    return true;
}

bool ownship_gps(LinkDispatchContext& ctx, const std::uint8_t* msg, std::size_t n,
                 const OwnshipSources& src) {
    TrafficRecord report;
    if (!decode_ownship(ctx, msg, n, report)) return false;
    ctx.traffic.ownship_merge(report, src);
    return true;
}

// A target is decoded into a record of the store's pool, so that a report that does not decode
// costs nothing and a known address is merged rather than listed twice.
bool traffic_report(LinkDispatchContext& ctx, const std::uint8_t* msg, std::size_t n,
                    const OwnshipSources&) {
    TrafficStore& store = ctx.traffic;
    PooledRecord* rec = store.traffic_take_record();
    // A pool with no record to give also ends up counted as rejected content.
    if (rec == nullptr) return false;
    if (!ctx.gdl90.decode_report(msg, n, *rec, ctx.adsb, store.statistics().mean)) {
        // From here the record must be released or handed to the store on each path, or the pool
        // would shrink.
        store.traffic_release_record(rec);
        return false;
    }
    // The lookup needs the decoded address, so it can't come before the decode.
    if (PooledRecord* existing = store.traffic_find(rec->address)) {
        store.traffic_update(existing, rec);  // returns rec to the pool
    } else {
        store.traffic_insert(rec);
    }
    return true;
}

struct Route {
    std::uint8_t id;
    Handler handle;
};

constexpr Route kRoutes[] = {
    {MSG_OWNSHIP_REP, ownship_report}, {MSG_TRAFFIC_REP, traffic_report},
    {MSG_1090_BASIC, traffic_report},  {MSG_1090_LONG, traffic_report},
    {MSG_EXT_GPS, ownship_gps},
};

Handler find_handler(std::uint8_t id) {
    for (const Route& r : kRoutes)
        if (r.id == id) return r.handle;
    return nullptr;
}

}  // namespace

bool link_dispatch_frame(LinkDispatchContext& ctx, const std::uint8_t* frame, std::size_t n,
                         bool verified, const OwnshipSources& src) {
    LinkCounters& c = ctx.counters;
    // Tested first, because both the frame check and the table lookup read the frame's bytes.
    if (n == 0 || frame == nullptr) {
        ++c.rejected_content;
        return false;
    }
    // The check precedes the lookup, so a damaged identifier counts as a check failure, not as an
    // unknown one.
    if (!verified && !frame_check_verify(frame, n)) {
        ++c.check_failures;
        return false;
    }
    const Handler handle = find_handler(frame[0]);
    if (handle == nullptr) {
        ++c.rejected_id;
        return false;
    }
    if (!handle(ctx, frame, n, src)) {
        ++c.rejected_content;
        return false;
    }
    ++c.accepted;
    return true;
}

}  // namespace orbis
