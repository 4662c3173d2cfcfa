#pragma once

namespace orbis {

// What the dispatcher needs of a mode that can be open: whether it is, its event handler (the
// event passed on, 0 when used; called with 0 as well) and its end (ignored when not open).
class ModalHandler {
  public:
    virtual bool mode_active() const = 0;
    virtual int mode_event(int e) = 0;
    virtual void mode_end() = 0;

  protected:
    ~ModalHandler() = default;
};

}  // namespace orbis
