#pragma once

namespace orbis {

class FlightData;
class Smoothing;
struct NavViewSources;

// The TO/FROM indication that goes with a lateral deviation.
enum ToFrom : int { TO_FROM_NONE = 0, TO_FROM_TO = 1, TO_FROM_FROM = 2 };

// A deviation in units of full-scale deflection; present is false when the source has none.
struct CourseDeviation {
    bool present = false;
    float value = 0.0f;
    ToFrom to_from = TO_FROM_NONE;
};

// The VOR rule: the deviation of a VOR bearing from the course, 10 degrees full scale, TO when
// the bearing lies more than 91 degrees off the course, FROM within 90 degrees, and neither in
// between.
CourseDeviation vor_deviation(float course, float vor_bearing);

// The lateral deviation for the CDI page and the HSI by the navigation source: the GPS or
// flight-bag cross-track against its full scale (2 nm without one), the VLOC deviation, or the
// VOR rule against the smoothed course; the demo bank in demo flight. The scaled cross-track and
// the VLOC deviation go through the course deviation smoothing channel.
CourseDeviation nav_lateral_deviation(const FlightData& flight, const NavViewSources& nav_views,
                                      Smoothing& smooth);
// The vertical deviation: the GPS navigator's against its full scale, or the glideslope; the
// demo pitch in demo flight.
CourseDeviation nav_vertical_deviation(const FlightData& flight, const NavViewSources& nav_views);

}  // namespace orbis
