/*
 * Decodes two pictures side by side and lets callers at them only after join(). The constructor
 * starts both parts, join() waits once and replaces failed pictures, and wait() and get() build on
 * it.
 */
#include "host/bezel_loader.h"

#include <functional>
#include <system_error>

namespace orbis {
namespace {

// Each part writes only its own picture and result; the owner reads them after the join.
void decode(BezelLoader::Load load, HostImage& image, std::string& error, bool& ok) {
    ok = load(image, error);
}

}  // namespace

BezelLoader::BezelLoader(Load bezel, Load mask) {
    bezel_.image = &assets_.bezel;
    mask_.image = &assets_.mask;
    const auto start = [](Part& part, Load load) {
#ifdef __EMSCRIPTEN__
        // Runs the load in place, leaving part.thread unjoinable.
        decode(load, *part.image, part.error, part.ok);
#else
        try {
            part.thread = std::thread(decode, load, std::ref(*part.image), std::ref(part.error),
                                      std::ref(part.ok));
        } catch (const std::system_error&) {
            decode(load, *part.image, part.error, part.ok);  // no thread to be had: here, then
        }
#endif
    };
    start(bezel_, bezel);
    start(mask_, mask);
}

// The threads write into members, and destroying a joinable std::thread would end the program.
BezelLoader::~BezelLoader() {
    join();
}

void BezelLoader::join() {
    if (joined_) return;
    for (Part* part : {&bezel_, &mask_})
        if (part->thread.joinable()) part->thread.join();
    joined_ = true;
    // Runs after both joins, so no thread still writes; a partly decoded picture is replaced by
    // one filled with 0.
    if (!bezel_.ok) assets_.bezel = HostImage(kWindowWidth, kWindowHeight);
    if (!mask_.ok) assets_.mask = HostImage(kDisplayWidth, kDisplayHeight);
}

bool BezelLoader::wait(std::string& error) {
    join();
    // When both fail, the bezel's message is the one given.
    if (!bezel_.ok) {
        error = bezel_.error;
        return false;
    }
    if (!mask_.ok) {
        error = mask_.error;
        return false;
    }
    return true;
}

const BezelAssets& BezelLoader::get() {
    join();
    return assets_;
}

}  // namespace orbis
