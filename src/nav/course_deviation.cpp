#include "nav/course_deviation.h"

#include "common/angles.h"
#include "nav/nav_source.h"
#include "nav/nav_view.h"
#include "nav/navigation.h"
#include "nav/obs.h"
#include "nav/vloc_record.h"
#include "sensors/flight_data.h"
#include "ui/smoothing.h"

namespace orbis {
namespace {

constexpr float kVorFullScale = 10.0f;
constexpr float kToBeyond = 91.0f;
constexpr float kFromWithin = 90.0f;
// Without a full scale the cross-track is shown against 2 nm.
constexpr float kDefaultScaleFactor = 0.5f;

CourseDeviation gps_lateral(const Navigation& nav, Smoothing& smooth) {
    if (!nav.nav_xtk_valid()) return {};
    if (!nav.nav_lateral_scale_valid())
        return {true, nav.nav_xtk() * kDefaultScaleFactor, TO_FROM_NONE};
    const float d = smooth.smooth_feed(SMOOTH_CDI_BAR, nav.nav_xtk() / nav.nav_lateral_scale());
    return {true, d, TO_FROM_NONE};
}

CourseDeviation vloc_lateral(const NavViewSources& nav_views, Smoothing& smooth) {
    const VlocRecord& vloc = nav_views.vloc;
    if (vloc.vloc_lateral_dev_valid())
        return {true, smooth.smooth_feed(SMOOTH_CDI_BAR, vloc.vloc_lateral_dev()), TO_FROM_NONE};
    if (vloc.vloc_vor_bearing_valid())
        return vor_deviation(nav_views.obs.obs_display(), vloc.vloc_vor_bearing());
    return {};
}

}  // namespace

CourseDeviation vor_deviation(float course, float vor_bearing) {
    const float d = angle_diff(course, vor_bearing);
    // Past 91 degrees the needle is measured from the reciprocal course: a bearing 175 degrees off
    // the course is 5 degrees off the reciprocal, half of full scale.
    if (d > kToBeyond)
        return {true, angle_diff(vor_bearing, course - 180.0f) / kVorFullScale, TO_FROM_TO};
    if (d < -kToBeyond)
        return {true, angle_diff(vor_bearing, course + 180.0f) / kVorFullScale, TO_FROM_TO};
    if (d > -kFromWithin && d < kFromWithin) return {true, d / kVorFullScale, TO_FROM_FROM};
    // Exactly 90 and 91 degrees also land here. The value is about 9 full scales and is not
    // clamped.
    return {true, d / kVorFullScale, TO_FROM_NONE};
}

CourseDeviation nav_lateral_deviation(const FlightData& flight, const NavViewSources& nav_views,
                                      Smoothing& smooth) {
    if (flight.demo_active()) return {true, flight.demo_lateral_deviation(), TO_FROM_NONE};
    if (nav_views.nav_source.nav_source() == NAV_SOURCE_VLOC)
        return vloc_lateral(nav_views, smooth);
    return gps_lateral(nav_views.nav, smooth);
}

CourseDeviation nav_vertical_deviation(const FlightData& flight, const NavViewSources& nav_views) {
    if (flight.demo_active()) return {true, flight.demo_vertical_deviation(), TO_FROM_NONE};
    const Navigation& nav = nav_views.nav;
    const VlocRecord& vloc = nav_views.vloc;
    switch (nav_views.nav_source.nav_source()) {
        case NAV_SOURCE_GPS:
            if (!nav.nav_vdev_valid() || !nav.nav_vertical_scale_valid()) return {};
            return {true, nav.nav_vdev() / nav.nav_vertical_scale(), TO_FROM_NONE};
        case NAV_SOURCE_VLOC:
            if (!vloc.vloc_gs_dev_valid()) return {};
            return {true, vloc.vloc_gs_dev(), TO_FROM_NONE};
        default:
            return {};
    }
}

}  // namespace orbis
