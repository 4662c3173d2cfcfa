/*
 * Compares a rendered picture with a stored PNG and turns the outcome into a gtest result. All
 * overloads end in matches_golden_in, which either rewrites the reference and returns, or checks
 * in turn that the reference can be read, that the sizes agree and that the pixels are equal. Each
 * failure leaves the actual picture beside the reference, and a pixel mismatch adds a difference
 * picture, with the paths written given in the message.
 */
#include "support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "host/png_io.h"

namespace orbis::test {
namespace {

// Only the exact value "1" turns updating on; "0", "true" or an empty value still compares.
bool updating() {
    const char* v = std::getenv("UPDATE_GOLDENS");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

std::string hex(Pixel p) {
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << p;
    return s.str();
}

// Differing pixels in red, equal ones as a dim copy of the reference.
HostImage difference_picture(const HostImage& expected, const HostImage& actual) {
    // Both pictures are read with the same index, so the caller must have checked that their sizes
    // agree.
    HostImage diff(actual.width, actual.height);
    for (std::size_t i = 0; i < diff.px.size(); ++i) {
        if (expected.px[i] != actual.px[i]) {
            diff.px[i] = 0xFFFF0000u;
        } else {
            const Pixel e = expected.px[i];
            // A quarter of each channel is at most 63, so an equal pixel can never look like the
            // full red of a difference, even where the reference is red.
            diff.px[i] = argb(255, red_of(e) / 4, green_of(e) / 4, blue_of(e) / 4);
        }
    }
    return diff;
}

void write_beside(const std::string& base, const char* suffix, const HostImage& img,
                  std::ostringstream& msg) {
    std::string error;
    const std::string path = base + suffix;
    // A failed write only adds its error to the message, so the mismatch being reported is not
    // lost.
    if (png_write_file(path, img, PngChannels::kRgba, error)) {
        msg << "\n  wrote " << path;
    } else {
        msg << "\n  " << error;
    }
}

}  // namespace

std::string golden_dir() {
    return std::string(ORBIS_TEST_DATA_DIR) + "/goldens";
}

::testing::AssertionResult matches_golden(const std::string& name, const HostImage& actual) {
    return matches_golden_in(golden_dir(), name, actual);
}

::testing::AssertionResult matches_golden_in(const std::string& dir, const std::string& name,
                                             const HostImage& actual) {
    const std::string base = dir + "/" + name;
    const std::string reference = base + ".png";
    std::string error;
    if (updating()) {
        std::filesystem::create_directories(dir);
        if (!png_write_file(reference, actual, PngChannels::kRgba, error))
            return ::testing::AssertionFailure() << error;
        // Pictures left by an earlier failure no longer match the new reference. Removing a file
        // that does not exist is not an error here.
        std::filesystem::remove(base + ".actual.png");
        std::filesystem::remove(base + ".diff.png");
        return ::testing::AssertionSuccess() << "rewrote " << reference;
    }
    std::ostringstream msg;
    HostImage expected;
    if (!png_read_file(reference, expected, error)) {
        msg << "no usable reference " << reference << " (" << error
            << "); run with UPDATE_GOLDENS=1 to create it, then look at it";
        write_beside(base, ".actual.png", actual, msg);
        return ::testing::AssertionFailure() << msg.str();
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        msg << name << ": size " << actual.width << " x " << actual.height << ", reference "
            << expected.width << " x " << expected.height;
        write_beside(base, ".actual.png", actual, msg);
        return ::testing::AssertionFailure() << msg.str();
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < actual.px.size(); ++i) {
        if (expected.px[i] == actual.px[i]) continue;
        if (differing++ == 0) first = i;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    // Pixels are stored row by row: with a width of 6, index 7 is x = 1, y = 1.
    const int x = static_cast<int>(first % actual.width);
    const int y = static_cast<int>(first / actual.width);
    msg << name << ": " << differing << " pixel(s) differ; first at (" << x << ", " << y
        << "): expected " << hex(expected.px[first]) << ", actual " << hex(actual.px[first]);
    write_beside(base, ".actual.png", actual, msg);
    write_beside(base, ".diff.png", difference_picture(expected, actual), msg);
    return ::testing::AssertionFailure() << msg.str();
}

::testing::AssertionResult matches_golden(const std::string& name, const DisplaySurface& actual) {
    HostImage img(kDisplayWidth, kDisplayHeight);
    // The copy does not grow img.px, so the surface must hold no more pixels than the image made
    // above.
    std::copy(actual.px.begin(), actual.px.end(), img.px.begin());
    return matches_golden(name, img);
}

}  // namespace orbis::test
