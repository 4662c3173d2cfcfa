#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/cadence.h"
#include "hw/sim_hardware.h"
#include "support/instrument_fixture.h"

namespace orbis::test {
namespace {

// One log of the cadence's rows and of the hardware calls made while they run.
struct Log : CadenceTrace {
    void routine(CadenceTable table, int row) override {
        entries.push_back((table == TABLE_START_UP ? "start " : "second ") + std::to_string(row));
    }
    void periodic(int period_ms) override {
        if (cadence != nullptr) work.push_back({period_ms, cadence->passes()});
    }
    std::vector<std::string> entries;
    const Cadence* cadence = nullptr;
    std::vector<std::pair<int, std::uint64_t>> work;  // period, passes run so far
};

class RecordingHardware : public SimHardware {
  public:
    explicit RecordingHardware(Log& log) : log_(log) {}
    void hw_xpdr_defaults() override {
        log_.entries.emplace_back("hw_xpdr_defaults");
        SimHardware::hw_xpdr_defaults();
    }
    void hw_xpdr_tick() override {
        log_.entries.emplace_back("hw_xpdr_tick");
        SimHardware::hw_xpdr_tick();
    }

  private:
    Log& log_;
};

std::vector<int> rows_of(const std::vector<std::string>& log, const std::string& table) {
    std::vector<int> rows;
    for (const std::string& e : log) {
        if (e.rfind(table + " ", 0) == 0) rows.push_back(std::stoi(e.substr(table.size() + 1)));
    }
    return rows;
}

// The rows in table order, except those the firmware lets run anywhere (after row 1).
void expect_in_order(const std::vector<int>& rows, std::initializer_list<int> anywhere) {
    ASSERT_FALSE(rows.empty());
    std::vector<int> ordered;
    for (int r : rows) {
        if (std::find(anywhere.begin(), anywhere.end(), r) == anywhere.end()) ordered.push_back(r);
    }
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end()));
    EXPECT_EQ(std::adjacent_find(ordered.begin(), ordered.end()), ordered.end());
}

// The entry right after the row's own entry, i.e. the first call the row made.
std::string first_call_of(const std::vector<std::string>& log, const std::string& row) {
    const auto it = std::find(log.begin(), log.end(), row);
    return it == log.end() || it + 1 == log.end() ? "" : *(it + 1);
}

TEST(CadenceOrder, StartUpAndOneSecondTablesRunInTheirOrder) {
    Log log;
    InstrumentOn<RecordingHardware> unit(log);
    auto& in = unit.in;
    CaptureSink sink;
    in->cadence.set_trace(&log);
    in->cadence.start_up(sink);
    for (int i = 0; i < Cadence::kTicksPerSecond; ++i)
        in->cadence.run_tick(sink);

    const std::vector<int> start = rows_of(log.entries, "start");
    expect_in_order(start, {27, 28});
    EXPECT_EQ(start.front(), 1);
    const std::vector<int> second = rows_of(log.entries, "second");
    expect_in_order(second, {12, 13});
    EXPECT_EQ(first_call_of(log.entries, "start 26"), "hw_xpdr_defaults");
    EXPECT_EQ(first_call_of(log.entries, "second 6"), "hw_xpdr_tick");
}

// The periodic work of a tick runs after its first pass, before the other nine; a tick whose
// clock is a multiple of 100 runs the 200 ms work first.
TEST(CadenceOrder, PeriodicWorkFollowsTheFirstPassOfItsTick) {
    Log log;
    InstrumentFixture f;
    log.cadence = &f.in->cadence;
    f.in->cadence.set_trace(&log);
    f.run_ticks(Cadence::kTicksPerSecond);
    // The start-up pass, then ten a tick: tick t (1-based) has run 1 + 10 (t - 1) + 1 passes.
    auto after_first_pass_of = [](int tick) { return std::uint64_t(1 + 10 * (tick - 1) + 1); };
    const std::vector<std::pair<int, std::uint64_t>> expected = {
        {200, after_first_pass_of(10)}, {200, after_first_pass_of(20)},
        {500, after_first_pass_of(25)}, {200, after_first_pass_of(30)},
        {200, after_first_pass_of(40)}, {200, after_first_pass_of(50)},
        {500, after_first_pass_of(50)},
    };
    EXPECT_EQ(log.work, expected);
}

}  // namespace
}  // namespace orbis::test
