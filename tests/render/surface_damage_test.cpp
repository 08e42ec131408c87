// Every render primitive widens the damage rectangle of its destination over each
// pixel it writes, for ends inside, across and far outside the surface; a frame resets only
// that range from the snapshot, so a write outside it would stay on screen.
#include "raster_test_support.h"
#include "render/surface_ops.h"
#include "render/textured_line.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace zembrik {
namespace {

using test::GuardedSource;
using test::GuardedSurface;

// Supplies the random arguments for the draws. The engine has a fixed seed and each draw advances
// it, so the arguments of a case depend on all the cases before it.
class Ends {
  public:
    explicit Ends(uint64_t seed) : rng_(seed) {}
    // Both ends are included, and lo must not exceed hi.
    int64_t between(int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
    }
    // Mixes three ranges so that clipping is met near the edges as well as far away. For a limit
    // of 48, half the draws fall in -3..51, a quarter in -240..240 and a quarter anywhere in
    // int32.
    int32_t coordinate(int32_t limit) {
        switch (between(0, 3)) {
        case 0:
        case 1:
            return static_cast<int32_t>(between(-3, limit + 3));
        case 2:
            // The limit is widened before it is multiplied, so the product is formed in 64 bits.
            return static_cast<int32_t>(between(-5 * int64_t{limit}, 5 * int64_t{limit}));
        default:
            return static_cast<int32_t>(between(INT32_MIN, INT32_MAX));
        }
    }

  private:
    std::mt19937_64 rng_;
};

// One random call of a primitive on a w x h destination whose pixels start at 0.
using Draw = std::function<void(Ends&, DrawSurface&, const GuardedSource&)>;

struct Primitive {
    const char* name;
    Draw draw;
};

const Primitive PRIMITIVES[] = {
    {"textured line",
     [](Ends& r, DrawSurface& dst, const GuardedSource& src) {
         RasterState raster;
         // Nonzero, so a pixel that receives this word can be told from the starting 0.
         raster.last_texel = 0x00777777;
         const RunMode mode = r.between(0, 1) ? RunMode::row : RunMode::column;
         const int64_t count = static_cast<int64_t>(src.size());
         // The offset before the mode runs from a whole source length before the first texel to
         // one length past the end: for 20 texels, -20..40.
         draw_textured_line(
             raster, dst, r.coordinate(dst.width), r.coordinate(dst.height),
             r.coordinate(dst.width), r.coordinate(dst.height),
             SourceImage{.pixels = src.span(), .width = src.width, .height = src.height},
             r.between(-count, 2 * count), mode);
     }},
    {"quad fill and outline",
     [](Ends& r, DrawSurface& dst, const GuardedSource&) {
         // The corners are drawn independently, so crossed, folded and zero-area quads occur as
         // well as convex ones.
         ScreenPoint q[4];
         for (ScreenPoint& p : q)
             p = {r.coordinate(dst.width), r.coordinate(dst.height)};
         stroke_and_fill_quad(dst, q, 0x00123456, 0x00654321);
     }},
    {"quad fill alone",
     [](Ends& r, DrawSurface& dst, const GuardedSource&) {
         ScreenPoint q[4];
         for (ScreenPoint& p : q)
             p = {r.coordinate(dst.width), r.coordinate(dst.height)};
         fill_quad_path(dst, q, 0x00123456);
     }},
    {"quad outline alone",
     [](Ends& r, DrawSurface& dst, const GuardedSource&) {
         ScreenPoint q[4];
         for (ScreenPoint& p : q)
             p = {r.coordinate(dst.width), r.coordinate(dst.height)};
         stroke_quad_path(dst, q, 0x00654321);
     }},
    {"pattern fill",
     [](Ends& r, DrawSurface& dst, const GuardedSource&) {
         // Width and height come from the same ranges as the position, so zero and negative sizes
         // are tried too.
         fill_solid_rect(dst, r.coordinate(dst.width), r.coordinate(dst.height),
                         r.coordinate(dst.width), r.coordinate(dst.height), 0x00ABCDEF);
     }},
    {"block copy",
     [](Ends& r, DrawSurface& dst, const GuardedSource& src) {
         // The last two coordinates are scaled to the source rather than the destination, so that
         // its edges are crossed as well.
         block_copy(dst, r.coordinate(dst.width), r.coordinate(dst.height), r.coordinate(dst.width),
                    r.coordinate(dst.height), src.surface, r.coordinate(src.width),
                    r.coordinate(src.height));
     }},
};

TEST(SurfaceDamage, EveryWriteLiesInsideTheDamage) {
    for (const Primitive& primitive : PRIMITIVES) {
        // Each primitive starts again from the same seed, so adding or reordering table entries
        // leaves the cases of the others unchanged.
        Ends r(0xDA3A6E);
        for (int i = 0; i < 2000; ++i) {
            const int32_t w = static_cast<int32_t>(r.between(1, 48));
            const int32_t h = static_cast<int32_t>(r.between(1, 40));
            GuardedSurface dst(w, h);
            GuardedSource src(static_cast<int32_t>(r.between(1, 30)),
                              static_cast<int32_t>(r.between(1, 30)));
            // This has to come before the draw: a new surface is wholly damaged, and the check
            // below would then hold for whatever was drawn.
            dst.surface.clear_damage();
            primitive.draw(r, dst.surface, src);
            const DrawSurface& s = dst.surface;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    // Only nonzero pixels count as written, so the check relies on draws that
                    // write nonzero words.
                    if (dst.at(x, y) == 0) continue;
                    // Right and bottom are exclusive. The test works in one direction only: damage
                    // larger than the pixels written also passes.
                    ASSERT_TRUE(s.damage.left <= x && x < s.damage.right && s.damage.top <= y &&
                                y < s.damage.bottom)
                        << primitive.name << " case " << i << ": (" << x << ", " << y
                        << ") outside columns " << s.damage.left << ".." << s.damage.right
                        << ", rows " << s.damage.top << ".." << s.damage.bottom;
                }
        }
    }
}

TEST(SurfaceDamage, GrowsByUnionAndStartsFromNothingAfterAClear) {
    DrawSurface s;
    EXPECT_TRUE(s.has_damage()); // a new surface is wholly damaged
    EXPECT_EQ(s.damage.right, INT32_MAX);
    EXPECT_EQ(s.damage.bottom, INT32_MAX);
    s.clear_damage();
    EXPECT_FALSE(s.has_damage());
    s.add_damage({50, 5, 60, 8});
    // Left and bottom come from this rectangle, top and right from the first, which gives 10, 5,
    // 60, 30.
    s.add_damage({10, 20, 12, 30}); // the box around both: one rectangle
    s.add_damage({55, 6, 58, 7});
    s.add_damage({30, 1, 30, 40}); // empty: no change
    // Zero height, though it spans more columns than the box. Counting it would move left to 0,
    // top to 3 and right to 90.
    s.add_damage({0, 3, 90, 3});
    EXPECT_EQ(s.damage.left, 10);
    EXPECT_EQ(s.damage.top, 5);
    EXPECT_EQ(s.damage.right, 60);
    EXPECT_EQ(s.damage.bottom, 30);
    // Returns to the state of a new surface, with INT32_MAX as the open end instead of the real
    // width.
    s.mark_all_damaged();
    EXPECT_EQ(s.damage.left, 0);
    EXPECT_EQ(s.damage.top, 0);
    EXPECT_EQ(s.damage.right, INT32_MAX);
}

} // namespace
} // namespace zembrik
