/*
 * Decodes the two bezel pictures, in the background where that pays. The constructor starts a
 * thread for each picture, or on a single CPU only stores the two load functions; the browser
 * build decodes at once in the constructor. wait(), get() and the destructor go through join(),
 * which finishes the work once and then puts blank pictures in place of failed ones.
 */
#include "host/bezel_loader.h"

#include <sched.h>

#include <algorithm>
#include <functional>
#include <system_error>

namespace orbis {
namespace {

// Each part writes only its own picture and result; the owner reads them after the join.
void decode(BezelLoader::Load load, HostImage& image, std::string& error, bool& ok) {
    ok = load(image, error);
}

}  // namespace

int usable_cpus() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency() may return 0 when the number is unknown; that counts as one CPU.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

BezelLoader::BezelLoader(Load bezel, Load mask, int cpus) {
    bezel_.image = &assets_.bezel;
    mask_.image = &assets_.mask;
#ifndef __EMSCRIPTEN__
    if (cpus <= 1) {
        later_[0] = bezel;
        later_[1] = mask;
        return;
    }
#else
    (void)cpus;
#endif
    const auto start = [](Part& part, Load load) {
#ifdef __EMSCRIPTEN__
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

BezelLoader::~BezelLoader() {
    // The threads write into this object's members, and destroying a std::thread that is still
    // joinable ends the program.
    join();
}

void BezelLoader::join() {
    if (joined_) return;
    // A load is stored here only by the single-CPU path, so this decoding and the joins below
    // exclude each other.
    if (later_[0] != nullptr) {
        decode(later_[0], *bezel_.image, bezel_.error, bezel_.ok);
        decode(later_[1], *mask_.image, mask_.error, mask_.ok);
    }
    for (Part* part : {&bezel_, &mask_})
        if (part->thread.joinable()) part->thread.join();
    joined_ = true;
    // Whatever a failed load left behind is dropped, so get() hands out a picture of the expected
    // size even if wait() was never called.
    if (!bezel_.ok) assets_.bezel = HostImage(kWindowWidth, kWindowHeight);
    if (!mask_.ok) assets_.mask = HostImage(kDisplayWidth, kDisplayHeight);
}

bool BezelLoader::wait(std::string& error) {
    join();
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
