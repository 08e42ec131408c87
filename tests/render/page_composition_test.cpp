/*
 * Checks how scene set-up turns a page's images into image surfaces, and how compose_page then
 * lists and paints the boxes and images. Set-up loads the bitmaps and leaves page_surface black.
 * The first compose_page fills page_surface and clears first_composition; the next one draws onto
 * back_buffer instead, so the order of calls decides where pixels are looked for. The embedded
 * publication supplies known positions and colours, while small publications built by hand reach
 * missing bitmaps, odd rectangles and full arrays. The last tests cover the embedded bitmap
 * library and the pixel budget that a page's images share.
 */
#include "render/page_composition.h"

#include "content/warning_report.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zembrik::test {
namespace {

// The colour a composed page has wherever no box or image covers it. Finding it at a place proves
// that nothing was drawn there.
constexpr uint32_t PAPER = 0xF3F3F3;

// Every pixel of image surface s equals the bitmap's pixel at the same place from the top-left.
void expect_top_left_of(const DrawSurface& s, const BitmapImage& b) {
    // Both limits come first because the loop reads the bitmap at every surface position: a
    // surface larger than its bitmap would index past the bitmap's pixels.
    ASSERT_LE(s.width, b.width);
    ASSERT_LE(s.height, b.height);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            ASSERT_EQ(pixel(s, x, y), b.pixels[storage_index(b.width, b.height, x, y)])
                << "at " << x << "," << y;
}

// The order of the members matters: scene is built from bitmaps, and pc refers into the scene, so
// each must be declared after what it uses. Each test gets a fresh fixture, and so starts from a
// scene that is prepared but not yet composed.
class EmbeddedPage : public ::testing::Test {
  protected:
    EmbeddedBitmaps bitmaps;
    std::unique_ptr<Scene> scene = make_embedded_scene(bitmaps);
    PageComposition& pc = scene->composition;
};

TEST_F(EmbeddedPage, ImageSurfacesHoldTheTopLeftOfTheirBitmaps) {
    ASSERT_EQ(pc.image_surface_count, 2);
    // Set-up alone must not count as a composition, or the first compose_page would draw to
    // back_buffer and page_surface would never be filled.
    EXPECT_TRUE(pc.first_composition);
    // These are the sizes of the rectangles on the page, not of the bitmaps. "ski" is 215 x 170,
    // so its surface of 196 x 146 drops 19 columns at the right and 24 rows at the bottom; nothing
    // is scaled.
    const struct {
        const char* name;
        int32_t width, height;
    } expected[] = {{"ski", 196, 146}, {"kasai", 184, 140}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        const DrawSurface& s = pc.image_surfaces[i];
        EXPECT_EQ(s.width, expected[i].width);
        EXPECT_EQ(s.height, expected[i].height);
        BitmapImage b;
        ASSERT_TRUE(bitmaps.load_bitmap(expected[i].name, b));
        expect_top_left_of(s, b);
    }
    // Prepared but not composed: page_surface is still black.
    EXPECT_TRUE(std::ranges::all_of(scene->page_surface.span(), [](uint32_t p) { return p == 0; }));
}

TEST_F(EmbeddedPage, DrawListHasTheBoxesInMarkUpOrderThenTheImages) {
    compose_page(*scene, 1);
    ASSERT_EQ(pc.draw_list_count, 5);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pc.draw_list[i].kind, ELEMENT_BOX);
        // An element number is an index into the table of its own kind, so it starts again at 0
        // for the images that follow at entries 3 and 4.
        EXPECT_EQ(pc.draw_list[i].element, i);
    }
    const ElementTable& images = scene->publication().table(IMAGE_TABLE);
    for (uint32_t k = 0; k < 2; ++k) {
        const DrawListEntry& e = pc.draw_list[3 + k];
        EXPECT_EQ(e.kind, ELEMENT_IMAGE);
        EXPECT_EQ(e.element, k);
        // The entry points at the scene's own surface for that image. Image k must pair with
        // surface k, or a picture would appear in another one's rectangle.
        EXPECT_EQ(e.surface, &pc.image_surfaces[k]);
        EXPECT_STREQ(find_bitmap_name(scene->publication(), images.record<ImageRecord>(k)).text,
                     k == 0 ? "ski" : "kasai");
    }
}

TEST_F(EmbeddedPage, FirstCompositionPaintsPaperBoxesAndImagesIntoPageSurface) {
    compose_page(*scene, 1);
    EXPECT_FALSE(pc.first_composition);
    const DrawSurface& page = scene->page_surface;
    EXPECT_EQ(pixel(page, 5, 5), PAPER);
    // The last pixel of the 600 x 450 page, which shows that the paper reaches the far corner.
    EXPECT_EQ(pixel(page, 599, 449), PAPER);
    // The first box: (319, 21)..(583, 211), fill 0x080FFFF, outline black.
    EXPECT_EQ(pixel(page, 330, 30), colorref_to_pixel(0x080FFFF));
    EXPECT_EQ(pixel(page, 319, 100), 0u); // its left outline
    EXPECT_EQ(pixel(page, 400, 21), 0u);  // its top outline
    // One pixel outside the outline on each side, so an outline that is shifted or too thick fails
    // here.
    EXPECT_EQ(pixel(page, 318, 100), PAPER);
    EXPECT_EQ(pixel(page, 400, 20), PAPER);
    // The images, copied one to one; where "ski" lies over the first and third box its
    // pixels win.
    const struct {
        int32_t x, y, w, h;
        int surface;
    } placed[] = {{365, 140, 196, 146, 0}, {57, 305, 184, 140, 1}};
    for (const auto& p : placed) {
        SCOPED_TRACE(p.surface);
        // Compares with the image surface, not the bitmap: the surface's own content is checked in
        // another test, so a failure here points at the copy to the page.
        const DrawSurface& s = pc.image_surfaces[p.surface];
        for (int32_t y = 0; y < p.h; ++y)
            for (int32_t x = 0; x < p.w; ++x)
                ASSERT_EQ(pixel(page, p.x + x, p.y + y), pixel(s, x, y)) << x << "," << y;
    }
    // Just right of "ski" the first box shows again.
    EXPECT_EQ(pixel(page, 561, 150), colorref_to_pixel(0x080FFFF));
}

TEST_F(EmbeddedPage, LaterCompositionsDrawOnlyOntoBackBuffer) {
    compose_page(*scene, 1);
    // A copy of the pixels, not a span, because a span would compare page_surface with itself
    // after the second composition.
    const std::vector<uint32_t> page(scene->page_surface.span().begin(),
                                     scene->page_surface.span().end());
    // Filled after the first composition, so that what the second one draws stands out against a
    // colour that no element has.
    std::ranges::fill(scene->back_buffer.span(), 0x123456u);
    compose_page(*scene, 1);
    EXPECT_TRUE(std::ranges::equal(scene->page_surface.span(), page));
    // Box 1 in perspective under the start view: page (330, 30) lies near overlay (541, 193).
    EXPECT_EQ(pixel(scene->back_buffer, 541, 193), colorref_to_pixel(0x080FFFF));
    // A place outside the drawn elements keeps the fill: a later composition neither clears
    // back_buffer nor lays paper here.
    EXPECT_EQ(pixel(scene->back_buffer, 100, 100), 0x123456u);
}

TEST_F(EmbeddedPage, ReleaseFreesEverySurface) {
    release_image_surfaces(*scene);
    EXPECT_EQ(pc.image_surface_count, 0);
    // The entries are looked at even though the count is now 0, because a pointer left behind in
    // them would refer to freed pixels.
    EXPECT_EQ(pc.image_surfaces[0].pixels, nullptr);
    EXPECT_EQ(pc.image_surfaces[1].pixels, nullptr);
}

// ---------------------------------------------------------------------------------------
// Publications built by hand.

bool all_black(const DrawSurface& s) {
    // Also true for a surface without pixels, so a caller that means a real black surface has to
    // check its size as well.
    return std::ranges::all_of(s.span(), [](uint32_t p) { return p == 0; });
}

TEST(PageComposition, MissingBitmapsLeaveTheirSurfacesBlack) {
    FakeBitmaps bitmaps;
    bitmaps.add("ski", 300, 300, 1);
    // The second image's path matches no BITMAP, the third's key named none, the fourth's
    // BITMAP names a resource the library lacks. None may show the first image's bitmap.
    PublicationBuilder pb;
    // The arguments of image are page, left, top, width, height and path. With 0.6 x 0.45 pixels
    // to a unit, each 100 x 100 rectangle becomes a surface of 60 x 45.
    pb.bitmap("ski", "images\\ski.bmp")
        .bitmap("gone", "images\\gone.bmp")
        .image(1, 0, 0, 100, 100, "images\\ski.bmp")
        .image(1, 100, 100, 100, 100, "images\\other.bmp")
        .image(1, 200, 200, 100, 100, "")
        .image(1, 300, 300, 100, 100, "images\\gone.bmp");
    auto scene = make_scene(pb.get(), bitmaps);
    const PageComposition& pc = scene->composition;
    ASSERT_EQ(pc.image_surface_count, 4);
    EXPECT_FALSE(all_black(pc.image_surfaces[0]));
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pc.image_surfaces[i].width, 60);
        EXPECT_TRUE(all_black(pc.image_surfaces[i]));
    }
    // The library is asked only for names that a path led to, so the second and third images cause
    // no request at all.
    EXPECT_EQ(bitmaps.asked, (std::vector<std::string>{"ski", "gone"}));
    // And they compose as black rectangles without harm.
    compose_page(*scene, 1);
    // The second image covers columns 60 to 119 and rows 45 to 89, so this pixel is black from its
    // surface, where bare page would be paper.
    EXPECT_EQ(pixel(scene->page_surface, 70, 55), 0u);
}

TEST(PageComposition, SmallerBitmapFillsOnlyItsPartOfTheSurface) {
    FakeBitmaps bitmaps;
    bitmaps.add("tiny", 10, 4, 7);
    PublicationBuilder pb;
    pb.bitmap("tiny", "t.bmp").image(1, 0, 0, 100, 100, "t.bmp"); // 60 x 45 surface
    auto scene = make_scene(pb.get(), bitmaps);
    const DrawSurface& s = scene->composition.image_surfaces[0];
    ASSERT_EQ(s.width, 60);
    ASSERT_EQ(s.height, 45);
    // Checks the whole surface, as a copy that used the wrong row width would put bitmap pixels
    // beyond column 10 or row 4.
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            ASSERT_EQ(pixel(s, x, y), x < 10 && y < 4 ? FakeBitmaps::pixel_at(x, y, 7) : 0u)
                << x << "," << y;
}

TEST(PageComposition, PageCopyNeverReadsPastTheImageSurface) {
    // (4, 3, 4, 3): the world size rounds to a 2 x 1 surface while the rounded page
    // corners span 3 x 2 pixels from (2, 1).
    FakeBitmaps bitmaps;
    bitmaps.add("b", 50, 50, 3);
    PublicationBuilder pb;
    // The left edge is 4 * 0.6 = 2.4, rounded to 2, and the right edge 8 * 0.6 = 4.8, rounded to
    // 5: three columns. The width alone is 2.4, rounded to 2, so the third column has no source
    // pixel.
    pb.bitmap("b", "b.bmp").image(1, 4, 3, 4, 3, "b.bmp");
    auto scene = make_scene(pb.get(), bitmaps);
    const DrawSurface& s = scene->composition.image_surfaces[0];
    ASSERT_EQ(s.width, 2);
    ASSERT_EQ(s.height, 1);
    compose_page(*scene, 1);
    const DrawSurface& page = scene->page_surface;
    EXPECT_EQ(pixel(page, 2, 1), FakeBitmaps::pixel_at(0, 0, 3));
    EXPECT_EQ(pixel(page, 3, 1), FakeBitmaps::pixel_at(1, 0, 3));
    // Inside the rounded corners but past the surface's two columns: the copy stops at the
    // surface, and the paper stays.
    EXPECT_EQ(pixel(page, 4, 1), PAPER);
    EXPECT_EQ(pixel(page, 2, 2), PAPER);
}

TEST(PageComposition, OversizedOrInvertedRectanglesGiveEmptySurfaces) {
    FakeBitmaps bitmaps;
    bitmaps.add("b", 50, 50, 3);
    PublicationBuilder pb;
    pb.bitmap("b", "b.bmp")
        .image(1, 0, 0, 32767, 1000, "b.bmp")   // 19660 pixels wide
        .image(1, 500, 500, -100, 100, "b.bmp") // negative width
        .image(1, 0, 0, 6826, 100, "b.bmp");    // 4095.6: the widest allowed rounds to 4096
    auto scene = make_scene(pb.get(), bitmaps);
    const PageComposition& pc = scene->composition;
    ASSERT_EQ(pc.image_surface_count, 3);
    EXPECT_EQ(pc.image_surfaces[0].pixels, nullptr);
    EXPECT_EQ(pc.image_surfaces[1].pixels, nullptr);
    EXPECT_EQ(pc.image_surfaces[2].width, MAX_IMAGE_SURFACE_SIDE);
    // The last column of the 50-pixel bitmap, which shows that the widest surface is really filled
    // and not just given its size.
    EXPECT_EQ(pixel(pc.image_surfaces[2], 49, 0), FakeBitmaps::pixel_at(49, 0, 3));
    compose_page(*scene, 1); // the empty ones are listed and draw nothing
    EXPECT_EQ(pc.draw_list_count, 3);
    CopySink sink;
    // A whole frame has to cope with surfaces that have no pixels too, and still be presented
    // once.
    paint_frame(*scene, sink);
    EXPECT_EQ(sink.presents, 1);
}

TEST(PageComposition, RectanglesPastTheIntegerRangeGiveEmptySurfaces) {
    // On a page this wide the world sizes of these rectangles do not fit in 32 bits.
    FakeBitmaps bitmaps;
    bitmaps.add("b", 50, 50, 3);
    PublicationBuilder pb;
    pb.bitmap("b", "b.bmp")
        .image(1, 0, 0, 32767, 100, "b.bmp")
        .image(1, 0, 0, -32768, 100, "b.bmp")
        .image(1, 0, 0, 1, 100, "b.bmp"); // about 2.1 million pixels: past the side limit too
    auto scene = make_scene(pb.get(), bitmaps);
    // The page is widened by changing a copy of the publication's header. Half the width is set
    // along with it to keep the two in step, and replacing the publication makes the image
    // surfaces anew from the new sizes.
    Publication wide = scene->publication();
    wide.header.page_width = INT32_MAX;
    wide.header.half_width = INT32_MAX / 2;
    replace_publication(*scene, std::move(wide), bitmaps);
    const PageComposition& pc = scene->composition;
    ASSERT_EQ(pc.image_surface_count, 3);
    // One unit is now about 2.1 million pixels, so 32767 units come to about 70 thousand million.
    // A size cut to 32 bits could look small and valid, and would then get a surface.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pc.image_surfaces[i].pixels, nullptr) << i;
        EXPECT_EQ(pc.image_surfaces[i].width, 0) << i;
    }
}

TEST(PageComposition, OnlyTheRequestedPageIsComposed) {
    FakeBitmaps bitmaps;
    bitmaps.add("a", 100, 100, 1);
    PublicationBuilder pb;
    // The elements of page 2 come first in both tables, so that an element's table index differs
    // from its place among the elements of page 1.
    pb.bitmap("a", "a.bmp")
        .box(2, 0, 0, 500, 500, 0x0000FF, 0)
        .image(2, 0, 0, 100, 100, "a.bmp")
        .box(1, 500, 500, 100, 100, 0x00FF00, 0)
        .image(1, 500, 0, 100, 100, "a.bmp");
    auto scene = make_scene(pb.get(), bitmaps);
    // Surfaces are made only for the images of the page being shown; the image on page 2 takes
    // none.
    ASSERT_EQ(scene->composition.image_surface_count, 1);
    compose_page(*scene, 1);
    const PageComposition& pc = scene->composition;
    ASSERT_EQ(pc.draw_list_count, 2);
    EXPECT_EQ(pc.draw_list[0].element, 1u); // the page-1 box
    EXPECT_EQ(pc.draw_list[1].element, 1u); // the page-1 image
    // The box and the image of page 2 both cover this point, so paper here shows that neither was
    // painted.
    EXPECT_EQ(pixel(scene->page_surface, 10, 10), PAPER);
}

TEST(PageComposition, EmptyPageGivesOnlyPaper) {
    FakeBitmaps bitmaps;
    auto scene = make_scene(PublicationBuilder().get(), bitmaps);
    EXPECT_TRUE(scene->composition.first_composition);
    compose_page(*scene, 1);
    EXPECT_EQ(scene->composition.draw_list_count, 0);
    EXPECT_TRUE(
        std::ranges::all_of(scene->page_surface.span(), [](uint32_t p) { return p == PAPER; }));
}

TEST(PageComposition, SurplusElementsAreIgnoredNotWrittenPastTheArrays) {
    // At most 64 surfaces are made and 255 entries listed, boxes first. With 250 boxes, only 5 of
    // the 64 images with surfaces still fit in the list; with 300 boxes, none does, though their 5
    // surfaces exist.
    const struct {
        int boxes, images;
        int32_t surfaces, listed;
    } cases[] = {{0, 70, 64, 64}, {10, 70, 64, 74}, {300, 5, 5, 255}, {250, 70, 64, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.boxes << " boxes, " << c.images << " images");
        FakeBitmaps bitmaps;
        bitmaps.add("p", 20, 20, 5);
        PublicationBuilder pb;
        pb.bitmap("p", "p.bmp");
        for (int i = 0; i < c.boxes; ++i)
            pb.box(1, static_cast<int16_t>(i % 50 * 20), 0, 20, 20, 0x0000FF, 0);
        for (int i = 0; i < c.images; ++i)
            pb.image(1, static_cast<int16_t>(i % 40 * 25), 500, 25, 25, "p.bmp");
        auto scene = make_scene(pb.get(), bitmaps);
        const PageComposition& pc = scene->composition;
        EXPECT_EQ(pc.image_surface_count, c.surfaces);
        compose_page(*scene, 1);
        ASSERT_EQ(pc.draw_list_count, c.listed);
        // Boxes take the list's places before any image, so this is also the index of the first
        // image entry.
        const int32_t boxes_listed = std::min<int32_t>(c.boxes, MAX_DRAW_LIST);
        for (int32_t n = 0; n < pc.draw_list_count; ++n) {
            const DrawListEntry& e = pc.draw_list[n];
            ASSERT_EQ(e.kind, n < boxes_listed ? ELEMENT_BOX : ELEMENT_IMAGE);
            if (e.kind == ELEMENT_IMAGE) {
                // Listed images keep their order and skip none: after 250 boxes, entry 250 has
                // surface 0 and entry 254 has surface 4.
                ASSERT_EQ(e.surface, &pc.image_surfaces[n - boxes_listed]);
            }
        }
        release_image_surfaces(*scene);
    }
}

// ---------------------------------------------------------------------------------------

TEST(EmbeddedBitmapLibrary, FindsNamesWithoutRegardToCase) {
    EmbeddedBitmaps bitmaps;
    // Whole names are compared: "skis" and "sk" would pass a prefix test, and a path is not a
    // name. A failed load must also leave the size at 0.
    const struct {
        const char* name;
        int32_t width, height; // 0: not found
    } cases[] = {{"ski", 215, 170},   {"SKI", 215, 170},   {"Ski", 215, 170},
                 {"kasai", 191, 145}, {"KaSaI", 191, 145}, {"skis", 0, 0},
                 {"sk", 0, 0},        {"", 0, 0},          {"images\\ski.bmp", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapImage b;
        EXPECT_EQ(bitmaps.load_bitmap(c.name, b), c.width != 0);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
    }
    BitmapImage b;
    EXPECT_FALSE(bitmaps.load_bitmap(nullptr, b));
}

TEST(EmbeddedBitmapLibrary, DecodesOnceAndHandsOutTheSamePixels) {
    EmbeddedBitmaps bitmaps;
    BitmapImage a, b;
    ASSERT_TRUE(bitmaps.load_bitmap("ski", a));
    ASSERT_TRUE(bitmaps.load_bitmap("SKI", b));
    // Compares addresses, not colours: a second load, even in another case, must return the pixels
    // already decoded.
    EXPECT_EQ(a.pixels, b.pixels);
    // A real picture, not a flat fill: sky above, snow below, many colours.
    std::vector<uint32_t> seen(a.pixels, a.pixels + 215 * 170);
    // Sorted first because unique drops only neighbouring duplicates. The range it returns starts
    // where the distinct values end, so its distance from the start is the number of colours.
    std::ranges::sort(seen);
    EXPECT_GT(std::ranges::unique(seen).begin() - seen.begin(), 1000);
    // storage_index turns a position counted from the top-left into the bitmap's own order. Column
    // 10, row 5 lies in the sky, so a picture stored or read upside down would likely fail the
    // colour check.
    const uint32_t sky = a.pixels[storage_index(215, 170, 10, 5)];
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF); // bluer than red
}

// All of a page's image surfaces share one budget of pixels: an image that would pass
// it, or a side of MAX_IMAGE_SURFACE_SIDE, is left undrawn with a warning of its own,
// and later images that still fit are made. A SIZE of 600,450 makes page units
// 0.6 x 0.45 pixels, so 1000,1000 is one sheet and 6826,9102 about 4096 x 4096.
TEST(ImageBudget, EachImageOverTheBudgetIsRefusedWithAWarning) {
    // Writes the mark-up for count images on page 1 with the same rectangle; calls are joined to
    // mix sizes in a chosen order.
    const auto images = [](int count, const std::string& rect) {
        std::string t;
        for (int i = 0; i < count; ++i)
            t += "<IMAGE i>1," + rect + ",0,NO</IMAGE>\n";
        return t;
    };
    struct Case {
        const char* what;
        std::string images;
        int32_t made;    // surfaces with pixels
        int32_t refused; // "not drawn" warnings
        const char* says;
    };
    // The budget of 2160000 pixels is eight sheets of 600 x 450. In the fourth case the first
    // image takes 3600 x 450 = 1620000 and leaves 540000: the second needs 810000 and is refused,
    // the third needs 270000 and fits. The last case, 2400 x 900, uses the budget exactly and must
    // be accepted.
    const Case cases[] = {
        {"64 rectangles of 4096 x 4096", images(64, "0,0,6826,9102"), 0, 64,
         "is 4096 x 4096 pixels, more than is left of the page's 2160000 image pixels"},
        {"ten sheets", images(10, "0,0,1000,1000"), 8, 2, "is 600 x 450 pixels, more than is left"},
        {"a side past 4096", images(1, "0,0,6830,100") + images(1, "0,0,100,100"), 1, 1,
         "is 4098 x 45 pixels, more than 4096 a side"},
        {"a smaller one after a refusal",
         images(1, "0,0,6000,1000") + images(1, "0,0,3000,1000") + images(1, "0,0,1000,1000"), 2, 1,
         "image 2 of page 1 (0,0,3000,1000) is 1800 x 450 pixels"},
        {"the whole budget", images(1, "0,0,4000,2000"), 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = "<PAGES>1</PAGES><SIZE>600,450</SIZE>\n" + c.images;
        // The span only views the characters of text, so text has to stay alive and unchanged
        // while the scene is set up from it.
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size());
        EmbeddedBitmaps bitmaps;
        auto scene = std::make_unique<Scene>();
        CollectingSink sink;
        set_up_scene(*scene, bytes, bitmaps, &sink);
        const PageComposition& pc = scene->composition;
        int64_t pixels = 0;
        int32_t made = 0;
        for (int32_t i = 0; i < pc.image_surface_count; ++i) {
            pixels += static_cast<int64_t>(pc.image_surfaces[i].pixel_count());
            made += pc.image_surfaces[i].pixels != nullptr ? 1 : 0;
        }
        EXPECT_LE(pixels, MAX_PAGE_IMAGE_PIXELS);
        EXPECT_EQ(made, c.made);
        int32_t refused = 0;
        bool said = false;
        for (const CollectedWarning& w : sink.warnings) {
            // Other warnings may be collected as well; only those that report an undrawn image are
            // counted.
            if (w.message.find("; not drawn") == std::string::npos) continue;
            ++refused;
            said = said || w.message.find(c.says) != std::string::npos;
        }
        EXPECT_EQ(refused, c.refused);
        if (c.refused > 0) {
            EXPECT_TRUE(said) << sink.warnings.back().message;
        }
        // The page still composes: the refused images are simply not drawn.
        compose_page(*scene, 1);
        // A refused image keeps its surface entry, without pixels, and its place in the draw list,
        // so the two counts agree.
        EXPECT_EQ(pc.draw_list_count, pc.image_surface_count);
    }
}

} // namespace
} // namespace zembrik::test
