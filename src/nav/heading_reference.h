#pragma once

namespace orbis {

// What a heading display is turned to: the gyro heading or the GPS track.
enum HeadingReference : int { HEADING_REF_HDG = 0, HEADING_REF_GPS = 1 };

// The references the two heading displays showed last, for the course control's synchronisation,
// which takes a track or a heading as the shown page takes its bug.
class HeadingReferences {
  public:
    // The heading page's.
    virtual int reference() const = 0;
    // The attitude page heading tape's.
    virtual int tape_reference() const = 0;

  protected:
    ~HeadingReferences() = default;
};

}  // namespace orbis
