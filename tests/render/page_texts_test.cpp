// Texts on a page: over what lies beneath, in page_surface and on the sheet, and every
// font or text gone wrong ending in a warning and a drawn page.
#include "content/warning_report.h"
#include "render/frame.h"
#include "render/page_texts.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/fonts/carried_fonts.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace zembrik {
namespace {

using test::pixel;

// Faces by exact name; anything else as the carried faces answer it.
class FakeFonts final : public FontLibrary {
  public:
    FontFind find_face(std::string_view name, bool bold, bool italic, FontFace& out) override {
        const auto it = files.find(std::string(name));
        if (it == files.end()) return carried.find_face(name, bold, italic, out);
        if (unreadable.count(it->first)) return FontFind::unreadable;
        out = FontFace{it->second, 0, it->first, false, false};
        return FontFind::found;
    }
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, bool> unreadable;
    CarriedFonts carried;
};

std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct TextScene {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    CollectingSink sink;
    std::string markup;
};

std::unique_ptr<TextScene> make_text_scene(const std::string& body, FontLibrary& fonts) {
    auto t = std::make_unique<TextScene>();
    t->markup = "<PAGES>1</PAGES><PAPERCOLOR>0FFFFFFh</PAPERCOLOR>" + body;
    EmbeddedBitmaps bitmaps;
    set_up_scene(*t->scene, bytes_of(t->markup), bitmaps, fonts, &t->sink);
    test::CopySink frame;
    paint_frame(*t->scene, frame);
    return t;
}

// Page units of 1000 across 600 x 450 pixels: x 100..500 is pixels 60..300.
const std::string FONT = "<FONT big>DejaVu Sans,40</FONT>";

TEST(PageTexts, GlyphsBlendOverTheBoxBeneathAndLeaveTheRestOfItAlone) {
    FakeFonts fonts;
    const auto t = make_text_scene(FONT + "<STRING s>HH</STRING>"
                                          "<TEXT s>1,100,100,400,1,big,200,0FF0000h,0h,LEFT,NO,NO,"
                                          "NO,NO,NO,NO</TEXT>"
                                          "<BOX>1,100,100,400,200,1,0FFh,0FFh</BOX>",
                                   fonts);
    const Scene& s = *t->scene;
    EXPECT_TRUE(t->sink.warnings.empty());
    ASSERT_EQ(s.texts.blocks.size(), 1u);
    const Rect r = s.texts.blocks[0].rect;
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 45);
    int ink = 0, edge = 0;
    for (int32_t y = r.top + 1; y < r.bottom - 1; ++y)
        for (int32_t x = r.left + 1; x < r.right - 1; ++x) {
            const uint32_t p = pixel(s.page_surface, x, y);
            if (p == 0x000000FFu) { // the text's colour (COLORREF 0FF0000h is blue)
                ++ink;
            } else if (p != 0x00FF0000u) {
                // Edge pixels lie between blue text and the red box, nothing else.
                EXPECT_EQ(p & 0x0000FF00u, 0u) << x << "," << y;
                ++edge;
            }
        }
    EXPECT_GT(ink, 200);
    EXPECT_GT(edge, 10);
    // Nothing of the text outside the ink's columns: the box's far half is untouched.
    for (int32_t y = r.top + 1; y < r.bottom - 1; ++y)
        EXPECT_EQ(pixel(s.page_surface, r.right - 20, y), 0x00FF0000u) << y;
}

TEST(PageTexts, ABackgroundFillsTheRectangleAndTextsStandOverImagesFromAnyPlaceInTheFile) {
    FakeFonts fonts;
    test::FakeBitmaps bitmaps;
    const std::string markup =
        "<PAGES>1</PAGES>" + FONT +
        "<STRING s>H</STRING>"
        "<TEXT s>1,0,0,200,1,big,200,0h,0FF00h,LEFT,NO,NO,NO,NO,YES,NO</TEXT>"
        "<TEXT s>1,500,0,200,1,big,200,0h,0FF00h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>"
        "<BITMAP k>k.bmp,10,10</BITMAP><IMAGE k>1,500,0,200,200,2,NO</IMAGE>";
    auto scene = std::make_unique<Scene>();
    EmbeddedBitmaps embedded;
    set_up_scene(*scene, bytes_of(markup), embedded, fonts);
    test::CopySink frame;
    paint_frame(*scene, frame);
    // The first rectangle is green wherever the H has no ink.
    EXPECT_EQ(pixel(scene->page_surface, 110, 80), 0x0000FF00u);
    // The second lies on a black (missing) picture: its H is drawn over it, in black,
    // and the paper's white shows nowhere in it.
    const Rect r = scene->texts.blocks[1].rect;
    for (int32_t x = r.left; x < r.left + 40; ++x)
        EXPECT_EQ(pixel(scene->page_surface, x, r.top + 20), 0u);
}

TEST(PageTexts, TheTextIsOnTheSheetInTheFlatFrameAndInTheCurl) {
    FakeFonts fonts;
    const std::string body = "<FONT huge>DejaVu Sans,200</FONT><STRING s>I</STRING>"
                             "<TEXT s>1,100,100,400,1,huge,800,0h,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>";
    const auto t = make_text_scene(body, fonts);
    Scene& s = *t->scene;
    // The flat frame: the sheet covers the overlay's middle; the stem of the I lies at
    // page pixels 60 + 201/2048 * 200 = 80..99. Some overlay pixel left of the sheet's
    // centre is black, and the same scene without the text has none.
    test::CopySink frame;
    paint_frame(s, frame);
    int black = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width / 2; ++x)
            black += frame.at(x, y) == 0 ? 1 : 0;
    EXPECT_GT(black, 1000);
    // The curl reads page_surface, which holds the stem.
    EXPECT_EQ(pixel(s.page_surface, 90, 200), 0u);
}

TEST(PageTexts, EveryFontOrTextGoneWrongWarnsOnceAndStillDraws) {
    std::mt19937 random(7);
    std::vector<uint8_t> noise(10000);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    struct Case {
        const char* name;
        std::string fonts;
        std::string font_field;
        std::string text;
        const char* warning; // empty: none
    } cases[] = {
        {"fine", "<FONT f>serif,20</FONT>", "f", "Words", ""},
        {"no font named", "", "", "Words", "TEXT names no FONT"},
        {"unknown key", "<FONT f>serif,20</FONT>", "g", "Words", "which no FONT has"},
        {"size 0", "<FONT f>serif,0</FONT>", "f", "Words", "no size of at least 1 pixel"},
        {"size 100000", "<FONT f>serif,100000</FONT>", "f", "Words", "more than 450 pixels"},
        {"size text", "<FONT f>serif,big</FONT>", "f", "Words", "no size of at least"},
        {"missing face", "<FONT f>Nowhere Sans,20</FONT>", "f", "Words", "no family known"},
        {"unreadable", "<FONT f>locked.ttf,20</FONT>", "f", "Words", "cannot be read"},
        {"noise", "<FONT f>noise.ttf,20</FONT>", "f", "Words", "no font FreeType can read"},
        {"invalid UTF-8", "<FONT f>serif,20</FONT>", "f", "caf\xE9", "not valid UTF-8"},
        {"overflow", "<FONT f>serif,20</FONT>", "f", "a\nb\nc\nd\ne\nf\ng", "overflows"},
    };
    for (const Case& c : cases) {
        FakeFonts fonts;
        fonts.files["locked.ttf"] = {};
        fonts.unreadable["locked.ttf"] = true;
        fonts.files["noise.ttf"] = noise;
        const auto t =
            make_text_scene(c.fonts + "<STRING s>" + c.text + "</STRING><TEXT s>1,100,100,400,1," +
                                c.font_field + ",200,0h,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>",
                            fonts);
        const std::vector<CollectedWarning>& w = t->sink.warnings;
        if (*c.warning == '\0') {
            EXPECT_TRUE(w.empty()) << c.name;
        } else {
            // A size cut to 450 pixels also overflows the 90-pixel rectangle.
            const std::size_t count = std::string(c.name) == "size 100000" ? 2 : 1;
            ASSERT_EQ(w.size(), count) << c.name << ": " << (w.empty() ? "" : w.back().message);
            EXPECT_NE(w[0].message.find(c.warning), std::string::npos)
                << c.name << ": " << w[0].message;
        }
        ASSERT_EQ(t->scene->texts.blocks.size(), 1u) << c.name;
        EXPECT_GT(t->scene->texts.blocks[0].layout.glyphs_drawn, 0) << c.name;
    }
}

TEST(PageTexts, AFontUsedByManyTextsWarnsOnceAndHugeRectanglesStayOnThePage) {
    FakeFonts fonts;
    std::string body = "<FONT f>serif,0</FONT><STRING s>Words</STRING>";
    for (int i = 0; i < 5; ++i)
        // 40000 is stored in 16 bits and read as -25536: far left of and above the page.
        body += "<TEXT s>1,40000,40000,32767,1,f,32767,0h,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>";
    const auto t = make_text_scene(body, fonts);
    ASSERT_EQ(t->sink.warnings.size(), 1u) << t->sink.warnings.back().message;
    ASSERT_EQ(t->scene->texts.blocks.size(), 5u);
    for (const TextBlock& b : t->scene->texts.blocks) {
        EXPECT_GE(b.rect.left, 0);
        EXPECT_LE(b.rect.right, PAGE_SURFACE_WIDTH);
        EXPECT_LE(b.rect.bottom, PAGE_SURFACE_HEIGHT);
    }
}

} // namespace
} // namespace zembrik
