#include "resources/icon/icon_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zembrik::icon {
namespace {

// The drawing's own square: every coordinate below is in these units.
constexpr double UNITS = 32.0;
constexpr double PEN_HALF_WIDTH = 0.5; // a one-unit outline, centred on the edge
constexpr int32_t CURVE_STEPS = 16;    // line segments per cubic curve

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

constexpr Rgb OUTLINE{0x44, 0x44, 0x44};
constexpr Rgb PAPER{0xF3, 0xF3, 0xF3};
constexpr Rgb SEA_LIGHT{0x6F, 0xB7, 0xF0};
constexpr Rgb SEA_DARK{0x1C, 0x4E, 0x9A};
constexpr Rgb LAND{0x3C, 0x9A, 0x46};
constexpr Rgb CURL_SHADE{0xC8, 0xC8, 0xC8};
constexpr Rgb CURL_LIGHT{0xFF, 0xFF, 0xFF};

struct Ellipse {
    Point centre;
    double rx = 0.0;
    double ry = 0.0;
};

// The flat sheet, wider at the bottom as if seen from a little above.
constexpr std::array<Point, 4> SHEET{{{6.0, 7.0}, {26.0, 7.0}, {30.0, 27.0}, {2.0, 27.0}}};
// The globe on the left half, lit from its upper left, with two lands.
constexpr Ellipse SEA{{10.0, 16.0}, 5.5, 5.5};
constexpr Point SEA_LIGHT_CENTRE{8.5, 13.5};
constexpr double SEA_LIGHT_RADIUS = 7.0;
constexpr std::array<Ellipse, 2> LANDS{{{{8.5, 14.5}, 2.2, 1.6}, {{12.0, 18.5}, 1.8, 1.3}}};
// The right half lifting away from the spine, shaded darker towards the spine.
constexpr double CURL_SHADE_X0 = 16.0;
constexpr double CURL_SHADE_X1 = 30.0;

void add_cubic(std::vector<Point>& out, Point p0, Point p1, Point p2, Point p3) {
    for (int32_t i = 1; i <= CURVE_STEPS; ++i) {
        const double t = static_cast<double>(i) / CURVE_STEPS;
        const double s = 1.0 - t;
        const double a = s * s * s, b = 3.0 * s * s * t, c = 3.0 * s * t * t, d = t * t * t;
        out.push_back(
            {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

std::vector<Point> curl_outline() {
    std::vector<Point> out{{16.0, 7.0}};
    add_cubic(out, {16.0, 7.0}, {20.0, 4.0}, {25.0, 2.0}, {29.0, 3.0});
    out.push_back({30.5, 22.0});
    add_cubic(out, {30.5, 22.0}, {26.0, 21.0}, {20.5, 23.5}, {16.0, 27.0});
    return out; // closed back to the first point
}

// Even-odd rule over the closed polygon.
bool inside(const Point* poly, std::size_t n, Point p) {
    bool in = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

double segment_distance_sq(Point a, Point b, Point p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len_sq = dx * dx + dy * dy;
    double t = len_sq > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len_sq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

bool on_outline(const Point* poly, std::size_t n, Point p) {
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if (segment_distance_sq(poly[j], poly[i], p) <= PEN_HALF_WIDTH * PEN_HALF_WIDTH)
            return true;
    return false;
}

bool inside(const Ellipse& e, Point p) {
    const double u = (p.x - e.centre.x) / e.rx, v = (p.y - e.centre.y) / e.ry;
    return u * u + v * v <= 1.0;
}

Rgb mix(Rgb from, Rgb to, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * t));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

struct Sample {
    bool opaque = false;
    Rgb colour;
};

// What one point of the drawing shows, painting the shapes back to front.
Sample sample_at(const std::vector<Point>& curl, Point p) {
    Sample s;
    if (inside(SHEET.data(), SHEET.size(), p)) s = {true, PAPER};
    if (on_outline(SHEET.data(), SHEET.size(), p)) s = {true, OUTLINE};
    if (inside(SEA, p)) {
        const double d = std::hypot(p.x - SEA_LIGHT_CENTRE.x, p.y - SEA_LIGHT_CENTRE.y);
        s = {true, mix(SEA_LIGHT, SEA_DARK, d / SEA_LIGHT_RADIUS)};
    }
    for (const Ellipse& land : LANDS)
        if (inside(land, p)) s = {true, LAND};
    if (inside(curl.data(), curl.size(), p))
        s = {true,
             mix(CURL_SHADE, CURL_LIGHT, (p.x - CURL_SHADE_X0) / (CURL_SHADE_X1 - CURL_SHADE_X0))};
    if (on_outline(curl.data(), curl.size(), p)) s = {true, OUTLINE};
    return s;
}

} // namespace

IconImage paint_icon(int32_t side) {
    side = std::clamp(side, MIN_ICON_SIDE, MAX_ICON_SIDE);
    // Samples per pixel along each axis: finer where each pixel covers more of the drawing.
    const int32_t grid = side <= 64 ? 8 : 4;
    const double unit_per_pixel = UNITS / side;
    const std::vector<Point> curl = curl_outline();

    IconImage image;
    image.side = side;
    image.rgba.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4u, 0);
    uint8_t* out = image.rgba.data();
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x, out += 4) {
            // Sums stay below grid^2 * 255 = 16320.
            int32_t count = 0, r = 0, g = 0, b = 0;
            for (int32_t j = 0; j < grid; ++j) {
                for (int32_t i = 0; i < grid; ++i) {
                    const Point p{(x + (i + 0.5) / grid) * unit_per_pixel,
                                  (y + (j + 0.5) / grid) * unit_per_pixel};
                    const Sample s = sample_at(curl, p);
                    if (!s.opaque) continue;
                    ++count;
                    r += s.colour.r;
                    g += s.colour.g;
                    b += s.colour.b;
                }
            }
            if (count == 0) continue;
            const int32_t total = grid * grid;
            out[0] = static_cast<uint8_t>((r + count / 2) / count);
            out[1] = static_cast<uint8_t>((g + count / 2) / count);
            out[2] = static_cast<uint8_t>((b + count / 2) / count);
            out[3] = static_cast<uint8_t>((count * 255 + total / 2) / total);
        }
    }
    return image;
}

} // namespace zembrik::icon
