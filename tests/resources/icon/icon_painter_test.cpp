/*
 * Checks the painted icon by sampling rather than against a stored picture. Chosen points must
 * have the colour of the part drawn there, small sizes must match the largest one averaged down,
 * edges must hold partly covered pixels, and sides out of range must be clamped. Points are given
 * in units of a 32-unit square, so one table serves several sizes.
 */
#include "resources/icon/icon_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace zembrik::icon {
namespace {

// Wider than the stored bytes so that a failure message prints numbers; a uint8_t would be
// streamed as a character.
struct Rgba {
    int r, g, b, a;
};

// The pixel that holds the point (ux, uy) of the drawing's 32-unit square.
Rgba pixel_at(const IconImage& image, double ux, double uy) {
    // Truncation picks the pixel containing the point: ux = 10.5 is column 21 at side 64 and 84 at
    // side 256. Both coordinates must stay below 32, or the index runs into the next row or past
    // the buffer.
    const auto x = static_cast<std::size_t>(ux * image.side / 32.0);
    const auto y = static_cast<std::size_t>(uy * image.side / 32.0);
    const uint8_t* p = image.rgba.data() + (y * static_cast<std::size_t>(image.side) + x) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

// A predicate instead of an exact colour, since shaded parts are only held to a range or to an
// order of channels.
struct PointCase {
    const char* what;
    double ux, uy;
    std::function<bool(Rgba)> looks_right;
};

TEST(IconPainter, EachPartOfThePictureIsWhereTheDrawingPutsIt) {
    const PointCase cases[] = {
        {"clear corner above the sheet", 1.0, 1.0, [](Rgba c) { return c.a == 0; }},
        {"clear below the sheet", 16.0, 30.5, [](Rgba c) { return c.a == 0; }},
        {"flat paper under the globe", 13.0, 24.5,
         [](Rgba c) { return c.a == 255 && c.r == 0xF3 && c.g == 0xF3 && c.b == 0xF3; }},
        {"sea, lit side", 10.5, 12.0,
         [](Rgba c) { return c.a == 255 && c.b > c.g && c.g > c.r && c.b > 0xC0; }},
        {"sea, dark side", 13.5, 14.0,
         [](Rgba c) { return c.a == 255 && c.b > 2 * c.r && c.b < 0xC0; }},
        {"land", 8.5, 14.5, [](Rgba c) { return c.a == 255 && c.g > c.r && c.g > c.b; }},
        {"curling half near its spine", 17.5, 12.0,
         [](Rgba c) { return c.a == 255 && c.r == c.g && c.g == c.b && c.r < 0xD8; }},
        {"curling half at its edge", 28.5, 12.0,
         [](Rgba c) { return c.a == 255 && c.r == c.g && c.g == c.b && c.r > 0xF0; }},
        {"outline of the sheet's left edge", 3.0, 22.0,
         [](Rgba c) { return c.a == 255 && c.r < 0x60 && c.r == c.b; }},
        {"outline of the spine", 16.0, 16.0,
         [](Rgba c) { return c.a == 255 && c.r < 0x60 && c.r == c.b; }},
    };
    // At these sides a unit is 2, 4 or 8 pixels wide.
    for (int32_t side : {64, 128, 256}) {
        const IconImage image = paint_icon(side);
        ASSERT_EQ(image.side, side);
        for (const PointCase& c : cases) {
            const Rgba px = pixel_at(image, c.ux, c.uy);
            EXPECT_TRUE(c.looks_right(px)) << c.what << " at side " << side << ": rgba " << px.r
                                           << "," << px.g << "," << px.b << "," << px.a;
        }
    }
}

// Every size is the same picture: the large one averaged down matches the small one.
TEST(IconPainter, SmallSizesAreTheLargeOneScaledDown) {
    const IconImage large = paint_icon(256);
    for (int32_t side : {16, 32, 64}) {
        const IconImage small = paint_icon(side);
        // Each small pixel stands for an f by f block of the large picture: 16, 8 or 4 pixels a
        // side. The sides must divide 256 evenly for the blocks to cover it.
        const int32_t f = 256 / side;
        long total_difference = 0;
        int worst = 0;
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                for (int ch = 0; ch < 4; ++ch) {
                    // Colour averaged with alpha as weight, as a box filter of the large one.
                    long sum = 0, weight = 0;
                    for (int32_t j = 0; j < f; ++j) {
                        for (int32_t i = 0; i < f; ++i) {
                            const uint8_t* p =
                                large.rgba.data() +
                                (static_cast<std::size_t>(y * f + j) * 256 + x * f + i) * 4;
                            // Weighting by alpha keeps clear pixels from darkening the average:
                            // one opaque pixel of value 200 among three clear ones gives 200, not
                            // 50.
                            weight += p[3];
                            sum += ch == 3 ? p[3] : p[ch] * p[3];
                        }
                    }
                    const uint8_t* s =
                        small.rgba.data() + (static_cast<std::size_t>(y) * side + x) * 4;
                    int expected;
                    // Alpha itself is a plain mean over the block, clear pixels included.
                    if (ch == 3)
                        expected = static_cast<int>(sum / (f * f));
                    else if (weight == 0 || s[3] == 0)
                        continue; // no colour to compare where either is clear
                    else
                        expected = static_cast<int>(sum / weight);
                    const int d = std::abs(expected - s[ch]);
                    total_difference += d;
                    worst = std::max(worst, d);
                }
            }
        }
        // The divisor counts the skipped colour channels too, and they add no difference. At side
        // 16 it is 1024, so the differences must total less than 2048.
        const double mean = static_cast<double>(total_difference) / (side * side * 4);
        EXPECT_LT(mean, 2.0) << "side " << side;
        // A looser bound for single channels, so a few edge pixels may differ more while the mean
        // stays small.
        EXPECT_LT(worst, 96) << "side " << side;
    }
}

TEST(IconPainter, EdgesAreBlendedNotCut) {
    // The slanted edges at a small size cover some pixels only in part.
    const IconImage image = paint_icon(16);
    bool partial = false;
    // Starts at 3 and steps by 4, so only alpha bytes are looked at.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        partial = partial || (image.rgba[i] > 0 && image.rgba[i] < 255);
    EXPECT_TRUE(partial);
}

TEST(IconPainter, SidesOutsideTheRangeAreClamped) {
    const struct {
        int32_t asked, made;
    } cases[] = {{0, MIN_ICON_SIDE}, {-5, MIN_ICON_SIDE}, {MAX_ICON_SIDE + 1, MAX_ICON_SIDE}};
    for (const auto& c : cases) {
        const IconImage image = paint_icon(c.asked);
        EXPECT_EQ(image.side, c.made) << c.asked;
        // The buffer must match the clamped side, not the one asked for.
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(c.made) * c.made * 4) << c.asked;
    }
}

} // namespace
} // namespace zembrik::icon
