// Random endpoints, quads, view states and page sizes thrown at the textured line, the
// quad mapper, the curled page, the path fill and the pattern fill / block copy. Each
// destination sits inside a sentinel band that must stay untouched; each source is an
// exact heap allocation (ASan watches its edges) whose every pixel is coded, so a pixel
// that comes from anywhere else shows. The path is also checked pixel by pixel against
// the rules evaluated directly.
#include "render/curled_page.h"
#include "render/quad_mapper.h"
#include "render/surface_ops.h"
#include "render/textured_line.h"
#include "tests/render/raster_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace zembrik {
namespace {

using test::GuardedSurface;

// The largest source here is 64 by 64, so codes run from 0x00400000 to 0x00400FFF and cannot be
// mistaken for 0 or START_TEXEL. A larger source must still keep clear of both.
constexpr uint32_t CODE = 0x00400000u; // source pixel i holds CODE + i
constexpr uint32_t START_TEXEL = 0x00333333u;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_raster: %s\n", what);
    std::abort();
}

struct Source {
    std::vector<uint32_t> pixels;
    DrawSurface surface;
    // The width is widened before multiplying, so the product is formed in size_t. The vector
    // holds exactly w * h pixels, which lets a read one past the end show.
    Source(int32_t w, int32_t h) : pixels(static_cast<std::size_t>(w) * h) {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = CODE + static_cast<uint32_t>(i);
        wrap_surface(surface, pixels.data(), w, h);
    }
};

// Every written pixel is 0 (untouched), the starting last_texel or a source pixel.
void check_pixels(const GuardedSurface& dst, std::size_t source_size) {
    // The bands come first: a write outside the destination is reported as such, even if the
    // pixels inside are wrong as well.
    if (!dst.bands_intact()) fail("write outside the destination");
    for (std::size_t i = 0; i < dst.surface.pixel_count(); ++i) {
        const uint32_t v = dst.surface.pixels[i];
        if (v == 0 || v == START_TEXEL) continue;
        // Testing v < CODE first keeps the subtraction from wrapping. With a source of 100 pixels,
        // 0x00400063 is the last value accepted and 0x00400064 fails.
        if (v < CODE || v - CODE >= source_size) fail("pixel not taken from the source");
    }
}

// Draws from four scales, so that ordinary and extreme coordinates both turn up: eighths within
// about 4096 of zero, 1/1024 steps within about two million, whole 64-bit integers far beyond the
// int32 range, and raw bit patterns.
double any_double(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return in.ConsumeIntegral<int16_t>() / 8.0;
    case 1:
        return in.ConsumeIntegral<int32_t>() / 1024.0;
    case 2:
        return static_cast<double>(in.ConsumeIntegral<int64_t>());
    default: {
        const uint64_t bits = in.ConsumeIntegral<uint64_t>(); // NaN and infinity too
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    }
}

ViewState any_view(FuzzedDataProvider& in) {
    ViewState v;
    // One branch sets angles up to about 32.8 either way through the setters. The other fills each
    // sine and cosine on its own, so the pairs need not belong to any angle and the renderer has
    // to cope with that.
    if (in.ConsumeBool()) {
        const double spin = in.ConsumeIntegral<int16_t>() / 1000.0;
        const double roll = in.ConsumeIntegral<int16_t>() / 1000.0;
        const double tilt = in.ConsumeIntegral<int16_t>() / 1000.0;
        set_spin_angle(v, spin);
        set_roll_angle(v, roll);
        set_tilt_angle(v, tilt);
    } else {
        v.spin_cos = any_double(in);
        v.spin_sin = any_double(in);
        v.roll_cos = any_double(in);
        v.roll_sin = any_double(in);
        v.tilt_cos = any_double(in);
        v.tilt_sin = any_double(in);
    }
    v.view_distance = in.ConsumeIntegral<int32_t>();
    v.centre_x = in.ConsumeIntegralInRange<int32_t>(-300, 400);
    v.centre_y = in.ConsumeIntegralInRange<int32_t>(-300, 400);
    v.turn_angle = in.ConsumeIntegral<int32_t>();
    v.turn_side = static_cast<TurnSide>(in.ConsumeIntegralInRange<int32_t>(0, 3));
    return v;
}

// Some of the line engine's fast paths turned off, so each path and the general one are
// reached on their own (the last byte read: without it every path is on).
uint32_t any_paths_off(FuzzedDataProvider& in) {
    return in.ConsumeIntegral<uint8_t>() & ALL_FAST_PATHS;
}

void fuzz_line(FuzzedDataProvider& in, GuardedSurface& dst) {
    Source src(in.ConsumeIntegralInRange<int32_t>(1, 32),
               in.ConsumeIntegralInRange<int32_t>(1, 32));
    RasterState raster;
    raster.last_texel = START_TEXEL;
    const int32_t x1 = in.ConsumeIntegral<int32_t>(), y1 = in.ConsumeIntegral<int32_t>();
    const int32_t x2 = in.ConsumeIntegral<int32_t>(), y2 = in.ConsumeIntegral<int32_t>();
    // Half the cases use the full 64-bit range to provoke overflow; the rest stay within 2000 of
    // zero, nearer the size of a real source.
    const int64_t texels = in.ConsumeBool() ? in.ConsumeIntegral<int64_t>()
                                            : in.ConsumeIntegralInRange<int64_t>(-2000, 2000);
    // The height and width handed over may disagree with the pixels span, be negative or be huge.
    // Whatever they claim, the line must take its texels from inside the span.
    const int32_t src_height =
        in.ConsumeBool() ? src.surface.height : in.ConsumeIntegral<int32_t>();
    const int32_t src_width = in.ConsumeBool() ? src.surface.width : in.ConsumeIntegral<int32_t>();
    // Row comes from the first flag and column from the second; failing both, any 32-bit value is
    // cast, so modes that have no enumerator are tried too.
    const RunMode mode = in.ConsumeBool()   ? RunMode::row
                         : in.ConsumeBool() ? RunMode::column
                                            : static_cast<RunMode>(in.ConsumeIntegral<int32_t>());
    // Drawn after the other values, so an input that runs out early gets 0 here and keeps every
    // fast path on. A new draw belongs above this line.
    raster.paths_off = any_paths_off(in);
    draw_textured_line(raster, dst.surface, x1, y1, x2, y2,
                       SourceImage{.pixels = src.pixels, .width = src_width, .height = src_height},
                       texels, mode);
    check_pixels(dst, src.pixels.size());
}

void fuzz_quad(FuzzedDataProvider& in, GuardedSurface& dst) {
    Source src(in.ConsumeIntegralInRange<int32_t>(1, 40),
               in.ConsumeIntegralInRange<int32_t>(1, 40));
    ViewState view = any_view(in);
    RasterState raster;
    raster.last_texel = START_TEXEL;
    WorldQuad quad;
    for (WorldPoint& c : quad.corner)
        c = {any_double(in), any_double(in), any_double(in)};
    // The claimed size can be zero, negative or up to 50, while the source itself has at most 40
    // pixels a side.
    const int32_t w =
        in.ConsumeBool() ? src.surface.width : in.ConsumeIntegralInRange<int32_t>(-2, 50);
    const int32_t h =
        in.ConsumeBool() ? src.surface.height : in.ConsumeIntegralInRange<int32_t>(-2, 50);
    raster.paths_off = any_paths_off(in);
    map_textured_quad(view, raster, dst.surface,
                      SourceImage{.pixels = src.pixels, .width = w, .height = h}, quad);
    check_pixels(dst, src.pixels.size());
}

void fuzz_curl(FuzzedDataProvider& in, GuardedSurface& dst) {
    Source page(in.ConsumeIntegralInRange<int32_t>(1, 64),
                in.ConsumeIntegralInRange<int32_t>(1, 64));
    ViewState view = any_view(in);
    RasterState raster;
    raster.last_texel = START_TEXEL;
    PageSize size;
    // The page size is drawn apart from the page surface, which is at most 64 a side, so it can
    // exceed the surface or be zero or negative.
    size.width = in.ConsumeIntegralInRange<int32_t>(-4, 600);
    size.height = in.ConsumeIntegralInRange<int32_t>(-4, 600);
    // Half the cases keep half_width in step with width (width 7 gives 3); the others let the two
    // disagree.
    size.half_width =
        in.ConsumeBool() ? size.width >> 1 : in.ConsumeIntegralInRange<int32_t>(-4, 300);
    raster.paths_off = any_paths_off(in);
    draw_curled_page(view, raster, dst.surface, page.surface, size);
    check_pixels(dst, page.pixels.size());
}

void fuzz_path(FuzzedDataProvider& in, GuardedSurface& dst) {
    ScreenPoint q[4];
    // Near corners fall in or around a destination of at most 96 a side, so the path really
    // crosses pixels. Far ones span all of int32 and strain the arithmetic instead.
    const bool near = in.ConsumeBool();
    for (ScreenPoint& p : q) {
        p.x = near ? in.ConsumeIntegralInRange<int32_t>(-64, 160) : in.ConsumeIntegral<int32_t>();
        p.y = near ? in.ConsumeIntegralInRange<int32_t>(-64, 160) : in.ConsumeIntegral<int32_t>();
    }
    // These colours have red in the low byte, while the surface has it in the third: 0x0000FF must
    // come out as 0x00FF0000, the value given to reference_path below. Green, 0x00FF00, is the
    // same in both orders.
    stroke_and_fill_quad(dst.surface, q, 0x0000FF, 0x00FF00);
    if (!dst.bands_intact()) fail("path wrote outside the destination");
#if defined(__SIZEOF_INT128__)
    // This comparison is built only where the compiler has a 128-bit integer; elsewhere the path
    // is checked for stray writes alone.
    const int32_t w = dst.surface.width, h = dst.surface.height;
    const std::vector<uint32_t> expected = test::reference_path(w, h, q, 0x00FF0000, 0x0000FF00);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (dst.at(x, y) != expected[static_cast<std::size_t>(y) * w + x])
                fail("path pixel differs from its rule");
#endif
}

void fuzz_blit(FuzzedDataProvider& in, GuardedSurface& dst) {
    Source src(in.ConsumeIntegralInRange<int32_t>(1, 64),
               in.ConsumeIntegralInRange<int32_t>(1, 64));
    // Position and size cover all of int32, negative sizes included, so sums such as x + w can
    // overflow 32 bits unless the callee clips with care.
    const int32_t x = in.ConsumeIntegral<int32_t>(), y = in.ConsumeIntegral<int32_t>();
    const int32_t w = in.ConsumeIntegral<int32_t>(), h = in.ConsumeIntegral<int32_t>();
    if (in.ConsumeBool()) {
        pattern_fill(dst.surface, x, y, w, h, 0x00000102);
        // A fill writes its own pattern rather than coded source pixels, so check_pixels does not
        // apply and only the bands are tested.
        if (!dst.bands_intact()) fail("fill wrote outside the destination");
    } else {
        block_copy(dst.surface, x, y, w, h, src.surface, in.ConsumeIntegral<int32_t>(),
                   in.ConsumeIntegral<int32_t>());
        check_pixels(dst, src.pixels.size());
    }
}

} // namespace
} // namespace zembrik

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zembrik;
    FuzzedDataProvider in(data, size);
    // Both ends of the range are included, so 4 reaches the default case. An empty input yields
    // the lowest values: a line on a destination of one pixel.
    const int op = in.ConsumeIntegralInRange<int>(0, 4);
    // Each input gets a new destination, since check_pixels takes 0 to mean untouched and pixels
    // left from an earlier run would confuse it.
    GuardedSurface dst(in.ConsumeIntegralInRange<int32_t>(1, 96),
                       in.ConsumeIntegralInRange<int32_t>(1, 96));
    switch (op) {
    case 0:
        fuzz_line(in, dst);
        break;
    case 1:
        fuzz_quad(in, dst);
        break;
    case 2:
        fuzz_curl(in, dst);
        break;
    case 3:
        fuzz_path(in, dst);
        break;
    default:
        fuzz_blit(in, dst);
        break;
    }
    return 0;
}
