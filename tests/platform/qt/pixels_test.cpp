#include "platform/qt/pixels.h"

#include <gtest/gtest.h>

namespace zembrik::qt {
namespace {

// A surface whose every pixel names its own column and image row (from the top).
DrawSurface numbered_surface(int32_t width, int32_t height) {
    DrawSurface s;
    create_surface(s, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            s.pixels[storage_index(width, height, x, y)] = 0x00100000u * (y + 1) + 0x10u * (x + 1);
    return s;
}

TEST(SurfaceToImage, TurnsBottomUpRowsTopDownAndSetsAlpha) {
    const DrawSurface s = numbered_surface(4, 3);
    QImage image(4, 3, QImage::Format_RGB32);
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
        int32_t width, height, image_width, image_height, copied_width, copied_height;
    };
    const Case cases[] = {
        {5, 4, 3, 2, 3, 2}, // smaller image
        {2, 1, 5, 4, 2, 1}, // smaller asked size
        {9, 9, 7, 6, 5, 4}, // the surface is the limit
    };
    for (const Case& c : cases) {
        QImage image(c.image_width, c.image_height, QImage::Format_RGB32);
        image.fill(0xFF123456u);
        copy_surface_to_image(s, c.width, c.height, image);
        for (int y = 0; y < c.image_height; ++y)
            for (int x = 0; x < c.image_width; ++x) {
                const bool copied = x < c.copied_width && y < c.copied_height;
                const uint32_t want =
                    copied ? 0xFF000000u | s.pixels[storage_index(5, 4, x, y)] : 0xFF123456u;
                EXPECT_EQ(image.pixel(x, y), want)
                    << c.image_width << "x" << c.image_height << " at " << x << "," << y;
            }
    }
}

TEST(ImageToSurface, ReadsFromTheOffsetAndFillsWhatLiesOutside) {
    QImage image(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, 0xFF000000u | static_cast<uint32_t>(0x010000 * y + 0x01 * x));
    DrawSurface into;
    create_surface(into, 3, 3);
    constexpr uint32_t OUTSIDE = 0x00ABCDEF;
    copy_image_to_surface(image, 2, 1, into, OUTSIDE);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const int sx = x + 2, sy = y + 1;
            const uint32_t want = (sx < 4 && sy < 3) ? static_cast<uint32_t>(0x010000 * sy + sx)
                                                     : OUTSIDE; // alpha dropped inside
            EXPECT_EQ(into.pixels[storage_index(3, 3, x, y)], want) << x << "," << y;
        }
}

} // namespace
} // namespace zembrik::qt
