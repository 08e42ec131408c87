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

namespace {

// The three rotations: the horizontal and vertical offsets on the overlay and the
// depth toward the viewer.
struct Rotated {
    double screen_x, screen_y, depth;
};

Rotated rotate(const ViewState& view, WorldPoint p) {
    const double c1 = view.spin_cos, s1 = view.spin_sin;
    const double c2 = view.roll_cos, s2 = view.roll_sin;
    const double c3 = view.tilt_cos, s3 = view.tilt_sin;

    const double u = s1 * p.z - c1 * p.x;
    const double v = s1 * p.x + c1 * p.z;
    const double screen_x = s2 * u - c2 * p.y;
    const double w = s2 * p.y + c2 * u;
    const double screen_y = s3 * v - c3 * w;
    const double depth = s3 * w + c3 * v;
    return {screen_x, screen_y, depth};
}

} // namespace

ScreenPoint project_point(const ViewState& view, WorldPoint p) {
    const Rotated r = rotate(view, p);
    // No near plane: behind the eye the factor turns negative and the point mirrors.
    const double f =
        static_cast<double>(FOCAL_LENGTH) / (static_cast<double>(view.view_distance) - r.depth);
    return {round_to_coordinate(static_cast<double>(view.centre_x) + r.screen_x * f),
            round_to_coordinate(static_cast<double>(view.centre_y) + r.screen_y * f)};
}

bool in_front(const ViewState& view, WorldPoint p) {
    // The depth rounded half to even lies in 0..65535 exactly when the depth lies in
    // [-0.5, 65535.5): -0.5 rounds to -0, 65535.5 to 65536; NaN fails both.
    const double depth = rotate(view, p).depth;
    return depth >= -0.5 && depth < 65535.5;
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
