// Owning surfaces hand their storage over on a move and never share it: a surface
// that still pointed into storage it gave away would write into another surface.
#include "raster_test_support.h"
#include "render/draw_surface.h"

#include <gtest/gtest.h>
#include <utility>

namespace zembrik {
namespace {

using test::GuardedSurface;

// Each pixel gets a value from its index: in a 7 by 5 surface the first holds 0x00010000 and the
// last, index 34, holds 0x00010022. A lost, shifted or overwritten pixel then fails numbered().
void number_pixels(DrawSurface& s) {
    for (std::size_t i = 0; i < s.pixel_count(); ++i)
        s.pixels[i] = 0x00010000u + static_cast<uint32_t>(i);
}

// True for a surface without pixels, since the loop never runs, so the tests check size or pointer
// as well.
bool numbered(const DrawSurface& s) {
    for (std::size_t i = 0; i < s.pixel_count(); ++i)
        if (s.pixels[i] != 0x00010000u + static_cast<uint32_t>(i)) return false;
    return true;
}

// A plain member-by-member move would leave the pointer and the sizes as they were, so the source
// passes only if the move resets them.
void expect_emptied(const DrawSurface& s) {
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_TRUE(s.owned.empty());
}

TEST(DrawSurface, MovesHandOwnedStorageOverAndEmptyTheSource) {
    for (const bool assign : {false, true}) {
        SCOPED_TRACE(assign ? "move assignment" : "move construction");
        DrawSurface from;
        create_surface(from, 7, 5);
        number_pixels(from);
        from.clear_damage();
        from.add_damage({1, 2, 3, 4});
        // Taken before the move because from.pixels is null afterwards; the same address in the
        // target proves a handover, not a copy.
        const uint32_t* storage = from.pixels;

        DrawSurface to;
        if (assign) {
            create_surface(to, 3, 3); // its own storage is dropped
            to = std::move(from);
        } else {
            // The move constructor fills a temporary, which is then move-assigned to the empty
            // target, so the storage changes hands twice here.
            to = DrawSurface(std::move(from));
        }
        EXPECT_EQ(to.width, 7);
        EXPECT_EQ(to.height, 5);
        EXPECT_EQ(to.pixels, to.owned.data());
        EXPECT_EQ(to.pixels, storage);
        EXPECT_TRUE(numbered(to));
        EXPECT_EQ(to.damage.left, 1);
        EXPECT_EQ(to.damage.top, 2);
        EXPECT_EQ(to.damage.right, 3);
        EXPECT_EQ(to.damage.bottom, 4);
        expect_emptied(from);
        // Made again, the source gets storage of its own.
        create_surface(from, 7, 5);
        // If the two still shared storage, pixel 0 of the target would change from 0x00010000 to
        // 0x00ABCDEF and numbered() would fail.
        from.pixels[0] = 0x00ABCDEFu;
        EXPECT_TRUE(numbered(to));
    }
}

TEST(DrawSurface, MovingAWrappedSurfaceKeepsItsStorage) {
    GuardedSurface guarded(4, 3, 0x00112233u);
    uint32_t* const storage = guarded.surface.pixels;
    DrawSurface moved = std::move(guarded.surface);
    EXPECT_EQ(moved.width, 4);
    EXPECT_EQ(moved.height, 3);
    EXPECT_EQ(moved.pixels, storage);
    // A wrapped surface has pixels but nothing in owned, so a move cannot rebuild the pointer from
    // owned.data().
    EXPECT_TRUE(moved.owned.empty());
    expect_emptied(guarded.surface);
    moved.pixels[storage_index(4, 3, 2, 1)] = 0x00445566u;
    EXPECT_EQ(storage[storage_index(4, 3, 2, 1)], 0x00445566u);
    EXPECT_TRUE(guarded.bands_intact());
}

TEST(DrawSurface, ACloneOwnsCopiedPixelsWhateverTheSourceStorage) {
    GuardedSurface wrapped(6, 4);
    number_pixels(wrapped.surface);
    DrawSurface owning;
    create_surface(owning, 6, 4);
    number_pixels(owning);
    DrawSurface empty;
    for (DrawSurface* source : {&wrapped.surface, &owning, &empty}) {
        source->clear_damage();
        source->add_damage({0, 1, 2, 3});
        DrawSurface copy = clone_surface(*source);
        EXPECT_EQ(copy.width, source->width);
        EXPECT_EQ(copy.height, source->height);
        EXPECT_EQ(copy.damage.top, 1);
        EXPECT_EQ(copy.damage.bottom, 3);
        // The empty source has no pixels to compare, and the write to copy.pixels[0] below would
        // go through null.
        if (source->pixels == nullptr) {
            EXPECT_EQ(copy.pixels, nullptr);
            continue;
        }
        EXPECT_EQ(copy.pixels, copy.owned.data());
        EXPECT_NE(copy.pixels, source->pixels);
        EXPECT_TRUE(numbered(copy));
        copy.pixels[0] = 0x00FFFFFFu;
        EXPECT_TRUE(numbered(*source));
    }
    EXPECT_TRUE(wrapped.bands_intact());
}

} // namespace
} // namespace zembrik
