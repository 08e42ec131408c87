// Paints the two bitmaps the publication names, SKI (a skier on a snowy slope under a
// blue sky) and KASAI (a campfire at dusk), and writes them as 24-bit BMP files.
// Deterministic: no clock, no random device; every "random" value is a hash of its
// pixel position, so the same build always produces the same bytes.
//
// usage: zembrik_generate_bitmaps OUT_DIR   (writes OUT_DIR/ski.bmp and OUT_DIR/kasai.bmp)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Channels are on a 0 to 255 scale but may pass 255 while light is added, since nothing clamps
// them before write_bmp makes bytes of them.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
Rgb add(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
// Swapped edges give a falling ramp: smoothstep(60, 34, y) is 1 up to y 34 and 0 from y 60 on.
// Equal edges would divide by zero.
double smoothstep(double e0, double e1, double v) {
    const double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Integer hash of a lattice point, mapped to [0, 1).
double hash01(int32_t x, int32_t y, uint32_t seed) {
    // Unsigned products wrap modulo 2^32, where signed ones would overflow with undefined
    // behaviour; negative coordinates work too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0;
}

// Smooth value noise and a few octaves of it.
double value_noise(double x, double y, uint32_t seed) {
    // floor rather than a plain cast puts x = -0.25 in cell -1 with fraction 0.75, not in cell 0.
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    // Blends along x on the cell's two edges, then between them along y. Neighbouring cells share
    // corner values, so they meet without a seam.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
// Each octave halves the weight and slightly more than doubles the frequency, under its own seed.
// Dividing by the summed weights, 0.9375 for four octaves, restores the range of value_noise. Zero
// octaves would give 0 / 0.
double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * value_noise(x, y, seed + static_cast<uint32_t>(i) * 17u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// Pixels lie row by row from the top and start black. Painting changes them in place, so call
// order decides what covers what. at does not check its arguments.
struct Canvas {
    int width, height;
    std::vector<Rgb> px;
    Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h) {}
    Rgb& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }

    // Blends colour over every pixel with coverage(x + 0.5, y + 0.5) in [0, 1].
    template <class F> void paint(Rgb colour, F coverage) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double a = clamp01(coverage(x + 0.5, y + 0.5));
                if (a > 0) at(x, y) = mix(at(x, y), colour, a);
            }
    }
    // Unlike paint, this passes f the pixel's present colour and stores whatever comes back, so f
    // does its own blending and returns that colour where nothing should change.
    template <class F> void shade(F f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                at(x, y) = f(x + 0.5, y + 0.5, at(x, y));
    }
};

// Anti-aliased coverage from a signed distance (negative inside).
double cover(double d) {
    // The edge is one pixel wide: d of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return clamp01(0.5 - d);
}

double circle_sd(double x, double y, double cx, double cy, double r) {
    return std::hypot(x - cx, y - cy) - r;
}
double ellipse_sd(double x, double y, double cx, double cy, double rx, double ry) {
    // Scaled circle: good enough away from very flat ellipses.
    const double k = std::min(rx, ry);
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k;
}
// Distance to the segment (ax, ay)-(bx, by) minus a radius: a round-capped stroke.
double capsule_sd(double x, double y, double ax, double ay, double bx, double by, double r) {
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // t places the nearest point along the segment, and clamping it rounds the caps. The ends must
    // differ, or this divides 0 by 0.
    const double t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t) - r;
}
struct P {
    double x, y;
};
// Signed distance to a simple polygon.
double polygon_sd(double x, double y, const std::vector<P>& v) {
    double d = 1e30;
    bool inside = false;
    // j trails i and starts at the last vertex, so the closing edge is measured too.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const double wx = x - v[i].x, wy = y - v[i].y;
        const double t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        // Even-odd test: an edge crossed to the right of the point flips inside. Using > for both
        // ends skips level edges, which would otherwise make the divisor zero.
        if (((v[i].y > y) != (v[j].y > y)) &&
            (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

// ---------------------------------------------------------------------------------------
// SKI, 215 x 170. The page shows its top-left 196 x 146, so the skier stays inside that.

void pine(Canvas& c, double x, double base, double h, Rgb dark, Rgb snow) {
    // The trunk goes first, so the lowest tier covers its top.
    c.paint({70, 50, 35}, [&](double px, double py) {
        return cover(capsule_sd(px, py, x, base, x, base - h * 0.25, h * 0.05));
    });
    for (int tier = 0; tier < 3; ++tier) {
        // Lower tiers are wider and overlap the one above. For h = 38, tier 0 spans 38 to 17.5
        // pixels above the base and tier 1 spans 29.6 to 12.2.
        const double top = base - h + tier * h * 0.22,
                     bottom = base - h * 0.18 - (2 - tier) * h * 0.14;
        const double half = h * (0.18 + tier * 0.07);
        const std::vector<P> tri{{x, top}, {x + half, bottom}, {x - half, bottom}};
        c.paint(dark, [&](double px, double py) { return cover(polygon_sd(px, py, tri)); });
        // Snow resting on the left of each tier.
        c.paint(snow, [&](double px, double py) {
            if (px > x - half * 0.15) return 0.0;
            // edge is the height of the tier's left side at px: bottom at the left corner, top at
            // the middle. Snow is full down to 1 pixel below that side and gone at 3.5.
            const double edge = bottom - (bottom - top) * ((px - (x - half)) / half);
            return cover(polygon_sd(px, py, tri)) * smoothstep(edge + 3.5, edge + 1.0, py) * 0.9;
        });
    }
}

// Paints from back to front: sky, mountains, slope, tracks, pines, skier. A layer moved to another
// place in the order would cover or lose its neighbours.
Canvas paint_ski() {
    Canvas c(215, 170);
    const Rgb sky_top{38, 92, 178}, sky_low{160, 205, 240};
    // Sky with a sun glow up to the right.
    c.shade([&](double x, double y, Rgb) {
        Rgb s = mix(sky_top, sky_low, smoothstep(0, 95, y));
        const double glow = std::exp(-std::hypot(x - 170, y - 22) / 28.0);
        return add(s, scale({255, 240, 200}, glow * 0.45));
    });
    c.paint({255, 252, 235}, [](double x, double y) { return cover(circle_sd(x, y, 170, 22, 7)); });
    // Soft clouds.
    c.paint({250, 252, 255}, [](double x, double y) {
        const double n = fbm(x / 28.0, y / 10.0, 11, 4);
        const double band = smoothstep(8, 22, y) * smoothstep(60, 34, y);
        return smoothstep(0.55, 0.75, n) * band * 0.85;
    });
    // Far mountain range with snow caps and shaded faces.
    auto ridge = [](double x) {
        return 58 - 22 * fbm(x / 45.0, 0.5, 23, 4) + 8 * std::sin(x / 23.0);
    };
    c.shade([&](double x, double y, Rgb under) {
        const double top = ridge(x);
        if (y < top - 1) return under;
        // Positive where the ridge drops to the right, since y grows downward. Those faces look
        // toward the sun at x 170 and get the lighter mix.
        const double slope = ridge(x + 1.5) - ridge(x - 1.5);
        const double grain = fbm(x / 5.0, y / 3.0, 29, 3);
        Rgb rock = mix({92, 112, 152}, {138, 156, 190}, clamp01(0.35 + slope * 0.12 + grain * 0.4));
        const double snow_line = top + 9 + 6 * fbm(x / 9.0, y / 9.0, 31, 3);
        const Rgb snow =
            mix({210, 222, 242}, {250, 252, 255}, clamp01(0.4 + slope * 0.15 + grain * 0.3));
        Rgb m = mix(rock, snow, smoothstep(snow_line + 2, snow_line - 2, y));
        m = mix(m, sky_low, 0.25 * smoothstep(100, 60, y)); // haze
        // Coverage rises from 0 to 1 over the pixel above top, which softens the ridge and agrees
        // with the early return at top - 1.
        return mix(under, m, clamp01(y - top + 1));
    });
    // Distant tree line at the foot of the mountains.
    for (int i = 0; i < 26; ++i) {
        const double x = 4 + i * 8.3 + 4 * hash01(i, 1, 41);
        const double h = 9 + 6 * hash01(i, 2, 41);
        const std::vector<P> tri{{x, 88 - h}, {x + h * 0.3, 89}, {x - h * 0.3, 89}};
        c.paint({44, 76, 72},
                [&](double px, double py) { return cover(polygon_sd(px, py, tri)) * 0.9; });
    }
    // The slope: it falls from the left to the right, snow shaded blue away from the sun.
    auto slope_top = [](double x) { return 84 + 0.12 * x + 3 * std::sin(x / 17.0); };
    c.shade([&](double x, double y, Rgb under) {
        // The upper edge falls from y 84 at the left to about 110 at the right.
        const double top = slope_top(x);
        if (y < top - 1) return under;
        const double depth = (y - top) / 80.0;
        Rgb snow = mix({236, 242, 252}, {196, 212, 236},
                       clamp01(depth * 0.8 + 0.15 * std::sin(x / 30.0 + y / 12.0)));
        const double drift = fbm(x / 16.0, y / 5.0, 53, 4);
        snow = mix(snow, {176, 196, 228}, smoothstep(0.55, 0.8, drift) * 0.5);
        // Sparkle.
        if (hash01(static_cast<int32_t>(x), static_cast<int32_t>(y), 59) > 0.985)
            snow = {255, 255, 255};
        return mix(under, snow, clamp01(y - top + 1));
    });
    // Ski tracks curving down the slope to the skier.
    auto track = [](double t) { return P{20 + 80 * t, 92 + 14 * t + 9 * std::sin(t * 6.0)}; };
    for (int k = 0; k < 2; ++k)
        c.paint({160, 178, 210}, [&](double px, double py) {
            double d = 1e9;
            // The curve is drawn as 40 short strokes merged by their smallest distance and blended
            // once; blending them one by one would darken the joints, as coverage is only 0.8.
            for (int i = 0; i < 40; ++i) {
                const P a = track(i / 40.0), b = track((i + 1) / 40.0);
                d = std::min(d, capsule_sd(px, py, a.x, a.y + k * 3, b.x, b.y + k * 3, 0.6));
            }
            return cover(d) * 0.8;
        });
    // Pines on the slope, nearer and larger toward the bottom right.
    const Rgb pine_dark{28, 70, 52}, pine_snow{232, 240, 250};
    pine(c, 168, 118, 38, pine_dark, pine_snow);
    pine(c, 186, 128, 44, pine_dark, pine_snow);
    pine(c, 150, 108, 28, pine_dark, pine_snow);
    pine(c, 24, 140, 40, pine_dark, pine_snow);

    // The skier, leaning down the slope: shadow, skis, poles, legs, body, head.
    const double sx = 108, sy = 112; // between the boots
    c.paint({150, 168, 205}, [&](double x, double y) {
        return cover(ellipse_sd(x, y, sx + 9, sy + 4, 18, 3.5)) * 0.7;
    });
    const Rgb ski_col{30, 30, 40};
    c.paint(ski_col, [&](double x, double y) {
        return cover(std::min(capsule_sd(x, y, sx - 16, sy - 2, sx + 18, sy + 3, 1.0),
                              capsule_sd(x, y, sx - 13, sy + 1, sx + 21, sy + 6, 1.0)));
    });
    const Rgb pole{90, 90, 100};
    c.paint(pole, [&](double x, double y) {
        return cover(std::min(capsule_sd(x, y, sx + 14, sy - 24, sx + 22, sy + 1, 0.55),
                              capsule_sd(x, y, sx - 2, sy - 22, sx - 14, sy - 1, 0.55)));
    });
    const Rgb trousers{36, 44, 86};
    c.paint(trousers, [&](double x, double y) {
        return cover(std::min(std::min(capsule_sd(x, y, sx - 5, sy - 1, sx - 1, sy - 10, 2.3),
                                       capsule_sd(x, y, sx - 1, sy - 10, sx + 3, sy - 17, 2.6)),
                              std::min(capsule_sd(x, y, sx + 3, sy + 1, sx + 6, sy - 9, 2.3),
                                       capsule_sd(x, y, sx + 6, sy - 9, sx + 4, sy - 17, 2.6))));
    });
    // Red jacket, lit from the upper right.
    c.shade([&](double x, double y, Rgb under) {
        const double d =
            std::min(capsule_sd(x, y, sx + 3, sy - 18, sx + 7, sy - 29, 4.2),
                     std::min(capsule_sd(x, y, sx + 6, sy - 27, sx + 13, sy - 22, 1.9),
                              capsule_sd(x, y, sx + 5, sy - 27, sx - 1, sy - 21, 1.9)));
        // Light is 0.6 at (sx + 3, sy - 24) and gains 0.08 per pixel to the right, so it is full 5
        // pixels further on.
        const double light = clamp01(0.6 + (x - sx - 3) * 0.08 - (y - sy + 24) * 0.03);
        return mix(under, mix({150, 20, 24}, {232, 52, 40}, light), cover(d));
    });
    c.paint({236, 196, 160},
            [&](double x, double y) { return cover(circle_sd(x, y, sx + 9, sy - 34, 3.1)); });
    c.paint({240, 200, 30}, [&](double x, double y) { // hat
        // The ramp cuts the circle off below sy - 34.5, leaving the face visible.
        return cover(circle_sd(x, y, sx + 9, sy - 35.5, 3.2)) * smoothstep(sy - 34.5, sy - 35.5, y);
    });
    c.paint({20, 20, 30}, [&](double x, double y) { // goggles
        return cover(capsule_sd(x, y, sx + 9, sy - 34.5, sx + 12, sy - 34.5, 0.8));
    });
    // Snow spray off the skis.
    for (int i = 0; i < 40; ++i) {
        const double a = hash01(i, 3, 67), b = hash01(i, 4, 67);
        // a carries a dot back and slightly down, b carries it up and also enlarges it.
        const double x = sx - 14 - a * 14, y = sy - 2 - b * 9 + a * 4;
        c.paint({252, 253, 255}, [&](double px, double py) {
            return cover(circle_sd(px, py, x, y, 0.7 + b * 0.6)) * 0.85;
        });
    }
    return c;
}

// ---------------------------------------------------------------------------------------
// KASAI, 191 x 145. The page shows its top-left 184 x 140.

Canvas paint_kasai() {
    Canvas c(191, 145);
    // Ground glow, stones, logs, flames, haze and sparks follow this point. The tent's lit side
    // uses fixed x values and would have to be moved by hand.
    const double fx = 88, fy = 106; // the fire's base
    // Dusk sky: indigo overhead, through violet to an orange band at the horizon.
    c.shade([](double, double y, Rgb) {
        const Rgb top{22, 18, 58}, mid{104, 46, 96}, low{236, 122, 58};
        return y < 45 ? mix(top, mid, smoothstep(0, 45, y)) : mix(mid, low, smoothstep(45, 82, y));
    });
    // Stars, fading toward the glow.
    c.shade([](double x, double y, Rgb under) {
        // About 1.2 percent of the pixels pass the threshold. A second hash with swapped
        // coordinates sets the brightness, because the first is known to be near 1 here.
        const double h = hash01(static_cast<int32_t>(x), static_cast<int32_t>(y), 71);
        if (h < 0.988) return under;
        const double fade = smoothstep(55, 10, y);
        return mix(under, {255, 250, 230},
                   fade *
                       (0.4 + 0.6 * hash01(static_cast<int32_t>(y), static_cast<int32_t>(x), 73)));
    });
    // A thin crescent moon.
    c.paint({250, 240, 210}, [](double x, double y) {
        // The larger of one distance and the negated other keeps what is inside the first circle
        // and outside the second.
        return cover(std::max(circle_sd(x, y, 32, 20, 7), -circle_sd(x, y, 35, 18, 6.5)));
    });
    // Far hills, then the dark tree line.
    auto hills = [](double x) { return 74 - 12 * fbm(x / 40.0, 1.5, 83, 4); };
    c.shade([&](double x, double y, Rgb under) {
        return mix(under, {62, 34, 62}, clamp01(y - hills(x) + 1) * 0.95);
    });
    for (int i = 0; i < 30; ++i) {
        const double x = i * 6.8 + 3 * hash01(i, 5, 89);
        const double h = 12 + 14 * hash01(i, 6, 89);
        // The feet at y 91 disappear under the ground painted next, whose upper edge stays between
        // y 87 and 91.
        const std::vector<P> tri{{x, 90 - h}, {x + h * 0.28, 91}, {x - h * 0.28, 91}};
        c.paint({24, 16, 30}, [&](double px, double py) { return cover(polygon_sd(px, py, tri)); });
    }
    // Ground: dark earth with grass texture, lit warm near the fire.
    c.shade([&](double x, double y, Rgb under) {
        const double top = 89 + 2 * std::sin(x / 13.0);
        if (y < top - 1) return under;
        const double n = fbm(x / 6.0, y / 3.0, 97, 4);
        Rgb ground = mix({22, 18, 20}, {54, 40, 30}, n);
        const double glow = std::exp(-std::hypot((x - fx) / 1.6, y - fy) / 18.0);
        ground = add(ground, scale({250, 120, 40}, glow * 0.75));
        return mix(under, ground, clamp01(y - top + 1));
    });
    // A tent on the right, its near side lit by the fire.
    const std::vector<P> tent{{150, 66}, {178, 104}, {124, 104}};
    c.shade([&](double x, double y, Rgb under) {
        const double cov = cover(polygon_sd(x, y, tent));
        if (cov <= 0) return under;
        const double lit = smoothstep(165, 128, x);
        Rgb t = mix({48, 40, 44}, {196, 110, 52}, lit * 0.9);
        // The opening starts at y 80 and widens to 7.2 pixels each side of x 150 at y 104. Higher
        // up the right-hand side is negative, so nothing matches.
        if (std::abs(x - 150) < (y - 80) * 0.3) t = {16, 10, 12}; // the open door flap
        return mix(under, t, cov);
    });
    // Stones ringing the fire.
    for (int i = 0; i < 9; ++i) {
        // The angle stays between 0 and pi, so sin is positive and the stones form only the front
        // arc, from left to right, with the middle one brightest.
        const double a = 3.14159 * (0.05 + 0.9 * i / 8.0);
        const double x = fx + 19 * std::cos(a) * -1, y = fy + 2 + 5 * std::sin(a);
        const double lit = 0.5 + 0.5 * std::sin(a);
        c.paint(mix({70, 60, 60}, {170, 120, 90}, lit),
                [&](double px, double py) { return cover(ellipse_sd(px, py, x, y, 4.2, 2.8)); });
    }
    // Crossed logs.
    c.shade([&](double x, double y, Rgb under) {
        const double d1 = capsule_sd(x, y, fx - 15, fy + 2, fx + 12, fy - 5, 2.6);
        const double d2 = capsule_sd(x, y, fx - 12, fy - 5, fx + 15, fy + 2, 2.6);
        const double d = std::min(d1, d2);
        const double grain = 0.8 + 0.2 * value_noise(x / 1.5, y / 1.5, 101);
        Rgb wood = scale({104, 60, 30}, grain);
        wood = add(wood, scale({120, 50, 10}, smoothstep(fy + 3, fy - 6, y)));
        return mix(under, wood, cover(d));
    });
    // Flames: nested tongues, red outside, yellow-white at the core.
    struct Tongue {
        // dx moves the foot sideways from fx, h and r are the height and the radius at the foot,
        // and lean is the sideways shift reached at the tip.
        double dx, h, r, lean;
    };
    const Tongue tongues[] = {
        {-6, 26, 6, -4}, {5, 30, 6.5, 5}, {0, 38, 7.5, 1}, {-10, 16, 4, -3}, {11, 18, 4, 4}};
    // Returns the strongest coverage among the tongues, so overlaps do not add up. grow scales
    // height and radius but not dx or lean, which keeps smaller copies within the same tongues.
    auto flame = [&](double x, double y, double grow) {
        double best = 0;
        for (const Tongue& t : tongues) {
            const double h = t.h * grow, r = t.r * grow;
            const double base_y = fy - 3;
            const double ty = (base_y - y) / h; // 0 at the base, 1 at the tip
            if (ty > 1 || ty < -r / h) continue;
            const double wobble = 1.2 * std::sin(ty * 7 + t.dx);
            // Both the lean and the wobble vanish at ty 0, so the foot stays put while the tip
            // sways.
            const double cx = fx + t.dx + t.lean * ty * ty + wobble * ty;
            double half;
            if (ty < 0) {
                const double dy = y - base_y;
                // Below the foot the outline is a half circle that meets the upper part at width
                // r. The max keeps the root's argument from going negative.
                half = std::sqrt(std::max(0.0, r * r - dy * dy));
            } else {
                // Narrows more slowly than a straight cone: halfway up, about 0.59 of r is left.
                half = r * std::pow(1 - ty, 0.75);
            }
            best = std::max(best, clamp01(half - std::abs(x - cx) + 0.5));
        }
        return best;
    };
    c.paint({200, 46, 18}, [&](double x, double y) { return flame(x, y, 1.0) * 0.95; });
    // Sampling at y + 1.5 lifts this layer by 1.5 pixels. The tallest tongue is 38 pixels high in
    // the red layer, then about 30, 20 and 11 in the ones over it.
    c.paint({250, 130, 24}, [&](double x, double y) { return flame(x, y + 1.5, 0.78); });
    c.paint({255, 214, 80}, [&](double x, double y) { return flame(x, y + 3, 0.52); });
    c.paint({255, 250, 210}, [&](double x, double y) { return flame(x, y + 4, 0.28); });
    // Warm haze around the flames and a few sparks rising.
    c.shade([&](double x, double y, Rgb under) {
        const double g = std::exp(-std::hypot(x - fx, (y - fy + 18) * 0.8) / 14.0);
        return add(under, scale({120, 50, 10}, g * 0.6));
    });
    for (int i = 0; i < 14; ++i) {
        // Sparks fall within x 74 to 104 and y 30 to 64. Different second arguments draw separate
        // values for the same i.
        const double x = fx - 14 + 30 * hash01(i, 7, 103), y = fy - 42 - 34 * hash01(i, 8, 103);
        c.paint({255, 200, 90}, [&](double px, double py) {
            return cover(circle_sd(px, py, x, y, 0.5 + 0.4 * hash01(i, 9, 103)));
        });
    }
    return c;
}

// ---------------------------------------------------------------------------------------

void put16(std::vector<uint8_t>& b, uint32_t v) {
    // Low byte first, as BMP requires, whatever the byte order of the machine.
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// 24-bit BI_RGB, rows bottom-up, each row padded to four bytes.
bool write_bmp(const std::string& path, Canvas& c) {
    // Rounds up to a multiple of 4: 215 pixels take 645 bytes, stored as 648.
    const uint32_t row = (static_cast<uint32_t>(c.width) * 3 + 3) & ~3u;
    const uint32_t image = row * static_cast<uint32_t>(c.height);
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // The 14-byte file header and the 40-byte info header make 54, which is also where the pixels
    // start.
    put32(b, 54 + image);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(c.width));
    put32(b, static_cast<uint32_t>(c.height));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, image);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    auto byte = [](double v) {
        // Clamping before the cast makes 280 come out as 255 instead of wrapping to 24.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    // A positive height in the header means the bottom row is stored first.
    for (int y = c.height - 1; y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            const Rgb p = c.at(x, y);
            b.push_back(byte(p.b));
            b.push_back(byte(p.g));
            b.push_back(byte(p.r));
        }
        for (uint32_t pad = static_cast<uint32_t>(c.width) * 3; pad < row; ++pad)
            b.push_back(0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its own
    // result counts too, as buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    Canvas ski = paint_ski();
    Canvas kasai = paint_kasai();
    // The directory must already exist, as fopen does not create one. If ski.bmp fails, kasai.bmp
    // is not attempted.
    if (!write_bmp(dir + "/ski.bmp", ski) || !write_bmp(dir + "/kasai.bmp", kasai)) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
        return 1;
    }
    return 0;
}
