// Surfaces on DIB sections: GDI and the surface see the same pixels, in the surface's
// layout (bottom-up rows, red and blue swapped from a COLORREF).
#include "platform/win32/dib_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrik::win32 {
namespace {

// Fills rectangles through a pool surface's device context, then reads the result back through the
// surface, to prove both share one block of memory. It then asks one pool for more surfaces than
// it has sections for, and another for empty sizes. In both tests context_of tells the two kinds
// of storage apart: a device context for a section's pixels, null for ordinary storage.
TEST(DibPool, GdiDrawingLandsInTheSurfacesPixels) {
    const struct {
        const char* name;
        // A COLORREF is 0x00BBGGRR and a surface pixel 0x00RRGGBB, so 0x0080FFFF (blue 80, green
        // FF, red FF) must be read back as 0x00FFFF80.
        COLORREF colour;
        RECT filled; // image rows from the top
        uint32_t pixel;
    } cases[] = {
        {"pure red, whole surface", RGB(0xFF, 0, 0), {0, 0, 7, 5}, 0x00FF0000u},
        {"box fill colour, top-left corner", 0x0080FFFF, {0, 0, 1, 1}, 0x00FFFF80u},
        {"paper, bottom-right 2 x 2", 0x00F3F3F3, {5, 3, 7, 5}, 0x00F3F3F3u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibPool pool;
        DrawSurface surface;
        pool.make(surface, 7, 5);
        ASSERT_NE(surface.pixels, nullptr);
        EXPECT_TRUE(surface.owned.empty()) << "the pixels are the section's";
        for (const uint32_t p : surface.span())
            ASSERT_EQ(p, 0u) << "a new surface is black";
        HDC dc = pool.context_of(surface.pixels);
        ASSERT_NE(dc, nullptr);
        HBRUSH brush = CreateSolidBrush(c.colour);
        FillRect(dc, &c.filled, brush);
        DeleteObject(brush);
        // GDI may batch drawing calls, so the batch is flushed before the memory is read directly;
        // otherwise the fill might not be there yet.
        GdiFlush();
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < 7; ++x) {
                const bool inside = x >= c.filled.left && x < c.filled.right && y >= c.filled.top &&
                                    y < c.filled.bottom;
                EXPECT_EQ(surface.pixels[storage_index(7, 5, x, y)], inside ? c.pixel : 0u)
                    << x << "," << y;
            }
        }
    }
}

TEST(DibPool, OwnedStorageWhenFullAndNothingForAnEmptySize) {
    DibPool pool;
    std::vector<DrawSurface> surfaces(12);
    for (DrawSurface& s : surfaces)
        pool.make(s, 4, 3);
    int sections = 0;
    for (const DrawSurface& s : surfaces) {
        ASSERT_NE(s.pixels, nullptr);
        EXPECT_EQ(s.width, 4);
        EXPECT_EQ(s.height, 3);
        const bool section = pool.context_of(s.pixels) != nullptr;
        // Exactly one kind of storage holds the pixels: either a section, or the surface's own
        // vector.
        EXPECT_EQ(section, s.owned.empty());
        sections += section ? 1 : 0;
    }
    EXPECT_GT(sections, 0);
    EXPECT_LT(sections, 12) << "a full pool hands out ordinary storage";

    DibPool other;
    for (const auto& [w, h] : {std::pair{0, 3}, std::pair{4, 0}, std::pair{-1, 5}}) {
        DrawSurface s;
        other.make(s, w, h);
        EXPECT_EQ(s.pixels, nullptr) << w << " x " << h;
        EXPECT_EQ(s.width, 0);
    }
    EXPECT_EQ(other.context_of(nullptr), nullptr);
    const uint32_t not_a_section = 0;
    EXPECT_EQ(other.context_of(&not_a_section), nullptr);
}

} // namespace
} // namespace zembrik::win32
