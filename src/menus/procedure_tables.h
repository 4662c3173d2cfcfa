#pragma once

namespace orbis {

// The fixed lists of the installation procedures and the two sub-menus.

// Remote magnetometer orientations: the name shown and the code kept in calibration item 13.
struct Orientation {
    const char* name;
    int code;
};
inline constexpr int kOrientationCount = 24;
const Orientation& orientation(int index);
// The row holding the code; 0 when none does.
int orientation_index(int code);

// The interference checklist: five systems to switch on, then the review row.
inline constexpr int kInterferenceRows = 6;
inline constexpr int kInterferenceReview = 5;
const char* interference_row(int row);

// Transponder configuration: the texts of the dialog's choices.
const char* vmax_class_text(int cls);  // 0..6 (0 as 1)
const char* adsb_in_text(int v);       // 0..3
const char* emitter_name(int type);    // 0..12
const char* emitter_description(int type);
const char* lateral_offset_text(int v);  // 0..7
// The ADS-B aircraft length and width code's ranges in metres (0: "Unknown" and no width).
const char* size_length_text(int code);
const char* size_width_text(int code);

// Call-sign entry: the character after and before c.
char call_sign_up(char c);
char call_sign_down(char c);
// Default-squawk entry: '0'..'7' round.
char octal_digit_up(char c);
char octal_digit_down(char c);

// "STATE SYNC" sub-menu: row 0 the partner, rows 1..10 the bits of the item mask.
inline constexpr int kStateSyncRows = 11;
const char* state_sync_title(int row);
const char* state_sync_source_name(int v);  // 0..2

}  // namespace orbis
