#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbis {

class VlocRecord;

// Where sentences other than the navigation radio's go: the platform's general NMEA consumer.
class NmeaConsumer {
  public:
    virtual ~NmeaConsumer() = default;
    virtual void nmea_sentence(const char* line, std::size_t length) = 0;
};

// Radio values the VLOC record does not keep, each valid for 4 s after it was stored:
// X(index, name).
#define ORBIS_RADIO_VALUES(X)   \
    X(0, RADIO_FLAG_A)          \
    X(1, RADIO_GS_PRESENT)      \
    X(2, RADIO_LATERAL_PRESENT) \
    X(3, RADIO_COURSE)          \
    X(4, RADIO_STATION)

enum RadioValue : int {
#define ORBIS_RADIO_ENUM(index, name) name = index,
    ORBIS_RADIO_VALUES(ORBIS_RADIO_ENUM)
#undef ORBIS_RADIO_ENUM
        RADIO_VALUE_COUNT
};

// The VHF navigation radio's "$PMRRV" / "$PGRMV" sentences (messages 21, 22, 23 and 25) into
// the VLOC record, and the radio's own flags, selected course and station identifier.
class NavRadio {
  public:
    static constexpr int kValidSeconds = 4;
    static constexpr std::size_t kWorkSize = 23;
    static constexpr std::size_t kStationSize = 5;

    explicit NavRadio(VlocRecord& vloc) : vloc_(vloc) {}

    void init();
    // No consumer (the default): other sentences are dropped.
    void attach_consumer(NmeaConsumer* consumer) { consumer_ = consumer; }

    // One text line; a line of another prefix goes to the NMEA consumer unchanged.
    void nav_radio_sentence(const char* line, std::size_t length);
    // Once a second, beside the VLOC record's countdowns.
    void radio_tick();

    // The radio's selected course, from message 22 or the ARINC selected-course word.
    void set_course(int degrees);
    void clear_course() { countdown_[RADIO_COURSE] = 0; }

    bool flag_a() const { return flags_[0] != 0; }
    bool gs_present() const { return flags_[1] != 0; }
    bool lateral_present() const { return flags_[2] != 0; }
    int course() const { return course_; }
    const char* station() const { return station_.data(); }
    bool valid(RadioValue v) const { return countdown_[v] > 0; }

  private:
    void parse();
    void message_21();
    void message_22();
    void message_23();
    void message_25();
    bool check_ok(std::size_t first, std::size_t last, std::size_t at) const;
    bool digits(std::size_t first, std::size_t count) const;
    int number(std::size_t first, std::size_t count) const;
    void store_flag(RadioValue v, bool on);
    void start(RadioValue v) { countdown_[v] = kValidSeconds; }

    VlocRecord& vloc_;
    NmeaConsumer* consumer_ = nullptr;
    std::array<char, kWorkSize + 1> work_{};
    std::array<std::uint8_t, 3> flags_{};
    int course_ = 0;
    std::array<char, kStationSize + 1> station_{};
    std::array<int, RADIO_VALUE_COUNT> countdown_{};
};

}  // namespace orbis
