#pragma once

#include <array>

#include "gfx/layers.h"
#include "gfx/surface.h"
#include "ui/hook.h"
#include "ui/page_frame.h"

namespace orbis {

class AirInstruments;
class Alerts;
class AttitudeDisplay;
class Autopilot;
class Brightness;
class CdiBar;
class DeviationIndicator;
class Fields;
class FrameSteps;
class HeadingBug;
class HeadingPage;
class HwTransponder;
class NavSource;
class Obs;
class PageOverlays;
class PromptBox;
class SlipIndicator;
class Sprites;
class Transponder;

// What the attitude page draws from: the horizon, the data fields and the overlays, and the
// editors that may be open over it, whose prompts and labels it asks for in its order.
struct AiPageContext {
    FrameSteps& steps;  // the editors' soft-key labels and the configuration QR code
    Layers& layers;
    Sprites& sprites;
    AttitudeDisplay& attitude;
    SlipIndicator& slip;
    PageOverlays& overlays;
    AirInstruments& air_instruments;
    Fields& fields;
    HwTransponder& xpdr_hw;
    Transponder& xpdr;
    DeviationIndicator& vdi;
    CdiBar& cdi_bar;
    Alerts& alerts;
    PromptBox& prompt;
    // The setup menu's prompt, bound where the instrument is wired: the menus see this folder,
    // so this folder does not see them.
    Hook menu_draw;
    HeadingBug& bug;
    Brightness& brightness;
    Autopilot& ap;
    HeadingPage& heading;
    NavSource& nav_source;
    Obs& obs;
};

// One complete attitude page: the horizon, the data fields and every overlay in their order.
// Also the transponder page of each unit function, over the same horizon.
class AiPage : public PageFrame {
  public:
    static constexpr int kVignetteImage = 0;

    explicit AiPage(const AiPageContext& c) : c_(c) {}

    void ai_page_frame(int style, bool transponder_page);
    void page_frame(int style) override { ai_page_frame(style, false); }
    // The sky and ground come first and cover the back.
    bool paints_whole_back() const override { return true; }

  private:
    void flatten_with_frame_edges(int style, bool transponder_page);
    void vignette_over_colours(LayerBand& ring);
    void bottom_panel(bool transponder_page);
    void mode_prompts();
    void bottom_labels();

    AiPageContext c_;
    // The vignette over an empty front layer, kept for the decoded image it was made from.
    const Pixel* vignette_source_ = nullptr;
    std::array<Pixel, kDisplayPixels> vignette_over_empty_{};
    std::array<std::uint8_t, kDisplayHeight * kCoverBlocksPerRow> vignette_cover_{};
    // That over the sky and the ground colours of the style last drawn: most of the vignette
    // lies over one or the other.
    std::array<std::array<Pixel, kDisplayPixels>, 2> vignette_over_colour_{};
    Pixel vignette_colour_[2] = {0, 0};
    bool vignette_colours_made_ = false;
};

// The transponder page of every unit function: the attitude page over the same horizon, with
// the transponder's panel at the bottom.
class TransponderPageFrame : public PageFrame {
  public:
    explicit TransponderPageFrame(AiPage& page) : page_(page) {}
    void page_frame(int style) override { page_.ai_page_frame(style, true); }
    bool paints_whole_back() const override { return page_.paints_whole_back(); }

  private:
    AiPage& page_;
};

}  // namespace orbis
