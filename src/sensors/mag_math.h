#pragma once

namespace orbis {

// A magnetometer or accelerometer vector in the sensor's axes.
struct MagVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A direction-cosine matrix, rows first.
struct MagMatrix {
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};

// Rz(yaw) x Ry(pitch) x Rx(roll), angles in degrees: the one rotation used for the mounting,
// the tilt compensation and the levelling.
MagMatrix mag_rotation(float roll, float pitch, float yaw);
MagVector mag_rotate(const MagMatrix& r, const MagVector& v);

// -atan2(y, x) in degrees: the heading of a levelled field vector, -180 ... 180.
float mag_heading_of(const MagVector& levelled);

// A float stored as an int of the calibration table: truncated toward zero, held at the int
// range so that an extreme result cannot overflow; not-a-number stores 0.
int mag_to_item(float value);

}  // namespace orbis
