#pragma once

#include <cstdint>

namespace orbis {

// Air data from the pressure sensors, and the altimeter setting the sensor side holds.
class HwAirData {
  public:
    // Indicated airspeed, knots.
    virtual float hw_ias() const = 0;
    virtual bool hw_ias_valid() const = 0;  // the airspeed is usable
    // True airspeed for the TAS field and the reports, knots.
    virtual float hw_tas() const = 0;
    virtual bool hw_tas_valid() const = 0;  // the TAS is usable
    // True airspeed for GPS steering, knots.
    virtual float hw_tasst() const = 0;
    virtual bool hw_tasst_valid() const = 0;  // the steering TAS is usable
    // Baro-corrected altitude, whole feet.
    virtual int hw_altitude() const = 0;
    virtual bool hw_altitude_valid() const = 0;  // both altitudes are usable
    // Pressure altitude on the 29.92 inHg datum, feet, a whole number.
    virtual float hw_pressure_altitude() const = 0;
    // Density altitude, feet.
    virtual float hw_density_altitude() const = 0;
    virtual bool hw_dalt_valid() const = 0;  // the density altitude is usable
    // Vertical speed, feet per minute, climb positive.
    virtual float hw_vertical_speed() const = 0;
    virtual bool hw_vs_valid() const = 0;  // the vertical speed is usable
    // Outside air temperature, degrees Celsius.
    virtual float hw_oat() const = 0;
    virtual bool hw_oat_valid() const = 0;   // the temperature is usable
    virtual bool hw_oat_fitted() const = 0;  // a probe is installed
    // Angle of attack, degrees.
    virtual float hw_aoa() const = 0;
    virtual bool hw_aoa_valid() const = 0;       // the angle of attack is usable
    virtual bool hw_aoa_calibrated() const = 0;  // its calibration was done
    // The two wind inputs are usable.
    virtual bool hw_wind_valid_1() const = 0;
    virtual bool hw_wind_valid_2() const = 0;
    // Bus voltage, volts.
    virtual float hw_bus_voltage() const = 0;
    // The altimeter setting as the sensor side holds it, hundredths of inHg.
    virtual float hw_baro_report() const = 0;
    // Takes the altimeter setting received from the synchronisation partner, hundredths of inHg.
    virtual void hw_baro_receive(int inhg100) = 0;

    // --- Altimeter setting ---
    // The setting in the unit of CFG_BARO_UNITS: whole hPa, or inHg.
    virtual float baro_setting_display() const = 0;
    // Steps the setting by n detents of the selected unit, held at its limits.
    virtual void baro_setting_step(int n) = 0;
    // 29.92 inHg and 1013.2079 hPa.
    virtual void baro_setting_standard() = 0;
    // Remembers the current setting (both units, truncated).
    virtual void baro_setting_remember() = 0;
    // Swaps the current and the remembered setting.
    virtual void baro_setting_recall() = 0;
    // The setting in both units at full precision.
    virtual float baro_setting_inhg100() const = 0;
    virtual float baro_setting_hpa() const = 0;

  protected:
    ~HwAirData() = default;
};

}  // namespace orbis
