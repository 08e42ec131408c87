#pragma once
// The turning half of the page, bent along a quarter ellipse and drawn column by
// column from page_surface.
#include "geometry/page_geometry.h"
#include "render/textured_line.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zembrik {

// One sample of the curve: the projected ends of its column and the page column it
// shows (the walked arc length, rounded). Sample 0 and samples past the page's width
// draw nothing.
struct CurlSample {
    int32_t index = 0;
    double x = 0, z = 0; // the curve point in world space
    ScreenPoint top, bottom;
    double arc = 0;  // length walked from the spine up to this sample
    int32_t col = 0; // page column shown, valid when draws
    bool draws = false;
};

// round_half_even of an arc length, without its library calls from 0 up to 2^30, where
// round_to_coordinate rounds exactly and inline (below 0 only the sign of a zero would
// differ, so those and the rest take round_half_even).
inline double round_arc(double arc) {
    if (!(arc >= 0.0 && arc < 1073741824.0)) return round_half_even(arc);
    return static_cast<double>(round_to_coordinate(arc));
}

// The angle of sample i along the quarter ellipse: it depends on the page size alone.
inline double curl_theta(int32_t i, int32_t half_width, int32_t width) {
    constexpr double P = HALF_PI_APPROX;
    const double q = std::numbers::pi / width; // the first sample sits past the spine
    const double phi = P - (P / half_width) * i;
    return P * std::cos(phi) - q;
}

// The cosines and sines of every sample's angle for one page size, worked out once so
// that each frame's walk needs no trigonometry: the same doubles the walk would compute.
struct CurlCurve {
    int32_t width = 0, half_width = 0;        // the page size they belong to
    std::vector<double> cos_theta, sin_theta; // samples 0..half_width + 1

    bool fits(const PageSize& page) const {
        return !cos_theta.empty() && width == page.width && half_width == page.half_width;
    }
};

// Wider half pages are walked without a table (it would take 16 bytes a sample).
constexpr int32_t MAX_CURL_CURVE_HALF_WIDTH = 4096;

// The table for page, or an empty one (which fits no page) for a half width of 0 or past
// MAX_CURL_CURVE_HALF_WIDTH. Allocates: made with the scene, not in a frame.
void make_curl_curve(CurlCurve& curve, const PageSize& page);

// Walks the HW + 2 samples of the curve for view.turn_angle, projecting each column's
// ends, and hands each sample to visit(const CurlSample&) in order. draw_curled_page
// draws the samples that draw; tests inspect them. A half width of 0 walks nothing.
// With CUT the walk ends at the first sample past sample 0 that does not draw: the
// arc only grows (or turns NaN and stays so), so no later one draws either. The
// angles come from table when it fits the page, else they are worked out.
template <bool CUT = false, class Visit>
void walk_curl_samples(const ViewState& view, const PageSize& page, Visit&& visit,
                       const CurlCurve* table = nullptr) {
    const int32_t hw = page.half_width;
    if (hw <= 0 || page.width <= 0) return;
    constexpr double P = HALF_PI_APPROX;
    const double a = view.turn_angle / 10000.0;
    const double radius = hw / P; // a quarter circle of length HW
    const double rc = radius * std::cos(a);
    const double rs = radius * std::sin(a);
    const double k = P * rc;
    const double y_top = -(page.height >> 1);
    const double y_bottom = page.height >> 1;
    const bool tabled = table != nullptr && table->fits(page);

    const auto curve = [&](int32_t i, double& x, double& z) {
        if (tabled) {
            const std::size_t at = static_cast<std::size_t>(i);
            x = -(k - k * table->cos_theta[at]);
            z = (k * table->sin_theta[at] / rc) * rs;
            return;
        }
        const double theta = curl_theta(i, hw, page.width);
        x = -(k - k * std::cos(theta));
        z = (k * std::sin(theta) / rc) * rs;
    };
    CurlSample s;
    double previous_x = 0, previous_z = 0;
    for (int32_t i = 0; i <= hw + 1; ++i) {
        double x, z;
        curve(i, x, z);
        s.index = i;
        s.x = x;
        s.z = z;
        s.draws = false;
        if (i >= 1) {
            s.arc += std::sqrt((previous_z - z) * (previous_z - z) +
                               (previous_x - x) * (previous_x - x));
            const double col = round_arc(s.arc);
            // Past HW + 0.5 the page's width has run out; a non-finite walk draws nothing.
            if (col <= hw) {
                s.col = static_cast<int32_t>(col);
                s.draws = true;
            }
        }
        if (CUT && i >= 1 && !s.draws) return;
        s.top = project_point(view, {x, y_top, z});
        s.bottom = project_point(view, {x, y_bottom, z});
        visit(static_cast<const CurlSample&>(s));
        previous_x = x;
        previous_z = z;
    }
}

// Storage index in page_surface where the run of page column col starts: the top image
// row for the left half (and any side but the right), counted from the spine outward;
// for the right half HW before the top row, which puts the columns below HW one image
// row lower.
int64_t curl_run_start(const PageSize& page, TurnSide side, int32_t col);

// Reads view.turn_angle and view.turn_side; a half width of 0 draws nothing. Fetches
// stay inside page_surface whatever the page size says. curve: the page's table of
// angles (made by make_curl_curve), or none.
void draw_curled_page(const ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                      const DrawSurface& page_surface, const PageSize& page,
                      const CurlCurve* curve = nullptr);

} // namespace zembrik
