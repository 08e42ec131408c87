// Sealed stacks against the unsealed walk: equal wherever the unsealed one writes, the
// only new pixels lie between two neighbouring lines and take the later one's texel,
// and no pixel between two neighbouring lines is left unwritten.
#include "raster_test_support.h"
#include "render/curled_page.h"
#include "render/stack_seal.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace zembrik {
namespace {

using test::GuardedSource;
using test::GuardedSurface;
using test::SENTINEL;

constexpr int32_t W = 96, H = 80;

// What one line writes on its own, with a margin of M round the surface so that a
// line's pixels just off it still count: pixel (x, y) of the surface at (x + M, y + M).
constexpr int32_t M = 64, MW = W + 2 * M, MH = H + 2 * M;

// Where a line alone writes on each row and each column of the margined surface: the
// first and last pixel (none: first > last) and the value there.
struct Span {
    int32_t first = INT32_MAX, last = INT32_MIN;
    uint32_t value = SENTINEL;
};
struct Alone {
    std::vector<Span> row, column;
};

Alone alone(const TexturedLine& l, const SourceImage& src, RunMode mode) {
    GuardedSurface s(MW, MH, SENTINEL);
    RasterState raster;
    draw_textured_line(raster, s.surface, l.x1 + M, l.y1 + M, l.x2 + M, l.y2 + M, src, l.texels,
                       mode);
    Alone out{std::vector<Span>(MH), std::vector<Span>(MW)};
    for (int32_t y = 0; y < MH; ++y) {
        for (int32_t x = 0; x < MW; ++x) {
            const uint32_t v = s.at(x, y);
            if (v == SENTINEL) continue;
            for (auto [span, at] : {std::pair{&out.row[y], x}, std::pair{&out.column[x], y}}) {
                span->first = std::min(span->first, at);
                span->last = std::max(span->last, at);
                span->value = v;
            }
        }
    }
    return out;
}

bool x_major(const TexturedLine& l) {
    return std::abs(int64_t{l.x2} - l.x1) >= std::abs(int64_t{l.y2} - l.y1);
}

// Pixel (x, y) lies between lines j - 1 and j: both write a pixel on its minor line
// along line j's axis (its row when line j is upright-ish, its column when level-ish),
// one before it and the other after; or it lies on line j's start (see below). The value line j
// writes there is put in `later` (each step writes its three pixels alike, and a line takes one
// step on each minor line).
bool between(const std::vector<Alone>& each, std::span<const TexturedLine> lines, std::size_t j,
             int32_t x, int32_t y, uint32_t& later) {
    const bool across = !x_major(lines[j]); // minor axis is x
    const int32_t at = across ? x + M : y + M;
    const Span& a = across ? each[j - 1].row[y + M] : each[j - 1].column[x + M];
    const Span& b = across ? each[j].row[y + M] : each[j].column[x + M];
    later = b.value;
    if (a.first > a.last) return false;
    if (b.first <= b.last) return (a.last < at && b.first > at) || (b.last < at && a.first > at);
    // Line j's start, which none of its steps writes: on its minor line, from line
    // j - 1's pixels to the three a step there would write.
    const TexturedLine& l = lines[j];
    const int32_t sx = l.x1 + M, sy = l.y1 - 1 + M; // the start as a pixel
    if ((across ? sy : sx) != (across ? y + M : x + M)) return false;
    const int32_t s0 = across ? sx : sy;
    const int32_t s_first = across ? s0 : s0 - 2, s_last = across ? s0 + 2 : s0;
    later = GuardedSource::texel_value(static_cast<std::size_t>(l.texels));
    return at >= std::min(a.first, s_first) && at <= std::max(a.last, s_last);
}

struct Outcome {
    int former_holes = 0; // new pixels, each checked
    int holes_left = 0;
};

// Draws `lines` unsealed and sealed (in batches of `batch` lines) and checks the rules.
void check_stack(std::span<const TexturedLine> lines, const SourceImage& src, RunMode mode,
                 std::size_t batch, Outcome& out, const char* what) {
    GuardedSurface old_walk(W, H, SENTINEL), sealed(W, H, SENTINEL);
    RasterState r1, r2;
    draw_textured_lines(r1, old_walk.surface, lines, src, mode);
    StackSeal seal;
    for (std::size_t i = 0; i < lines.size(); i += batch)
        seal_textured_lines(seal, sealed.surface,
                            lines.subspan(i, std::min(batch, lines.size() - i)), src, mode);
    draw_textured_lines(r2, sealed.surface, lines, src, mode);
    ASSERT_TRUE(sealed.bands_intact()) << what;
    EXPECT_EQ(r1.last_texel, r2.last_texel) << what;

    std::vector<Alone> each;
    for (const TexturedLine& l : lines)
        each.push_back(alone(l, src, mode));
    const Rect d = sealed.surface.damage;
    for (int32_t y = 0; y < H; ++y) {
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t before = old_walk.at(x, y), after = sealed.at(x, y);
            if (before != SENTINEL) {
                ASSERT_EQ(after, before) << what << " a written pixel changed at " << x << "," << y;
                continue;
            }
            bool inside = false, from_later = false;
            for (std::size_t j = 1; j < lines.size(); ++j) {
                uint32_t later;
                if (!between(each, lines, j, x, y, later)) continue;
                inside = true;
                from_later |= later == after;
            }
            if (after == SENTINEL) {
                if (inside) ++out.holes_left;
                continue;
            }
            ++out.former_holes;
            ASSERT_TRUE(inside && from_later)
                << what << " new pixel " << x << "," << y << " is not a neighbouring line's texel";
            ASSERT_TRUE(x >= d.left && x < d.right && y >= d.top && y < d.bottom)
                << what << " new pixel outside the damage";
        }
    }
}

// A stack of nearly parallel lines with random spacing: a leaning curl band (column
// runs) or an image in perspective, magnified (row runs).
std::vector<TexturedLine> random_stack(std::mt19937& rng, RunMode mode, int32_t src_w,
                                       int32_t src_h) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int n = 2 + static_cast<int>(u(rng) * 60);
    const double angle = u(rng) * 6.2832;
    const double length = 10 + u(rng) * 110;
    const double spacing = 0.3 + u(rng) * 5.5;
    const double spread = u(rng) * 2.0 - 1.0; // direction of the spacing off the normal
    const double drift = (u(rng) - 0.5) * 0.02;
    double cx = u(rng) * W, cy = u(rng) * H;
    std::vector<TexturedLine> out;
    for (int i = 0; i < n; ++i) {
        const double a = angle + drift * i;
        const double dx = std::cos(a) * length / 2, dy = std::sin(a) * length / 2;
        TexturedLine l;
        l.x1 = static_cast<int32_t>(std::lround(cx - dx));
        l.y1 = static_cast<int32_t>(std::lround(cy - dy));
        l.x2 = static_cast<int32_t>(std::lround(cx + dx));
        l.y2 = static_cast<int32_t>(std::lround(cy + dy));
        const int32_t k = i % (mode == RunMode::column ? src_w : src_h);
        l.texels = mode == RunMode::column ? int64_t{src_w} * (src_h - 1) + k : int64_t{k} * src_w;
        out.push_back(l);
        cx += std::cos(a + 1.5708 + spread) * spacing;
        cy += std::sin(a + 1.5708 + spread) * spacing;
    }
    return out;
}

TEST(StackSeal, RandomStacksKeepEveryWrittenPixelAndLeaveNoGap) {
    GuardedSource source(64, 64);
    const SourceImage src{.pixels = source.span(), .width = 64, .height = 64};
    std::mt19937 rng(23);
    Outcome out;
    for (int c = 0; c < 300; ++c) {
        const RunMode mode = c % 2 == 0 ? RunMode::column : RunMode::row;
        const std::vector<TexturedLine> lines = random_stack(rng, mode, 64, 64);
        const std::size_t batch = 1 + static_cast<std::size_t>(rng() % 20);
        check_stack(lines, src, mode, batch, out, ("case " + std::to_string(c)).c_str());
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(out.holes_left, 0);
    EXPECT_GT(out.former_holes, 1000) << "the stacks must show the cracks they mend";
}

// The curled half at the turn of the widest curl, over views of every spin, tilt and
// roll, then at random views: drawn sealed (draw_curled_page) and unsealed (its samples'
// lines alone).
TEST(StackSeal, CurledPageScanHasNoIsolatedHoles) {
    constexpr int32_t FW = 1024, FH = 768;
    const PageSize page{};
    GuardedSource source(page.width, page.height);
    const SourceImage src{.pixels = source.span(), .width = page.width, .height = page.height};
    GuardedSurface sealed(FW, FH, SENTINEL), old_walk(FW, FH, SENTINEL);
    int old_holes = 0, views_with_holes = 0, new_pixels = 0;
    const auto isolated = [&](const GuardedSurface& s) {
        int n = 0;
        for (int32_t y = 1; y + 1 < FH; ++y)
            for (int32_t x = 1; x + 1 < FW; ++x)
                n += s.at(x, y) == SENTINEL && s.at(x - 1, y) != SENTINEL &&
                     s.at(x + 1, y) != SENTINEL && s.at(x, y - 1) != SENTINEL &&
                     s.at(x, y + 1) != SENTINEL;
        return n;
    };
    const auto check_view = [&](ViewState view) {
        sealed.surface.clear_damage();
        std::fill_n(sealed.surface.pixels, FW * FH, SENTINEL);
        std::fill_n(old_walk.surface.pixels, FW * FH, SENTINEL);
        RasterState r1, r2;
        ViewState v2 = view;
        draw_curled_page(view, r1, sealed.surface, source.surface, page);
        std::vector<TexturedLine> lines;
        walk_curl_samples<true>(v2, page, [&](const CurlSample& s) {
            if (s.draws)
                lines.push_back({s.top.x, s.top.y, s.bottom.x, s.bottom.y,
                                 curl_run_start(page, v2.turn_side, s.col)});
        });
        draw_textured_lines(r2, old_walk.surface, lines, src, RunMode::column);
        for (int32_t i = 0; i < FW * FH; ++i) {
            const uint32_t a = old_walk.surface.pixels[i], b = sealed.surface.pixels[i];
            if (a != SENTINEL) {
                ASSERT_EQ(b, a) << "a written pixel changed";
            } else if (b != SENTINEL) {
                ++new_pixels;
                // a texel of the page: its column run is one of the stack's lines
                const int64_t t = GuardedSource::index_of(b);
                bool of_a_line = false;
                for (const TexturedLine& l : lines)
                    of_a_line |= t <= l.texels && (l.texels - t) % page.width == 0;
                ASSERT_TRUE(of_a_line);
            }
        }
        const int h = isolated(old_walk);
        old_holes += h;
        views_with_holes += h > 0;
        EXPECT_EQ(isolated(sealed), 0)
            << view.turn_angle << " " << view.view_distance << " " << view.spin_angle << " "
            << view.tilt_angle << " " << view.roll_angle;
    };
    for (int spin = 0; spin < 8; ++spin) {
        for (int tilt = 0; tilt < 8; ++tilt) {
            for (int roll = 0; roll < 9; ++roll) {
                ViewState view;
                view.centre_x = FW / 2;
                view.centre_y = FH / 2;
                view.turn_angle = 15708;
                view.turn_side = roll % 2 == 0 ? TurnSide::left : TurnSide::right;
                set_spin_angle(view, spin * 0.785);
                set_tilt_angle(view, -0.7 + tilt * 0.2);
                set_roll_angle(view, -1.57 + (roll - 4) * 0.3);
                check_view(view);
                if (HasFatalFailure()) return;
            }
        }
    }
    EXPECT_GT(views_with_holes, 20) << "the scan must reach the views that cracked";
    // Random views: any turn, distance, spin, tilt and roll.
    std::mt19937 rng(15708);
    std::uniform_real_distribution<double> angle(-3.1416, 3.1416);
    for (int i = 0; i < 150; ++i) {
        ViewState view;
        view.centre_x = FW / 2;
        view.centre_y = FH / 2;
        view.turn_angle = static_cast<int32_t>(rng() % 31401);
        view.turn_side = i % 2 == 0 ? TurnSide::left : TurnSide::right;
        view.view_distance = 300 + static_cast<int32_t>(rng() % 3000);
        set_spin_angle(view, angle(rng));
        set_tilt_angle(view, angle(rng) / 2);
        set_roll_angle(view, angle(rng));
        check_view(view);
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(new_pixels, old_holes);
    std::printf("unsealed: %d isolated holes in %d of 726 views; sealed: %d new pixels\n",
                old_holes, views_with_holes, new_pixels);
}

} // namespace
} // namespace zembrik
