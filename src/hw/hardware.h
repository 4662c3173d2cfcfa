#pragma once

#include "hw/hw_air_data.h"
#include "hw/hw_attitude.h"
#include "hw/hw_clock.h"
#include "hw/hw_magnetometer.h"
#include "hw/hw_panel.h"
#include "hw/hw_sensor_setup.h"
#include "hw/hw_transponder.h"
#include "hw/hw_transponder_config.h"
#include "hw/hw_unit.h"

namespace orbis {

class Settings;

// The firmware's view of the instrument hardware: every role together. The firmware calls the
// roles and nothing else that touches hardware; each subsystem is handed the roles it uses,
// and only the owner that builds them sees the whole. The desktop build answers from
// SimHardware. Every operation returns at once, never fails and never allocates (hw_alloc
// apart, used at start-up only). Values are floats unless an operation says otherwise.
class Hardware : public HwClock,
                 public HwPanel,
                 public HwAttitude,
                 public HwAirData,
                 public HwMagnetometer,
                 public HwSensorSetup,
                 public HwTransponder,
                 public HwTransponderConfig,
                 public HwUnit {
  public:
    virtual ~Hardware() = default;

    // Read access to the settings store for the answers that follow settings.
    virtual void hw_attach_settings(const Settings& settings) = 0;
};

}  // namespace orbis
