/*
 * Puts three separate objects behind the single SyncedSelections interface. Its only data members
 * are references, so it stores no selection of its own, and the bug editor, air instruments and
 * heading page must all outlive any call made through it.
 */
#pragma once

#include "nav/synced_selections.h"

namespace orbis {

class AirInstruments;
class BugEditor;
class HeadingPage;

// The state sync's view of the selections the bug editor, the attitude page and the heading
// page hold.
class HeldSelections : public SyncedSelections {
  public:
    // Does nothing but bind references, which lets Instrument::Parts build this object before the
    // three it refers to.
    HeldSelections(BugEditor& bug, AirInstruments& air, HeadingPage& heading)
        : bug_(bug), air_(air), heading_(heading) {}

    float heading_bug() const override;
    void set_heading_bug(float degrees) override;
    bool heading_bug_editing() const override;
    int selected_altitude() const override;
    void set_selected_altitude(int feet) override;
    bool selected_altitude_editing() const override;
    bool selected_altitude_reachable(int feet) const override;
    int selected_vs() const override;
    void set_selected_vs(int fpm) override;
    bool selected_vs_editing() const override;
    bool selected_vs_reachable(int fpm) const override;
    bool baro_editing() const override;
    bool baro_touched() const override;
    bool heading_adjusting() const override;

  private:
    BugEditor& bug_;
    AirInstruments& air_;
    HeadingPage& heading_;
};

}  // namespace orbis
