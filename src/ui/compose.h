#pragma once

#include <array>

#include "gfx/surface.h"
#include "ui/page_ids.h"

namespace orbis {

class Autopilot;
class Brightness;
class DemoFlight;
class Dispatcher;
class HwAttitude;
class HwPanel;
class HwUnit;
class Inactivity;
class InputDecoder;
class Magnetometer;
class PageFrame;
class PromptBox;
class Screens;
class Settings;
class Sprites;
class TextLog;
struct Layers;

// What the composition reads and drives.
struct ComposerContext {
    HwAttitude& attitude_hw;
    HwPanel& panel_hw;
    HwUnit& unit_hw;
    Layers& layers;
    const Sprites& sprites;
    TextLog& text_log;
    Settings& settings;
    Magnetometer& mag;
    InputDecoder& input;
    Dispatcher& dispatch;
    Screens& screens;
    PromptBox& prompt;
    Inactivity& inactivity;
    DemoFlight& demo;
    Brightness& brightness;
    Autopilot& ap;
};

// Frame composition: decides which renderers draw into the layers and flattens them into the
// display surface, one frame per ten frame passes.
class Composer {
  public:
    static constexpr int kStatusTabX = 229;
    static constexpr int kStatusTabY = 62;

    explicit Composer(const ComposerContext& c) : c_(c) {}

    // The frame the page table names by id; a page without one draws nothing.
    void register_frame(PageFrameId id, PageFrame& frame) { frames_[id] = &frame; }
    bool registered(PageFrameId id) const { return frames_[id] != nullptr; }

    // Fills all 320 x 240 pixels of the display surface.
    void compose_frame(Pixel* surface);

    int first_frames() const { return first_frames_; }
    // The one-second blink phase and the unit function cache are the dispatcher's.
    int blink_phase() const;
    int unit_function_cache() const;
    int style() const { return style_; }

    // The status tab image that applies now, or -1 for none.
    int status_tab() const;

    // L0 = L1 over L0, then L1 cleared.
    void flatten();
    // The display surface = L1 over L0.
    void output(Pixel* surface);
    // The bottom bar image composited onto L1 at its place.
    void bottom_bar();

  private:
    void check_output(const Pixel* surface);
    void draw_start_up_screen(Pixel* surface);
    bool draw_display_test();
    void draw_status_tab();
    void draw_page();
    // The page frame that draw_page runs, if any.
    PageFrame* page_frame();

    ComposerContext c_;
    std::array<PageFrame*, FRAME_COUNT> frames_{};
    int first_frames_ = 2;
    int style_ = 0;
};

}  // namespace orbis
