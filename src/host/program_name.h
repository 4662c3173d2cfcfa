#pragma once

namespace orbis {

// The simulator's name as its window title shows it; the help, the version line, the desktop
// entry and the package name it the same way. (The link's message boxes keep their own title.)
inline constexpr const char* kProgramTitle = "Korvanta ORBIS Simulator";

}  // namespace orbis
