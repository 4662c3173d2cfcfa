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

}  // namespace orbis
