// The web host in headless Chromium: for the same scenario the page's display fingerprint and
// last-frame texts equal those of the native headless host. The page is built first with
// scripts/build-web.sh; the test is skipped where emcc or chromium is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "support/png_hash.h"
#include "support/temp_dir.h"

// Handed to posix_spawnp so that the server script runs with this process's environment, PATH
// included.
extern char** environ;

namespace orbis::test {
namespace {

// One run given to both hosts: the native one reads the script from a file, the page gets it in
// its query string. An empty script still goes to both.
struct Scenario {
    const char* name;
    int ticks;
    const char* script;
};

constexpr Scenario kScenarios[] = {
    {"splash", 50, ""},
    {"demo attitude page", 1500, ""},
    // Demo off: a knob click opens "SET BARO", three detents step the setting.
    {"SET BARO", 470, "0 setting 6 0\n450 press knob\n451 release knob\n452 cw 3\n"},
};

// Tries the PATH entries in order and returns the first candidate that may be executed, or an
// empty string. An unset PATH counts as an empty one, and empty entries are passed over, so
// "/a::/b" looks in /a and /b only.
std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        // The last entry has no colon after it: find gives npos, which min turns into the length,
        // and the next start then lies past the end and stops the loop.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

// Runs a shell command; its standard output, and its exit status in `status`.
std::string run_command(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        status = -1;
        return out;
    }
    char buf[4096];
    // Reads to the end of the output before pclose; closing the pipe earlier would lose the rest
    // and could end the command with SIGPIPE.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int s = pclose(p);
    // pclose returns a wait status, not an exit code. A command that exits with 3 gives 3; one
    // ended by a signal gives -1, as does a failed popen above.
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

// Keeps at most the last 3000 bytes, where a failing build or browser usually says why, so that a
// long log does not swamp the test's message. The leading dots mark a cut.
std::string tail_of(const std::string& path) {
    const auto bytes = read_bytes(path);
    const std::string text(bytes.begin(), bytes.end());
    return text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text;
}

// Escapes each byte outside the unreserved URL characters, so a script's space becomes %20 and its
// newline (0x0A) %0A. A single quote becomes %27, which matters because page_at puts the URL
// between single quotes in a shell command.
std::string url_encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not accept and which would give a wrong
        // index into kHex after the shift.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

// The text of the element <pre id="ID"> in the serialised page, entities decoded.
std::string pre_text(const std::string& dom, const std::string& id) {
    const std::string open = "<pre id=\"" + id + "\">";
    const std::size_t start = dom.find(open);
    // An absent element and an empty one both read as "", so an empty result alone does not show
    // that the page ran; the tests look at the body's state as well.
    if (start == std::string::npos) return "";
    const std::size_t from = start + open.size();
    const std::string raw = dom.substr(from, dom.find("</pre>", from) - from);
    std::string text;
    // Goes over the raw text once and never looks at its own output, so "&amp;lt;" becomes "&lt;"
    // and not "<". After an entity, i moves by its length less one because the loop adds the last
    // step: 3 and then 1 for "&lt;".
    for (std::size_t i = 0; i < raw.size(); ++i) {
        static constexpr std::pair<const char*, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
        bool decoded = false;
        for (const auto& [entity, c] : kEntities) {
            if (raw.compare(i, std::strlen(entity), entity) != 0) continue;
            text += c;
            i += std::strlen(entity) - 1;
            decoded = true;
            break;
        }
        if (!decoded) text += raw[i];
    }
    return text;
}

// The body's data-NAME attribute, "(none)" when it has none.
std::string body_data(const std::string& dom, const std::string& name) {
    const std::size_t body = dom.find("<body");
    if (body == std::string::npos) return "(none)";
    // Only the body's own opening tag is searched, so the same attribute on an element inside it
    // does not count.
    const std::string tag = dom.substr(body, dom.find('>', body) - body);
    // The space in front and the equals sign behind make the name match whole: "audio" does not
    // find data-audio-samples.
    const std::string key = " data-" + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return "(none)";
    const std::size_t from = at + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

std::string body_state(const std::string& dom) {
    return body_data(dom, "state");
}

// The page is built and served once for the whole suite. Suite setup cannot skip or fail each test
// itself, so it leaves the reason in skip_ or failure_, and SetUp reports it before every test.
// Tests reach the server through page_at, which needs address_ and chromium_ to be set.
class WebPage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (find_on_path("emcc").empty()) {
            skip_ =
                "emcc not found: the web page test needs Debian's emscripten "
                "(bash scripts/install-web-deps.sh)";
            return;
        }
        chromium_ = find_on_path("chromium");
        if (chromium_.empty()) {
            skip_ =
                "chromium not found: the web page test needs Debian's chromium "
                "(bash scripts/install-web-deps.sh)";
            return;
        }
        // The server starts only after a good build, so failure_ keeps the build's message and is
        // not overwritten by a later one.
        build_page();
        if (failure_.empty()) start_server();
    }

    static void TearDownTestSuite() {
        // The check matters: kill with -1 would signal every process this user may signal, and
        // with 0 the test's own process group. waitpid then reaps the script so that no zombie
        // remains.
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
    }

    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        ASSERT_EQ(failure_, "");
    }

    // The serialised page after the scenario ran in headless Chromium.
    static std::string page_after(const Scenario& s, const TempDir& dir) {
        return page_at(
            "index.html?ticks=" + std::to_string(s.ticks) + "&script=" + url_encode(s.script), dir);
    }

    // The serialised page at the path, after some seconds of the browser's virtual time.
    static std::string page_at(const std::string& path, const TempDir& dir,
                               const std::string& flags = "") {
        // Callers pass paths without a leading slash, so the address the server prints has to end
        // with one.
        const std::string url = address_ + path;
        // The browser's state, local storage included, lives in the caller's directory. A test
        // that needs a fresh browser for a second load passes a second directory.
        const std::string profile = dir.file("profile");
        std::filesystem::create_directory(profile);
        std::string command = "timeout 120 " + chromium_ +
                              " --headless --disable-gpu --disable-quic --no-first-run"
                              " --disable-background-networking --disable-component-update"
                              " --disable-sync --user-data-dir=" +
                              profile;
        // Chromium refuses to start as root with its sandbox on, as happens in many containers.
        if (geteuid() == 0) command += " --no-sandbox";
        if (!flags.empty()) command += " " + flags;
        // The quotes keep the shell from acting on the "&" between the query's parameters.
        // Standard error goes to a log of its own, because run_command takes standard output as
        // the page.
        command +=
            " --virtual-time-budget=30000 --dump-dom '" + url + "' 2>" + dir.file("chromium.log");
        int status = 0;
        std::string dom = run_command(command, status);
        if (status != 0) dom += "\n(chromium exited with " + std::to_string(status) + ")";
        return dom;
    }

  private:
    static void build_page() {
        // The log lies beside the build directory, not in it: the shell opens it before the script
        // runs, when that directory may not exist yet.
        const std::string log = std::string(ORBIS_WEB_TEST_DIR) + "-build.log";
        const std::string command = "ORBIS_WEB_SKIP_INSTALL=1 bash " +
                                    std::string(ORBIS_SOURCE_DIR) + "/scripts/build-web.sh " +
                                    ORBIS_WEB_TEST_DIR + " " + std::to_string(ORBIS_WEB_JOBS) +
                                    " >" + log + " 2>&1";
        if (std::system(command.c_str()) != 0)
            failure_ = "scripts/build-web.sh failed:\n" + tail_of(log);
    }

    // scripts/serve-web.sh on a port of the system's choosing; its first line is the address.
    static void start_server() {
        int out[2];
        if (pipe(out) != 0) {
            failure_ = "no pipe for the server";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the pipe's write end becomes standard output, which is how the address
        // reaches the loop below.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = std::string(ORBIS_SOURCE_DIR) + "/scripts/serve-web.sh";
        std::string port = "0";
        std::string dir = ORBIS_WEB_TEST_DIR;
        std::string bash = "bash";
        char* argv[] = {bash.data(), const_cast<char*>(script.c_str()), port.data(), dir.data(),
                        nullptr};
        const int rc = posix_spawnp(&server_, "bash", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end before it reads. Otherwise a server that exits
        // without printing a line would never bring end of file, and the loop below would wait for
        // ever.
        close(out[1]);
        // After a failed spawn the pid is unspecified, and TearDownTestSuite must not signal
        // whatever process it names.
        if (rc != 0) server_ = -1;
        std::string line;
        char c = 0;
        // Waits for the server's first line or its exit. Reading one byte at a time stops exactly
        // at the newline.
        while (rc == 0 && read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        // On a wrong first line server_ keeps its pid, so a script that is still running is
        // stopped at teardown.
        if (line.rfind("http://127.0.0.1:", 0) != 0) {
            failure_ = "scripts/serve-web.sh did not print its address (got '" + line + "')";
            return;
        }
        address_ = line;
    }

    // Static because GoogleTest makes a new fixture object for every test, while these values are
    // set once for the suite.
    static inline std::string skip_;
    static inline std::string failure_;
    static inline std::string chromium_;
    static inline std::string address_;
    static inline pid_t server_ = -1;
};

TEST_F(WebPage, ScenariosGiveTheNativeHeadlessDisplayAndTexts) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        write_text(dir.file("script.txt"), s.script);
        const std::string native = std::string(ORBIS_SIM_BINARY) + " --headless --ticks " +
                                   std::to_string(s.ticks) + " --script " + dir.file("script.txt") +
                                   " --display " + dir.file("display.png") + " --texts " +
                                   dir.file("texts.jsonl");
        // Fatal, since the native run's files are the reference for everything compared below.
        ASSERT_EQ(std::system(native.c_str()), 0);
        const auto texts = read_bytes(dir.file("texts.jsonl"));

        const std::string dom = page_after(s, dir);
        // Checked before the comparisons: a page that stopped early would only show up there as
        // empty texts, whereas here its own error and the browser's log are printed.
        ASSERT_EQ(body_state(dom), "done") << "page error: " << pre_text(dom, "error")
                                           << "\nchromium: " << tail_of(dir.file("chromium.log"));
        EXPECT_EQ(pre_text(dom, "display-sha256"), png_pixels_sha256(dir.file("display.png")));
        EXPECT_EQ(pre_text(dom, "texts"), std::string(texts.begin(), texts.end()));
        EXPECT_EQ(pre_text(dom, "error"), "");
    }
}

// Without a scenario the page runs the live instrument.
TEST_F(WebPage, LivePageStarts) {
    TempDir dir;
    const std::string dom = page_at("index.html", dir);
    EXPECT_EQ(body_state(dom), "live") << "page error: " << pre_text(dom, "error");
    EXPECT_EQ(pre_text(dom, "error"), "");
}

// The live page's sound waits for the first click (the browser keeps its audio suspended until
// then); where the browser lets a page play without one, the ticks' samples are queued.
TEST_F(WebPage, LivePageSoundStartsWhenTheBrowserAllowsIt) {
    TempDir dir;
    const std::string waiting = page_at("index.html", dir);
    ASSERT_EQ(body_state(waiting), "live") << "page error: " << pre_text(waiting, "error");
    EXPECT_EQ(body_data(waiting, "audio"), "suspended");
    EXPECT_EQ(body_data(waiting, "audio-samples"), "(none)");
    TempDir allowed_dir;
    const std::string allowed =
        page_at("index.html", allowed_dir, "--autoplay-policy=no-user-gesture-required");
    ASSERT_EQ(body_state(allowed), "live") << "page error: " << pre_text(allowed, "error");
    EXPECT_EQ(body_data(allowed, "audio"), "running");
    const std::string samples = body_data(allowed, "audio-samples");
    // Guards the conversions below: std::stol throws on "(none)".
    ASSERT_NE(samples, "(none)");
    EXPECT_GE(std::stol(samples), 960);
    // Samples are queued in whole blocks of 960, so 1920 passes and 1000 does not.
    EXPECT_EQ(std::stol(samples) % 960, 0);
}

// Asked to keep its settings, the live page starts from the defaults when the local storage
// holds none yet.
TEST_F(WebPage, LivePageWithSettingsStarts) {
    TempDir dir;
    const std::string dom = page_at("index.html?settings=test", dir);
    EXPECT_EQ(body_state(dom), "live") << "page error: " << pre_text(dom, "error");
    EXPECT_EQ(pre_text(dom, "error"), "");
}

// A script the headless host refuses is refused by the page with the same message.
TEST_F(WebPage, BadScriptIsReportedOnThePage) {
    TempDir dir;
    const std::string dom = page_after({"bad", 10, "5 wiggle knob\n"}, dir);
    EXPECT_EQ(body_state(dom), "failed");
    EXPECT_EQ(pre_text(dom, "error"), "script:1: unknown action 'wiggle'");
    // A refused script must leave no fingerprint behind; pre_text gives "" whether the element is
    // empty or absent.
    EXPECT_EQ(pre_text(dom, "display-sha256"), "");
}

}  // namespace
}  // namespace orbis::test
