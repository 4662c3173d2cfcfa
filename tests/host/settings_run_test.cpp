// orbis-sim --settings FILE as a user runs it: changes made through the menus and editors come
// back in the next run, a bad file stops the run and is left as it was, a second simulator is
// refused, and neither SIGKILL nor a full disk ever leaves a file that does not load.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/settings_file.h"
#include "host/settings_file_store.h"
#include "host/settings_keeper.h"
#include "sensors/magnetometer.h"
#include "settings/settings.h"
#include "support/instrument_fixture.h"
#include "support/sim_run.h"
#include "support/spawned_child.h"
#include "support/temp_dir.h"

namespace orbis::test {
namespace {

std::string slurp(const std::string& path) {
    const std::vector<unsigned char> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

// Actions at increasing ticks, five apart.
class ScriptWriter {
  public:
    void at(const std::string& action) {
        lines_ += std::to_string(tick_ += 5) + " " + action + "\n";
    }
    void click(const std::string& control) {
        at("press " + control);
        at("release " + control);
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i)
            at("cw");
    }
    void turns_back(int n) {
        for (int i = 0; i < n; ++i)
            at("ccw");
    }
    int end_tick() const { return tick_ + 10; }
    const std::string& text() const { return lines_; }

  private:
    std::string lines_ = "0 setting 6 0\n";  // demo off, so that the first click is not taken
    int tick_ = 0;
};

// From the attitude page: the altimeter setting up to 29.98, field "HDG" into slot 5, then
// in the INSTALL menu "ALT TRIM LO" to -1 and "UNIT FUNCTION" to "DG", the menu closed.
std::string installation_script(int& ticks) {
    ScriptWriter s;
    s.click("left");  // the splash
    s.at("cw");       // "SET BARO"
    s.at("cw 3");     // accelerated: 6 hundredths
    s.click("knob");
    s.click("left");  // the field editor, its frame on slot 4
    s.at("cw");
    s.click("knob");
    s.at("cw 2");  // "-NONE-" to "HDG"
    s.click("knob");
    s.click("left");  // saved; the SETUP menu
    s.click("left");  // the INSTALL menu
    s.turns(15);      // "UNIT FUNCTION" ... "ALT TRIM LO"
    s.click("knob");
    s.at("ccw");
    s.click("knob");
    s.turns_back(14);
    s.click("knob");
    s.at("cw");  // "DG"
    s.click("knob");
    s.click("left");
    ticks = s.end_tick();
    return s.text();
}

// Polls until `done` holds, for at most 30 s (a loaded machine starts a sanitized binary
// slowly); false when it never did.
template <typename Done>
bool wait_for(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

nlohmann::json state_of(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST(SettingsRun, AnInstallationIsThereInTheNextRun) {
    TempDir dir;
    const std::string file = dir.file("orbis.settings");
    int ticks = 0;
    write_text(dir.file("install.script"), installation_script(ticks));
    SimRun first = run_sim({"--headless", "--settings", file, "--script",
                            dir.file("install.script"), "--ticks", std::to_string(ticks)});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string kept = slurp(file);
    for (const char* line : {"\nCFG_UNIT_FUNCTION = 1\n", "\nCAL_ALT_TRIM_LO = -1\n",
                             "\nLAYOUT_ATTITUDE_PROFILE_0_SLOT_5 = 15\n",
                             "\nBARO_SETTING_INHG100 = 2998\n", "\nCFG_DEMO_MODE = 0\n"})
        EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;

    // The next run starts from them, and keeps them as they were.
    SimRun second = run_sim(
        {"--headless", "--settings", file, "--ticks", "60", "--state", dir.file("state.json")});
    ASSERT_EQ(second.status, 0) << second.err;
    const nlohmann::json state = state_of(dir.file("state.json"));
    EXPECT_EQ(state.at("unit_function"), 1);
    EXPECT_FLOAT_EQ(state.at("flight").at("baro_setting").get<float>(), 29.98f);
    EXPECT_EQ(slurp(file), kept);

    // Without the option the same run starts from the defaults and writes nothing.
    SimRun plain = run_sim({"--headless", "--ticks", "60", "--state", dir.file("plain.json")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(state_of(dir.file("plain.json")).at("unit_function"), 0);
    EXPECT_EQ(slurp(file), kept);

    SimRun print = run_sim({"--settings", file, "--print-settings"});
    ASSERT_EQ(print.status, 0) << print.err;
    EXPECT_NE(print.out.find("CFG_UNIT_FUNCTION"), std::string::npos);
    EXPECT_EQ(slurp(file), kept);

    // A reset starts from the defaults and writes them at once.
    SimRun reset = run_sim({"--headless", "--settings", file, "--reset-settings", "--ticks", "5",
                            "--state", dir.file("reset.json")});
    ASSERT_EQ(reset.status, 0) << reset.err;
    EXPECT_EQ(state_of(dir.file("reset.json")).at("unit_function"), 0);
    EXPECT_EQ(slurp(file), format_settings(default_configuration()));
}

// The words of the line of --print-settings that names `name`; empty when none does.
std::vector<std::string> printed_row(const std::string& out, const std::string& name) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
        if (row.size() > 2 && row[2] == name) return row;
    }
    return {};
}

TEST(SettingsRun, PrintSettingsShowsNumberNameValueDefaultAndRange) {
    TempDir dir;
    const std::string file = dir.file("s.txt");
    write_text(file, "orbis-settings 1\nCFG_UNIT_FUNCTION = 1\nCAL_ALT_TRIM_LO = -20\nend\n");
    SimRun r = run_sim({"--print-settings", "--settings", file});
    ASSERT_EQ(r.status, 0) << r.err;
    using Row = std::vector<std::string>;
    EXPECT_EQ(printed_row(r.out, "NAME"),
              (Row{"TABLE", "NUM", "NAME", "VALUE", "DEFAULT", "RANGE"}));
    EXPECT_EQ(printed_row(r.out, "CFG_UNIT_FUNCTION"),
              (Row{"setting", "12", "CFG_UNIT_FUNCTION", "1", "0", "0", "to", "5"}));
    EXPECT_EQ(printed_row(r.out, "CAL_ALT_TRIM_LO"),
              (Row{"calibration", "0", "CAL_ALT_TRIM_LO", "-20", "0", "-500", "to", "500"}));
    EXPECT_EQ(printed_row(r.out, "LAYOUT_ATTITUDE_PROFILE_0_SLOT_1").at(3), "16");
    EXPECT_EQ(
        printed_row(r.out, "BARO_SETTING_INHG100"),
        (Row{"altimeter", "-", "BARO_SETTING_INHG100", "2992", "2992", "2793", "to", "3100"}));

    SimRun alone = run_sim({"--print-settings"});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(printed_row(alone.out, "CFG_UNIT_FUNCTION").at(3), "0");
    EXPECT_EQ(std::count(alone.out.begin(), alone.out.end(), '\n'),
              static_cast<long>(settings_entries().size()) + 1);
}

TEST(SettingsRun, ABadFileStopsTheRunAndIsLeftByteForByte) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
        bool reset_replaces;
    };
    const Case cases[] = {
        {"corrupt", "orbis-settings 1\nCFG_UNIT_FUNCTION = 1\n\x01\x02garbage\nend\n",
         ":3: ", true},
        {"truncated", "orbis-settings 1\nCFG_UNIT_FUNCTION = 1\nCFG_IAS_UN", ":3: ", true},
        {"out of range", "orbis-settings 1\n\nCFG_IAS_UNITS = 3\nend\n",
         ":3: CFG_IAS_UNITS = 3 is out of range (0 to 2)", true},
        {"newer", "orbis-settings 7\nCFG_SOMETHING_NEW = 1\nend\n",
         ":1: the file is of format version 7", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.file("s.txt");
        write_text(file, c.text);
        SimRun r = run_sim({"--headless", "--settings", file, "--ticks", "5"});
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_NE(r.err.find(file + c.error), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(slurp(file), c.text) << c.what;
        SimRun print = run_sim({"--settings", file, "--print-settings"});
        EXPECT_EQ(print.status, 2) << c.what;
        EXPECT_EQ(slurp(file), c.text) << c.what;

        // A reset replaces a damaged file, never one a newer simulator wrote.
        SimRun reset =
            run_sim({"--headless", "--settings", file, "--reset-settings", "--ticks", "5"});
        EXPECT_EQ(reset.status, c.reset_replaces ? 0 : 2) << c.what << ": " << reset.err;
        EXPECT_EQ(slurp(file) == c.text, !c.reset_replaces) << c.what;
    }
}

TEST(SettingsRun, PlacesThatCannotHoldTheFileAreUsageErrors) {
    TempDir dir;
    for (const std::string& path : {dir.file("missing/s.txt"), dir.file("")}) {
        SimRun r = run_sim({"--headless", "--settings", path, "--ticks", "1"});
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_NE(r.err.find("--settings: "), std::string::npos) << r.err;
    }
}

TEST(SettingsRun, ASecondSimulatorOnTheSameFileIsRefused) {
    TempDir dir;
    const std::string file = dir.file("s.txt");
    {
        SettingsFileStore holder;
        std::string error;
        ASSERT_TRUE(holder.open(file, true, error)) << error;
        SimRun second = run_sim({"--headless", "--settings", file, "--ticks", "5"});
        EXPECT_EQ(second.status, 2);
        EXPECT_NE(second.err.find("is in use by another orbis-sim"), std::string::npos)
            << second.err;
        EXPECT_TRUE(dir.files() == std::vector<std::string>{"s.txt.lock"}) << "nothing written";
        EXPECT_EQ(run_sim({"--settings", file, "--print-settings"}).status, 0) << "only reads";
        EXPECT_EQ(run_sim({"--settings", file, "--print-settings", "--reset-settings"}).status, 2);
    }
    // Released with its holder; one killed with SIGKILL leaves no stale lock either.
    SimRun after = run_sim({"--headless", "--settings", file, "--ticks", "5"});
    EXPECT_EQ(after.status, 0) << after.err;
    // Its first tick's state shows that it runs, and so holds the lock.
    write_text(dir.file("started.script"), "1 state " + dir.file("started.json") + "\n");
    SpawnedChild killed({ORBIS_SIM_BINARY, "--headless", "--realtime", "--settings", file,
                         "--script", dir.file("started.script")});
    ASSERT_TRUE(killed.started());
    ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(dir.file("started.json")); }));
    EXPECT_EQ(run_sim({"--headless", "--settings", file, "--ticks", "5"}).status, 2);
    killed.signal(SIGKILL);
    killed.wait();
    SimRun last = run_sim({"--headless", "--settings", file, "--ticks", "5"});
    EXPECT_EQ(last.status, 0) << last.err;
}

// A settings file reached through a link: the link stays, the file it names is rewritten, and
// the lock sits beside that file, where a simulator given the file's own name looks for it.
TEST(SettingsRun, ALinkedFileIsRewrittenAndLockedWhereItIs) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    const std::string real = dir.file("real/s.txt");
    const std::string link = dir.file("s.txt");
    write_text(real, "orbis-settings 1\nCFG_UI_STYLE = 1\nend\n");
    std::filesystem::create_symlink(real, link);
    {
        SettingsFileStore holder;
        std::string error;
        ASSERT_TRUE(holder.open(link, true, error)) << error;
        EXPECT_TRUE(std::filesystem::exists(real + ".lock"));
        EXPECT_EQ(run_sim({"--headless", "--settings", real, "--ticks", "5"}).status, 2);
    }
    SimRun r = run_sim({"--headless", "--settings", link, "--reset-settings", "--ticks", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(slurp(real), format_settings(default_configuration()));
}

// Permissions do not stop root, so this only means something for other users.
TEST(SettingsRun, AReadOnlyFileIsReadAndNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
    const std::string file = dir.file("s.txt");
    const std::string old = "orbis-settings 1\nCFG_UI_STYLE = 1\nend\n";
    write_text(file, old);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    write_text(dir.file("change.script"),
               "0 setting 6 0\n5 press left\n6 release left\n"
               "10 cw\n11 cw 3\n12 press knob\n13 release knob\n");
    SimRun r = run_sim(
        {"--headless", "--settings", file, "--script", dir.file("change.script"), "--ticks", "30"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the file is not writable"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(file), old);
}

// The altimeter setting stepped and the mode closed, over and over: a write after every cycle.
std::string busy_writer_script() {
    std::string text = "0 setting 6 0\n5 press left\n6 release left\n";
    for (int i = 0, t = 10; i < 4000; ++i, t += 4) {
        text += std::to_string(t) + " cw\n";
        text += std::to_string(t + 1) + (i % 2 ? " cw 3\n" : " ccw 3\n");
        text += std::to_string(t + 2) + " press knob\n";
        text += std::to_string(t + 3) + " release knob\n";
    }
    return text;
}

TEST(SettingsRun, SigkillInALoopOfWritesAlwaysLeavesAFileThatLoads) {
    TempDir dir;
    const std::string file = dir.file("s.txt");
    write_text(dir.file("busy.script"), busy_writer_script());
    std::mt19937 rng(28);
    std::uniform_int_distribution<int> delay_us(0, 200000);
    int saw_changes = 0;
    for (int round = 0; round < 12; ++round) {
        const std::string before = slurp(file);
        SpawnedChild sim({ORBIS_SIM_BINARY, "--headless", "--settings", file, "--script",
                          dir.file("busy.script"), "--ticks", "16100"});
        ASSERT_TRUE(sim.started());
        // Once it writes, at any moment of its writes.
        ASSERT_TRUE(wait_for([&] { return slurp(file) != before; })) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        sim.signal(SIGKILL);
        EXPECT_EQ(sim.wait(), -1) << "the run ended before the kill";
        SettingsParse parse;
        EXPECT_TRUE(parse_settings(slurp(file), file, parse))
            << "round " << round << ": " << parse.error;
        if (parse.config.baro_inhg100 != default_configuration().baro_inhg100) ++saw_changes;
    }
    EXPECT_GT(saw_changes, 0) << "the writes did not happen before the kills";
}

TEST(SettingsRun, AFullDiskKeepsTheOldFileAndTheRunGoingAndSaysSoOnce) {
    TempDir dir;
    const std::string file = dir.file("s.txt");
    const std::string old = "orbis-settings 1\nend\n";
    write_text(file, old);
    write_text(dir.file("busy.script"), busy_writer_script());
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(out[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};  // shorter than any settings text with a value
        setrlimit(RLIMIT_FSIZE, &limit);
        SimRun r = run_sim({"--headless", "--settings", file, "--script", dir.file("busy.script"),
                            "--ticks", "400", "--stats"});
        const std::string report = std::to_string(r.status) + "\n" + r.out + r.err;
        (void)!write(out[1], report.data(), report.size());
        _exit(0);
    }
    close(out[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(report.rfind("1\n", 0), 0u) << "the settings could not be kept: " << report;
    EXPECT_NE(report.find("\"ticks\":400"), std::string::npos) << "the run went on: " << report;
    const std::size_t said = report.find("the settings were not saved");
    ASSERT_NE(said, std::string::npos) << report;
    EXPECT_EQ(report.find("the settings were not saved", said + 1), std::string::npos) << report;
    EXPECT_NE(report.find("File too large"), std::string::npos) << report;
    EXPECT_EQ(slurp(file), old);
    EXPECT_EQ(dir.files().size(), 3u) << "the file, its lock and the script: no temporary left";
}

TEST(SettingsRun, ARunEndingDuringACompassCalibrationKeepsThePilotsSpeedAssist) {
    BezelAssets assets;
    std::string error;
    ASSERT_TRUE(load_bezel_assets(assets, error)) << error;
    const std::string kept = "orbis-settings 1\nCFG_SPD_ASST = 1\nend\n";
    MemorySettingsStorage storage("settings", &kept);
    SettingsKeeper keeper(storage);
    ASSERT_TRUE(keeper.load(false, error)) << error;
    SimSession session(assets);
    keeper.attach(session);
    session.start();
    Instrument& in = session.instrument();
    in.mag.mag_cal_start();
    session.tick();
    ASSERT_EQ(in.settings.settings_get(CFG_SPD_ASST), 0) << "held by the calibration";
    in.settings.settings_set(CFG_UI_STYLE, UI_STYLE_EFIS);
    ASSERT_TRUE(keeper.finish([](const std::string&) {}));
    std::string text;
    ASSERT_TRUE(storage.take(text));
    EXPECT_NE(text.find("\nCFG_UI_STYLE = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCFG_SPD_ASST = 1\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace orbis::test
