/*
 * Checks the pixel copies between a bottom-up DrawSurface and a top-down QImage, in both
 * directions. Each test builds small pictures whose pixels tell their own position, runs one copy,
 * then compares every pixel with a value worked out from the surface or the offset. Surface pixels
 * are reached through storage_index, so the tests speak in image rows counted from the top. Pixels
 * a copy must leave alone or fill hold a colour the source lacks, which exposes a write too many
 * or too few.
 */
#include "platform/qt/pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrik::qt {
namespace {

// A surface whose every pixel names its own column and image row (from the top).
DrawSurface numbered_surface(int32_t width, int32_t height) {
    DrawSurface s;
    create_surface(s, width, height);
    // Column 2 of row 1 gets 0x00200030. Counting from 1 keeps every pixel different from black,
    // and the low four bits and the top byte stay zero.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            s.pixels[storage_index(width, height, x, y)] = 0x00100000u * (y + 1) + 0x10u * (x + 1);
    return s;
}

TEST(SurfaceToImage, TurnsBottomUpRowsTopDownAndSetsAlpha) {
    const DrawSurface s = numbered_surface(4, 3);
    QImage image(4, 3, QImage::Format_RGB32);
    // A new QImage has undefined contents. Zero matches no surface pixel, so a pixel the copy
    // skips fails the comparison.
    image.fill(0);
    copy_surface_to_image(s, 4, 3, image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), 0xFF000000u | s.pixels[storage_index(4, 3, x, y)])
                << x << "," << y;
}

TEST(SurfaceToImage, CopiesOnlyWhatSurfaceSizeAndImageShare) {
    const DrawSurface s = numbered_surface(5, 4);
    struct Case {
        // The copied size is the smallest of the surface, the asked size and the image, for each
        // axis: in the last case min(5, 9, 7) by min(4, 9, 6), so 5 by 4.
        int32_t width, height, image_width, image_height, copied_width, copied_height;
    };
    const Case cases[] = {
        {5, 4, 3, 2, 3, 2}, // smaller image
        {2, 1, 5, 4, 2, 1}, // smaller asked size
        {9, 9, 7, 6, 5, 4}, // the surface is the limit
    };
    for (const Case& c : cases) {
        QImage image(c.image_width, c.image_height, QImage::Format_RGB32);
        // This colour ends in 6, which no numbered pixel does, so a stray write shows.
        image.fill(0xFF123456u);
        copy_surface_to_image(s, c.width, c.height, image);
        for (int y = 0; y < c.image_height; ++y)
            for (int x = 0; x < c.image_width; ++x) {
                const bool copied = x < c.copied_width && y < c.copied_height;
                // The index takes the surface's own 5 by 4, whatever size was asked for, since the
                // place of a row in storage depends on the full height.
                const uint32_t want =
                    copied ? 0xFF000000u | s.pixels[storage_index(5, 4, x, y)] : 0xFF123456u;
                EXPECT_EQ(image.pixel(x, y), want)
                    << c.image_width << "x" << c.image_height << " at " << x << "," << y;
            }
    }
}

// The image holds the surface's pixels except at `differ`; only the differences inside
// `part` are copied, and the rectangle returned bounds exactly those. 40 columns: the
// differences fall at the start, the end and across the 16-pixel blocks compared at once.
TEST(SurfaceToImage, UpdateCopiesOnlyWhatDiffersInsideThePart) {
    constexpr int32_t W = 40, H = 6;
    const DrawSurface s = numbered_surface(W, H);
    struct Case {
        const char* name;
        // Right and bottom are exclusive: {2, 1, 30, 5} covers columns 2 to 29 and rows 1 to 4. Of
        // the differences (1, 1), (29, 4) and (3, 2) the first falls outside, and the other two
        // span 27 columns and 3 rows from (3, 2).
        Rect part;
        std::vector<QPoint> differ;
        QRect updated;
    };
    const Case cases[] = {
        {"nothing differs", {0, 0, W, H}, {}, QRect()},
        {"one pixel", {0, 0, W, H}, {{17, 3}}, QRect(17, 3, 1, 1)},
        {"both corners", {0, 0, W, H}, {{0, 0}, {39, 5}}, QRect(0, 0, W, H)},
        {"across a block edge", {0, 0, W, H}, {{16, 4}, {15, 1}}, QRect(15, 1, 2, 4)},
        {"a whole block apart", {0, 0, W, H}, {{1, 2}, {33, 2}}, QRect(1, 2, 33, 1)},
        {"outside the part", {2, 1, 30, 5}, {{1, 1}, {30, 2}, {5, 0}, {5, 5}}, QRect()},
        {"inside and outside", {2, 1, 30, 5}, {{1, 1}, {29, 4}, {3, 2}}, QRect(3, 2, 27, 3)},
        {"part past the surface",
         {20, 3, INT32_MAX, INT32_MAX},
         {{39, 5}, {10, 4}},
         QRect(39, 5, 1, 1)},
    };
    for (const Case& c : cases) {
        QImage image(W, H, QImage::Format_RGB32);
        copy_surface_to_image(s, W, H, image);
        for (const QPoint& p : c.differ)
            image.setPixel(p, 0xFF000000u ^ 0x00FFFFFFu); // no pixel of `s` is white
        // A deep copy that keeps the white marks, so those outside the part can be shown to
        // survive the update.
        const QImage before = image.copy();
        EXPECT_EQ(update_image_from_surface(s, W, H, c.part, image), c.updated) << c.name;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool in_part =
                    x >= c.part.left && x < c.part.right && y >= c.part.top && y < c.part.bottom;
                const uint32_t want = in_part ? 0xFF000000u | s.pixels[storage_index(W, H, x, y)]
                                              : before.pixel(x, y);
                ASSERT_EQ(image.pixel(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(SurfaceToImage, UpdateLeavesAnEqualSharedImageShared) {
    DrawSurface s = numbered_surface(20, 3);
    QImage image(20, 3, QImage::Format_RGB32);
    copy_surface_to_image(s, 20, 3, image);
    const QImage other = image; // shares the pixels
    EXPECT_TRUE(update_image_from_surface(s, 20, 3, {0, 0, 20, 3}, image).isEmpty());
    // Qt detaches a shared image on the first non-const access to its pixels, so an unchanged
    // address shows the update only read them.
    EXPECT_EQ(image.constBits(), other.constBits());
    // A difference detaches the image before the write: the other copy keeps its pixel.
    image = other;
    // Flips the colour bits and leaves the top byte alone, so exactly one pixel differs.
    s.pixels[storage_index(20, 3, 4, 1)] ^= 0x00FFFFFFu;
    EXPECT_EQ(update_image_from_surface(s, 20, 3, {0, 0, 20, 3}, image), QRect(4, 1, 1, 1));
    EXPECT_NE(image.pixel(4, 1), other.pixel(4, 1));
    EXPECT_EQ(image.pixel(4, 1), 0xFF000000u | s.pixels[storage_index(20, 3, 4, 1)]);
}

TEST(ImageToSurface, ReadsFromTheOffsetAndFillsWhatLiesOutside) {
    QImage image(4, 3, QImage::Format_RGB32);
    // Red holds the row and blue the column: (3, 2) becomes 0xFF020003.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>(0x010000 * y + 0x01 * x));
    constexpr uint32_t OUTSIDE = 0x00ABCDEF;
    // Offsets inside, off each side, and wholly off the image.
    const int32_t offsets[][2] = {{2, 1},   {0, 0}, {-2, -1}, {-1, 2},        {3, -2},
                                  {-10, 0}, {5, 0}, {0, 7},   {INT32_MIN, 0}, {INT32_MAX - 2, 1}};
    // The offset is the image position that lands on the surface's top left pixel. With {-1, 2},
    // surface columns 1 and 2 of row 0 read image columns 0 and 1 of row 2, and the rest is
    // filled.
    for (const auto& [ox, oy] : offsets) {
        DrawSurface into;
        create_surface(into, 3, 3);
        copy_image_to_surface(image, ox, oy, into, OUTSIDE);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // The largest sum here, INT32_MAX - 2 + 2, just fits in 32 bits, but the offset
                // plus the width of 3 would not. Adding in 64 bits keeps the expected value free
                // of wrapping at either extreme.
                const int64_t sx = int64_t{ox} + x, sy = int64_t{oy} + y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 4 && sy < 3;
                const uint32_t want = inside ? static_cast<uint32_t>(0x010000 * sy + sx)
                                             : OUTSIDE; // alpha dropped inside
                EXPECT_EQ(into.pixels[storage_index(3, 3, x, y)], want)
                    << "offset " << ox << "," << oy << " at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace zembrik::qt
