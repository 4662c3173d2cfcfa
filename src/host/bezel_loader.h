#pragma once

#include <string>
#include <thread>

#include "host/presenter.h"

namespace orbis {

// The CPUs this process may run on (its affinity), at least 1.
int usable_cpus();

// The bezel picture and the mask, each decoded on a thread of its own from construction on, so
// that the decoding overlaps the instrument's start-up and the opening of the window. Every way
// to the pictures (wait(), get()) joins the threads first: nothing reads them half decoded.
// With a single CPU to run on, threads would only take turns with the start-up they are meant
// to overlap and delay its first frame: the pictures are then decoded at the first wait() or
// get(), on the caller's thread.
class BezelLoader {
  public:
    using Load = bool (*)(HostImage& out, std::string& error);
    explicit BezelLoader(Load bezel = load_bezel_picture, Load mask = load_mask_picture,
                         int cpus = usable_cpus());
    ~BezelLoader();
    BezelLoader(const BezelLoader&) = delete;
    BezelLoader& operator=(const BezelLoader&) = delete;

    // Waits for both pictures; false, with the message load_bezel_assets gives, when one of
    // them could not be decoded.
    bool wait(std::string& error);
    // Waits for both pictures. After a failure they are black at their proper sizes.
    const BezelAssets& get();

  private:
    struct Part {
        HostImage* image = nullptr;
        std::string error;
        bool ok = false;
        std::thread thread;
    };
    void join();

    BezelAssets assets_;
    Part bezel_;
    Part mask_;
    Load later_[2] = {nullptr, nullptr};  // the loads left for the first wait, on one CPU
    bool joined_ = false;
};

}  // namespace orbis
