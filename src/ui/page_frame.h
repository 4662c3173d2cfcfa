#pragma once

namespace orbis {

// The frame of one unit function's pages: what it draws into the layers and in which order,
// between the composition's common start and its status tab and output.
class PageFrame {
  public:
    virtual ~PageFrame() = default;
    virtual void page_frame(int style) = 0;
    // True when page_frame writes every pixel of the back layer before reading any, so that the
    // composition need not clear it first.
    virtual bool paints_whole_back() const { return false; }
};

// The steps the page frames share around their own drawing: the overlays (the open mode
// refills the prompt box), the editors' soft-key labels, the configuration QR code, the two
// black rows under the heading page's bottom bar and the tail that ends each frame.
class FrameSteps {
  public:
    virtual void overlay_list() = 0;
    virtual void tail() = 0;
    virtual void black_bottom_rows() = 0;
    virtual void editor_labels() = 0;
    virtual void config_qr() = 0;
    // The composition's bottom bar, and its flattening of the layers.
    virtual void bottom_bar() = 0;
    virtual void flatten() = 0;

  protected:
    ~FrameSteps() = default;
};

}  // namespace orbis
