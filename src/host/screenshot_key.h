#pragma once

#include <functional>
#include <string>

namespace orbis {

class SimSession;

// The first of orbis-0001.png to orbis-9999.png that `taken` does not report; empty when all are.
std::string numbered_screenshot_name(const std::function<bool(const std::string&)>& taken);

// The screenshot key: the window picture, as --screenshot writes it, into the first free
// numbered file of the current directory. Returns false with a message on failure.
bool save_numbered_screenshot(SimSession& session, std::string& path, std::string& error);

}  // namespace orbis
