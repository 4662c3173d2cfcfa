#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/surface.h"
#include "host/host_image.h"

namespace orbis::test {

// Compares a picture, pixel for pixel in ARGB, with the reference tests/goldens/<name>.png.
// On a difference it reports the first differing pixel and the count, and writes
// <name>.actual.png and <name>.diff.png beside the reference. A missing reference fails.
// With UPDATE_GOLDENS=1 in the environment the reference is rewritten instead.
::testing::AssertionResult matches_golden(const std::string& name, const HostImage& actual);
::testing::AssertionResult matches_golden(const std::string& name, const DisplaySurface& actual);

// The directory of the references.
std::string golden_dir();

// The same against <dir>/<name>.png.
::testing::AssertionResult matches_golden_in(const std::string& dir, const std::string& name,
                                             const HostImage& actual);

}  // namespace orbis::test
