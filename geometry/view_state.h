#pragma once
// The orientation and distance of the sheet, and the one road from world space to
// overlay pixels.
#include "vocabulary/vocabulary.h"

#include <cstdint>

namespace zembrik {

constexpr int32_t FOCAL_LENGTH = 1000;
constexpr double HALF_PI_APPROX = 1.57079632;
constexpr int32_t FAILED_COORDINATE = INT32_MIN; // a projection that cannot be placed

constexpr int32_t MAX_TURN_ANGLE = 31400; // 1/10000 radian; a turn above it is flat again

// The half of the page that curls. A value from outside (a fuzzer's bytes) that is
// neither draws as the left half.
enum class TurnSide : int32_t { left = 1, right = 2 };

struct ViewState {
    double spin_angle = 0.0;
    double spin_cos = 1.0, spin_sin = 0.0;
    double roll_angle = -1.57;
    double roll_cos = 0.0, roll_sin = -1.0; // those of minus a quarter turn, not of -1.57
    double tilt_angle = 0.0;
    double tilt_cos = 1.0, tilt_sin = 0.0;
    int32_t view_distance = 1024;
    int32_t centre_x = 0, centre_y = 0; // set once at start-up
    int32_t turn_angle = 0;             // 1/10000 radian, 0..MAX_TURN_ANGLE
    TurnSide turn_side = TurnSide::left;
};

// A point of world space: page pixels, the page centred on the origin in z = 0, x to
// the right, y down, z toward the viewer.
struct WorldPoint {
    double x = 0, y = 0, z = 0;
};

// The point rotated by the view's three pairs and projected with its centre and
// view_distance; reads the view, writes nothing. A coordinate that cannot be placed
// is FAILED_COORDINATE.
ScreenPoint project_point(const ViewState& view, WorldPoint p);

// Whether the rotated point's depth, rounded half to even, lies in 0..65535: for the
// sheet's points (never farther than about 1000 units from the origin) whether it
// lies on the viewer's side, edge-on included.
bool in_front(const ViewState& view, WorldPoint p);

// Each sets its angle and stores the cosine and sine of the new value in its pair, the
// one way an angle changes other than reduce_angle.
void set_spin_angle(ViewState& view, double angle);
void set_roll_angle(ViewState& view, double angle);
void set_tilt_angle(ViewState& view, double angle);

// Reduces by the nearest multiple of pi (not 2 pi); 0 stays 0.
void reduce_angle(double angle, double& result);

// Round to nearest, ties to even: the one real-to-integer conversion of the program.
// Independent of the floating-point environment's rounding mode.
double round_half_even(double v);

// round_half_even into a signed 32-bit coordinate; a value that is not finite or lies
// outside the int32 range becomes FAILED_COORDINATE.
int32_t round_wide_to_coordinate(double v);

// The same, inline: the rasterisers round four ends a line. Below 2^30 in magnitude
// the truncated value and the remainder v - whole are exact, and the conversion
// truncates whatever the rounding mode.
inline int32_t round_to_coordinate(double v) {
    if (!(v > -1073741824.0 && v < 1073741824.0)) return round_wide_to_coordinate(v); // NaN too
    int64_t whole = static_cast<int64_t>(v);
    const double rest = v - static_cast<double>(whole);
    if (rest > 0.5 || (rest == 0.5 && (whole & 1) != 0))
        ++whole;
    else if (rest < -0.5 || (rest == -0.5 && (whole & 1) != 0))
        --whole;
    return static_cast<int32_t>(whole);
}

} // namespace zembrik
