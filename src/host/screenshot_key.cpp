/*
 * Probes the numbered names in ascending order and has the session's window picture written under
 * the first free one.
 */
#include "host/screenshot_key.h"

#include <cstdio>
#include <filesystem>

#include "host/session.h"

namespace orbis {

std::string numbered_screenshot_name(const std::function<bool(const std::string&)>& taken) {
    for (int n = 1; n <= 9999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "orbis-%04d.png", n);
        if (!taken(name)) return name;
    }
    return {};
}

bool save_numbered_screenshot(SimSession& session, std::string& path, std::string& error) {
    path = numbered_screenshot_name([](const std::string& name) {
        std::error_code ec;
        // An error from exists counts as taken, so a file that cannot be examined is not chosen as
        // the target.
        return std::filesystem::exists(name, ec) || ec;
    });
    if (path.empty()) {
        error = "screenshot: orbis-0001.png to orbis-9999.png all exist";
        return false;
    }
    return write_window_picture(session, path, error);
}

}  // namespace orbis
