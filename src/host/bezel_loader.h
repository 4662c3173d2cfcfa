#pragma once

#include <string>
#include <thread>

#include "host/presenter.h"

namespace orbis {

// The bezel picture and the mask, each decoded on a thread of its own from construction on, so
// that the decoding overlaps the instrument's start-up and the opening of the window. Every way
// to the pictures (wait(), get()) joins the threads first: nothing reads them half decoded.
class BezelLoader {
  public:
    using Load = bool (*)(HostImage& out, std::string& error);
    explicit BezelLoader(Load bezel = load_bezel_picture, Load mask = load_mask_picture);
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
    bool joined_ = false;
};

}  // namespace orbis
