/*
 * Draws the globe one pixel at a time, with no state kept between pixels or frames. Each pixel
 * starts as sky; inside the disc, the view-space normal is rotated into globe space to look up
 * land, sea and clouds, while the light uses the unrotated normal and so stays fixed as the
 * surface turns. All patterns come from one integer hash, which feeds lattice values, smooth noise
 * and then sums of octaves. Colours stay floating point until they are packed at the end.
 */
#include "resources/globe/globe_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zembrik {
namespace {

struct Vec3 {
    double x, y, z;
};

double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Needs a non-zero vector, since the length is a divisor.
Vec3 normalised(Vec3 v) {
    const double n = std::sqrt(dot(v, v));
    return {v.x / n, v.y / n, v.z / n};
}

struct Colour {
    double r, g, b; // 0..1
};

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scale(Colour c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Rises from 0 at e0 to 1 at e1 with a flat slope at both ends; the two edges must differ. Between
// 0 and 1, the value 0.25 gives 0.0625 * 2.5 = 0.15625.
double smoothstep(double e0, double e1, double v) {
    const double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Works in unsigned arithmetic, where overflow and negative coordinates wrap in a defined way.
// Changing a constant or a shift redraws the land, clouds and stars.
uint32_t hash3(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= static_cast<uint32_t>(z) * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA77u;
    return h ^ (h >> 13);
}

// Divides the low 24 bits by their largest value, so both 0 and 1 can occur.
double lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    return static_cast<double>(hash3(x, y, z, seed) & 0xFFFFFFu) / static_cast<double>(0xFFFFFF);
}

// Trilinear value noise in 0..1 with a smooth fade between lattice points.
double value_noise(Vec3 p, uint32_t seed) {
    // Floor, not a plain cast: -0.3 belongs to cell -1 with fraction 0.7, whereas truncation would
    // give cell 0 and a negative fraction.
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy),
               iz = static_cast<int32_t>(fz);
    const double tx = smoothstep(0, 1, p.x - fx), ty = smoothstep(0, 1, p.y - fy),
                 tz = smoothstep(0, 1, p.z - fz);
    double plane[2];
    // Each pass blends the four corners of one z plane; the return line then blends the two
    // planes.
    for (int dz = 0; dz < 2; ++dz) {
        const double a = lattice(ix, iy, iz + dz, seed), b = lattice(ix + 1, iy, iz + dz, seed);
        const double c = lattice(ix, iy + 1, iz + dz, seed),
                     d = lattice(ix + 1, iy + 1, iz + dz, seed);
        const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        plane[dz] = top + (bottom - top) * ty;
    }
    return plane[0] + (plane[1] - plane[0]) * tz;
}

// Needs at least one octave, or the division is 0 / 0. Each octave has half the weight of the last
// and its own seed. Dividing by the total (0.96875 for five) brings the sum back to 0..1.
double fractal_noise(Vec3 p, int octaves, uint32_t seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * value_noise(p, seed + static_cast<uint32_t>(i));
        total += amplitude;
        amplitude *= 0.5;
        // With a factor of exactly 2, every lattice point would fall on a lattice point of the
        // next octave.
        p = {p.x * 2.03, p.y * 2.03, p.z * 2.03};
    }
    return sum / total;
}

constexpr Colour DEEP_OCEAN{0.02, 0.10, 0.32};
constexpr Colour SHALLOW_OCEAN{0.06, 0.30, 0.58};
constexpr Colour LOWLAND{0.16, 0.46, 0.16};
constexpr Colour HIGHLAND{0.45, 0.38, 0.20};
constexpr Colour DESERT{0.76, 0.66, 0.42};
constexpr Colour ICE{0.92, 0.95, 0.98};
constexpr Colour ATMOSPHERE{0.35, 0.60, 1.00};
constexpr double AXIAL_TILT = 0.35; // radians, leaning to the right

// Surface colour and whether it is water, at a point of the unit sphere in globe space.
Colour surface_colour(Vec3 p, bool& water) {
    const Vec3 q{p.x * 1.7 + 11.3, p.y * 1.7 + 5.1, p.z * 1.7 - 7.9};
    const double height = fractal_noise(q, 5, 7);
    const double latitude = std::abs(p.y); // sine of the latitude
    constexpr double SEA_LEVEL = 0.53;
    water = height < SEA_LEVEL;
    Colour c;
    if (water) {
        c = mix(DEEP_OCEAN, SHALLOW_OCEAN, smoothstep(SEA_LEVEL - 0.15, SEA_LEVEL, height));
    } else {
        const double up = smoothstep(SEA_LEVEL, SEA_LEVEL + 0.2, height);
        c = mix(LOWLAND, HIGHLAND, up);
        // Dry belts near the tropics.
        const double dryness = fractal_noise({q.x * 2, q.y * 2, q.z * 2}, 3, 31);
        // Full strength for a latitude sine of 0.20 to 0.50, fading to nothing at 0.80; the
        // equator keeps about a quarter.
        const double tropic = 1 - smoothstep(0.15, 0.45, std::abs(latitude - 0.35));
        c = mix(c, DESERT, smoothstep(0.5, 0.7, dryness) * tropic);
    }
    // The terrain height moves the ice edge by up to 0.03 either way, so it does not follow a
    // perfect circle.
    const double ice = smoothstep(0.86, 0.92, latitude + 0.06 * (height - 0.5));
    c = mix(c, ICE, ice);
    // Frozen sea must not get the sun glint that the caller adds to water.
    if (ice > 0.5) water = false;
    return c;
}

double cloud_cover(Vec3 p) {
    // The larger y factor squeezes the pattern from north to south, drawing the clouds out along
    // the latitudes.
    const double n = fractal_noise({p.x * 3.1 - 2.0, p.y * 5.2 + 9.0, p.z * 3.1 + 4.0}, 4, 101);
    return smoothstep(0.55, 0.75, n) * 0.85;
}

Colour sky(int32_t x, int32_t y, int32_t height) {
    const double t = static_cast<double>(y) / std::max(1, height - 1);
    Colour c = mix({0.01, 0.01, 0.05}, {0.03, 0.02, 0.09}, t);
    // The frame index takes no part, so the stars stay in place. Separate bits of the hash choose
    // whether there is a star, its brightness and its tint.
    const uint32_t h = hash3(x, y, 0, 977);
    if ((h & 0x3FFu) < 3) { // about 0.3% of the sky holds a star
        const double brightness = 0.45 + 0.55 * static_cast<double>((h >> 10) & 0xFFu) / 255.0;
        const double warm = static_cast<double>((h >> 18) & 0xFFu) / 255.0;
        c = mix({brightness, brightness, brightness * 0.9},
                {brightness * 0.85, brightness * 0.9, brightness}, warm);
    }
    return c;
}

// The clamp keeps a channel above 1 from spilling into its neighbour's byte; 0.5 becomes 127.5 and
// rounds to 128.
uint32_t to_pixel(Colour c) {
    const auto channel = [](double v) {
        return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0));
    };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

} // namespace

void render_globe_frame(uint32_t index, int32_t width, int32_t height, std::span<uint32_t> pixels) {
    // Refuses a bad size or a short buffer and leaves the pixels as they were.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    // Frame 1 shows longitude 0; the globe turns eastward, one turn per GLOBE_TURN_FRAMES.
    const double turn = 2 * std::numbers::pi * (static_cast<double>(index) - 1.0) /
                        static_cast<double>(GLOBE_TURN_FRAMES);
    const double ct = std::cos(turn), st = std::sin(turn);
    const double ca = std::cos(AXIAL_TILT), sa = std::sin(AXIAL_TILT);
    const Vec3 light = normalised({-0.55, 0.45, 0.70});
    // Halfway between the light and the viewer, who looks along z; the glint peaks where the
    // normal matches it.
    const Vec3 half_vector = normalised({light.x, light.y, light.z + 1.0});

    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            Colour out = sky(x, y, height);
            // Measured from the pixel's centre in units of the radius. Centre and radius are fixed
            // in pixels, so another image size crops the globe or adds sky without scaling it.
            const double dx = (x + 0.5 - GLOBE_CENTRE_X) / GLOBE_RADIUS;
            const double dy = (GLOBE_CENTRE_Y - (y + 0.5)) / GLOBE_RADIUS;
            const double r2 = dx * dx + dy * dy;
            const double r = std::sqrt(r2);
            if (r < 1.0) {
                // On a unit sphere this is both the surface point and its normal; r below 1 keeps
                // the root real.
                const Vec3 n{dx, dy, std::sqrt(1.0 - r2)}; // view space, z toward the viewer
                // Undo the axial tilt (about z), then the turn (about the globe's axis).
                const Vec3 tilted{n.x * ca - n.y * sa, n.x * sa + n.y * ca, n.z};
                // The tilt has to be undone first: in the other order the axis itself would swing
                // round with the turn.
                const Vec3 g{tilted.x * ct - tilted.z * st, tilted.y,
                             tilted.x * st + tilted.z * ct};
                bool water = false;
                Colour c = surface_colour(g, water);
                const double clouds = cloud_cover(g);
                c = mix(c, {0.95, 0.95, 0.97}, clouds);
                const double diffuse = std::max(0.0, dot(n, light));
                // The small constant keeps the night side faintly visible.
                const double lit = 0.06 + 0.94 * diffuse;
                c = scale(c, lit);
                if (water && clouds < 0.3) {
                    const double spec = std::pow(std::max(0.0, dot(n, half_vector)), 60.0);
                    c = mix(c, {1, 1, 1}, 0.35 * spec);
                }
                // A thin blue haze toward the limb.
                const double limb = std::pow(r, 6.0) * (0.15 + 0.85 * diffuse);
                c = mix(c, scale(ATMOSPHERE, 0.8), 0.5 * limb);
                // Smooth the rim over about one pixel.
                const double coverage = clamp01((1.0 - r) * GLOBE_RADIUS + 0.5);
                out = mix(out, c, coverage);
            } else if (r < 1.08) {
                // Atmosphere glow just outside the rim, brighter on the lit side.
                const double fall = 1.0 - (r - 1.0) / 0.08;
                const double side = clamp01(0.35 + 0.65 * ((dx * light.x + dy * light.y) / r));
                out = mix(out, ATMOSPHERE, 0.55 * fall * fall * side);
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = to_pixel(out);
        }
    }
}

} // namespace zembrik
