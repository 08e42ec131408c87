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
    int32_t in_front = 0; // written by every project_point
};

// Rotates and projects (x, y, z); sets view.in_front.
void project_point(ViewState& view, double x, double y, double z, int32_t centre_x,
                   int32_t centre_y, int32_t distance, ScreenPoint& result);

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
int32_t round_to_coordinate(double v);

} // namespace zembrik
