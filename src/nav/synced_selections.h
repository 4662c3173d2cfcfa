#pragma once

namespace orbis {

// The pilot's selections the state sync keeps in step with the partner unit that are held above
// the navigation: the heading bug, the selected altitude and vertical speed, the altimeter
// setting and the heading adjustments. An open editor keeps a received value out.
class SyncedSelections {
  public:
    virtual float heading_bug() const = 0;
    virtual void set_heading_bug(float degrees) = 0;
    virtual bool heading_bug_editing() const = 0;

    // Feet, or the selection's "OFF".
    virtual int selected_altitude() const = 0;
    virtual void set_selected_altitude(int feet) = 0;
    virtual bool selected_altitude_editing() const = 0;
    // A selection the "SET ALT" knob can make: up to its highest altitude, or "OFF".
    virtual bool selected_altitude_reachable(int feet) const = 0;

    virtual int selected_vs() const = 0;
    virtual void set_selected_vs(int fpm) = 0;
    virtual bool selected_vs_editing() const = 0;
    virtual bool selected_vs_reachable(int fpm) const = 0;

    virtual bool baro_editing() const = 0;
    // The pilot has set the altimeter setting on this unit.
    virtual bool baro_touched() const = 0;

    // Either "DG ADJ" is open.
    virtual bool heading_adjusting() const = 0;

  protected:
    ~SyncedSelections() = default;
};

}  // namespace orbis
