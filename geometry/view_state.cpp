#include "geometry/view_state.h"

#include <cmath>
#include <numbers>

namespace zembrik {

double round_half_even(double v) {
    // Explicit rather than std::nearbyint so a caller that changed the rounding mode
    // cannot change a pixel.
    const double whole = std::trunc(v);
    if (std::fabs(v - whole) != 0.5) return std::round(v); // also NaN, inf, |v| >= 2^52
    return 2.0 * std::round(v * 0.5);                      // a tie: the even neighbour
}

int32_t round_wide_to_coordinate(double v) {
    const double r = round_half_even(v);
    if (!(r >= static_cast<double>(INT32_MIN) && r <= static_cast<double>(INT32_MAX)))
        return FAILED_COORDINATE; // NaN fails both comparisons
    return static_cast<int32_t>(r);
}

void project_point(ViewState& view, double x, double y, double z, int32_t centre_x,
                   int32_t centre_y, int32_t distance, ScreenPoint& result) {
    const double c1 = view.spin_cos, s1 = view.spin_sin;
    const double c2 = view.roll_cos, s2 = view.roll_sin;
    const double c3 = view.tilt_cos, s3 = view.tilt_sin;

    const double u = s1 * z - c1 * x;
    const double v = s1 * x + c1 * z;
    const double screen_x = s2 * u - c2 * y;
    const double w = s2 * y + c2 * u;
    const double screen_y = s3 * v - c3 * w;
    const double depth = s3 * w + c3 * v;

    // The depth rounded half to even lies in 0..65535 exactly when the depth lies in
    // [-0.5, 65535.5): -0.5 rounds to -0, 65535.5 to 65536; NaN fails both.
    view.in_front = (depth >= -0.5 && depth < 65535.5) ? 1 : 0;

    // No near plane: behind the eye the factor turns negative and the point mirrors.
    const double f = static_cast<double>(FOCAL_LENGTH) / (static_cast<double>(distance) - depth);
    result.x = round_to_coordinate(static_cast<double>(centre_x) + screen_x * f);
    result.y = round_to_coordinate(static_cast<double>(centre_y) + screen_y * f);
}

void set_spin_angle(ViewState& view, double angle) {
    view.spin_angle = angle;
    view.spin_cos = std::cos(angle);
    view.spin_sin = std::sin(angle);
}

void set_roll_angle(ViewState& view, double angle) {
    view.roll_angle = angle;
    view.roll_cos = std::cos(angle);
    view.roll_sin = std::sin(angle);
}

void set_tilt_angle(ViewState& view, double angle) {
    view.tilt_angle = angle;
    view.tilt_cos = std::cos(angle);
    view.tilt_sin = std::sin(angle);
}

void reduce_angle(double angle, double& result) {
    if (angle == 0.0) {
        result = angle;
        return;
    }
    const double n = round_half_even(angle / std::numbers::pi);
    result = angle - n * std::numbers::pi;
}

} // namespace zembrik
