#pragma once

#include <array>
#include <cstdint>
#include <iterator>

namespace orbis {

class FlightPlan;
class LinkMessages;
class NavRadio;
class NavSource;
class Navigation;
class Obs;
class VlocRecord;

// An ARINC 429 word as the KESTREL relays it: bits 0-7 the label (its octal digits read as an
// octal number, so label 114 is 0114 here), 8-9 SDI, 10-28 data, 29-30 SSM, 31 parity.
struct ArincWord {
    std::uint32_t raw = 0;

    int label() const { return static_cast<int>(raw & 0xFF); }
    int ssm() const { return static_cast<int>((raw >> 29) & 3); }
    bool normal() const { return ssm() == 3; }
    // Bits first..last (inclusive) as an unsigned number.
    std::uint32_t bits(int first, int last) const {
        return (raw >> first) & ((1u << (last - first + 1)) - 1);
    }
    bool bit(int n) const { return ((raw >> n) & 1) != 0; }
    // The two's-complement field of `width` bits ending at bit 28, times the resolution.
    double bnr(int width, double resolution) const;
};

// The relayed ARINC 429 words of the GPS navigator and the NAV radio, decoded into the
// navigation and VLOC records and, for the waypoint labels, into the flight plan.
class Arinc429 {
  public:
    // The waypoint words kept until the record is complete: labels 300, 303 to 307, 325, 330 to
    // 335 and 340.
    static constexpr int kStoredLabels[] = {0300, 0303, 0304, 0305, 0306, 0307, 0325,
                                            0330, 0331, 0332, 0333, 0334, 0335, 0340};
    static constexpr int kStoredCount = static_cast<int>(std::size(kStoredLabels));

    Arinc429(FlightPlan& fp, LinkMessages& link_messages, Navigation& nav, NavRadio& nav_radio,
             NavSource& nav_source, Obs& obs, VlocRecord& vloc)
        : fp_(fp),
          link_messages_(link_messages),
          nav_(nav),
          nav_radio_(nav_radio),
          nav_source_(nav_source),
          obs_(obs),
          vloc_(vloc) {}

    void init();
    void arinc_word(std::uint32_t raw);

    // Values the navigation record has no place for.
    float time_to_go() const { return time_to_go_; }
    bool time_to_go_valid() const { return time_to_go_valid_; }
    float destination_distance() const { return destination_distance_; }
    bool destination_distance_valid() const { return destination_distance_valid_; }
    std::uint32_t stored_word(int label) const;

    struct Rule {
        int label;
        bool flight_bag_too;  // used whatever the navigation source
        void (Arinc429::*decode)(ArincWord);
    };

  private:
    static const Rule kRules[];

    int stored_slot(int label) const;
    void store_waypoint_word(ArincWord w);
    void waypoint_complete(ArincWord w);
    bool waypoint_check(ArincWord w) const;
    void ident_chars(int label, char* out) const;

    void plan_length(ArincWord w);
    void active_leg(ArincWord w);
    void selected_course(ArincWord w);
    void desired_track(ArincWord w);
    void waypoint_bearing(ArincWord w);
    void cross_track(ArincWord w);
    void vertical_deviation(ArincWord w);
    void roll_steering(ArincWord w);
    void variation(ArincWord w);
    void localizer(ArincWord w);
    void glideslope(ArincWord w);
    void vor_bearing(ArincWord w);
    void distance_to_go(ArincWord w);
    void time_to_go(ArincWord w);
    void approach_status(ArincWord w);
    void discretes(ArincWord w);
    void latitude(ArincWord w);
    void longitude(ArincWord w);
    void ground_speed(ArincWord w);
    void ground_track(ArincWord w);
    void lateral_scale(ArincWord w);
    void vertical_scale(ArincWord w);
    void destination_distance(ArincWord w);

    FlightPlan& fp_;
    LinkMessages& link_messages_;
    Navigation& nav_;
    NavRadio& nav_radio_;
    NavSource& nav_source_;
    Obs& obs_;
    VlocRecord& vloc_;
    std::array<std::uint32_t, kStoredCount> words_{};
    float time_to_go_ = 0.0f;
    bool time_to_go_valid_ = false;
    float destination_distance_ = 0.0f;
    bool destination_distance_valid_ = false;
};

}  // namespace orbis
