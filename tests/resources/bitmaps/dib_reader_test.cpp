// The one DIB reader on its own, on every target: each layout a clip's frames or a
// bitmap resource may hold is copied one to one, and headers that lie about the bytes
// behind them are refused without a read past the block.
#include "port/clip_decoder.h"
#include "render/frame.h"
#include "resources/bitmaps/bmp_decoder.h"
#include "resources/bitmaps/dib_reader.h"
#include "tests/video/dib_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zembrik {
namespace {

constexpr uint32_t UNTOUCHED = 0x00C0FFEE;

TEST(PackedDib, EveryLayoutCopiesTheTopLeftOneToOne) {
    std::vector<test::DibLayoutCase> layouts(std::begin(test::STREAM_LAYOUTS),
                                             std::end(test::STREAM_LAYOUTS));
    layouts.insert(layouts.end(), std::begin(test::MASK_LAYOUTS), std::end(test::MASK_LAYOUTS));
    for (const test::DibLayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<uint8_t> dib = test::pattern_dib(layout.spec, 3);
        EXPECT_EQ(packed_dib_size(dib.data(), MAX_CLIP_SIDE), dib.size());
        std::vector<uint32_t> out(static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT, UNTOUCHED);
        UnpackedSize shown;
        ASSERT_TRUE(unpack_packed_dib(dib, MAX_CLIP_SIDE, VIDEO_WIDTH, VIDEO_HEIGHT, out, shown));
        const ClipFrame frame{shown.width, shown.height, VIDEO_WIDTH, out.data()};
        test::expect_pattern(layout.spec, 3, frame);
        // Nothing written right of or below the shown part.
        for (int32_t y = 0; y < VIDEO_HEIGHT; ++y) {
            for (int32_t x = 0; x < VIDEO_WIDTH; ++x) {
                if (x < shown.width && y < shown.height) continue;
                ASSERT_EQ(out[static_cast<std::size_t>(y) * VIDEO_WIDTH + x], UNTOUCHED);
            }
        }
    }
}

void put_u32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Damage {
    const char* name;
    test::PatternAvi spec;
    std::size_t at; // byte offset to overwrite, or SIZE_MAX
    uint32_t value;
    std::size_t keep; // bytes kept, or SIZE_MAX for all
};

// Headers that lie about the bytes behind them, and layouts we do not read: refused
// with the output untouched, and never read past the block.
TEST(PackedDib, DamagedHeadersAreRefused) {
    const test::PatternAvi rgb{.width = 40, .height = 30, .bits = 24};
    const test::PatternAvi pal{.width = 40, .height = 30, .bits = 8, .colours_used = 20};
    const test::PatternAvi masks{.width = 40, .height = 30, .bits = 16, .bit_masks = true};
    constexpr std::size_t ALL = SIZE_MAX;
    const Damage cases[] = {
        {"shorter than a header", rgb, ALL, 0, 39},
        {"header size below 40", rgb, 0, 36, ALL},
        {"header size past the block", rgb, 0, 1 << 20, ALL},
        {"zero width", rgb, 4, 0, ALL},
        {"negative width", rgb, 4, static_cast<uint32_t>(-40), ALL},
        {"zero height", rgb, 8, 0, ALL},
        {"width past the cap", rgb, 4, MAX_CLIP_SIDE + 1, ALL},
        {"bottom-up height past the cap", rgb, 8, MAX_CLIP_SIDE + 1, ALL},
        {"top-down height past the cap", rgb, 8, static_cast<uint32_t>(-(MAX_CLIP_SIDE + 1)), ALL},
        {"taller than its rows", rgb, 8, 31, ALL},
        {"4 bits a pixel", rgb, 14, 4, ALL},
        {"run-length coded", pal, 16, 1, ALL},
        {"compressed (a codec's fourcc)", rgb, 16, 0x47504A4D, ALL},
        {"bit masks at 24 bits", rgb, 16, 3, ALL},
        {"a palette larger than 8 bits hold", pal, 32, 257, ALL},
        {"a colour table past the block", pal, 32, 200, ALL},
        {"image size below the rows", rgb, 20, 40 * 3 * 29, ALL},
        {"masks cut off", masks, ALL, 0, 44},
        {"a mask with a gap", masks, 44, 0x05E0, ALL},
        {"last row cut short", rgb, ALL, 0, 40 + 120 * 30 - 1},
        {"palette rows cut short", pal, ALL, 0, 40 + 20 * 4 + 40 * 30 - 1},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> dib = test::pattern_dib(d.spec, 0);
        if (d.at != ALL) put_u32(dib, d.at, d.value);
        if (d.keep != ALL) dib.resize(d.keep);
        // The block is copied to its own allocation, so reading past it shows under
        // address checkers.
        std::vector<uint8_t> exact(dib);
        std::vector<uint32_t> out(static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT, UNTOUCHED);
        UnpackedSize shown;
        EXPECT_FALSE(
            unpack_packed_dib(exact, MAX_CLIP_SIDE, VIDEO_WIDTH, VIDEO_HEIGHT, out, shown));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint32_t p) { return p == UNTOUCHED; }));
    }
}

// The table holds entries 0..count-1: an index equal to the count is already past it.
TEST(PackedDib, PaletteIndicesPastTheTableShowBlack) {
    const test::PatternAvi spec{.width = 8, .height = 2, .bits = 8, .colours_used = 4};
    const std::size_t rows_at = 40 + 4 * 4;
    const struct {
        uint8_t index;
        bool black;
    } cases[] = {{3, false}, {4, true}, {5, true}, {200, true}, {255, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.index));
        std::vector<uint8_t> dib = test::pattern_dib(spec, 0);
        dib[rows_at + 8 + 5] = c.index; // image row 0 (stored second), column 5
        std::vector<uint32_t> out(16, UNTOUCHED);
        UnpackedSize shown;
        ASSERT_TRUE(unpack_packed_dib(dib, MAX_CLIP_SIDE, 8, 2, out, shown));
        const uint8_t* entry = &dib[40 + 4 * (c.index % 4)];
        const uint32_t table_colour =
            static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[1]) << 8 | entry[0];
        EXPECT_EQ(out[5], c.black ? 0u : table_colour);
        EXPECT_EQ(out[4], test::pattern_colour(spec, 4, 0, 0));
        EXPECT_EQ(out[8 + 5], test::pattern_colour(spec, 5, 1, 0));
    }
}

// A BMP file is a file header and a packed DIB: every layout reads through the file
// form as it does through the clip's, the rows bottom-up as our surfaces are.
TEST(PackedDib, BmpFilesOfEveryLayoutReadTheSame) {
    std::vector<test::DibLayoutCase> layouts(std::begin(test::STREAM_LAYOUTS),
                                             std::end(test::STREAM_LAYOUTS));
    layouts.insert(layouts.end(), std::begin(test::MASK_LAYOUTS), std::end(test::MASK_LAYOUTS));
    for (const test::DibLayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<uint8_t> dib = test::pattern_dib(layout.spec, 1);
        DibLayout l;
        ASSERT_TRUE(read_dib_layout(dib, MAX_CLIP_SIDE, 0, l));
        std::vector<uint8_t> file(14, 0);
        file[0] = 'B';
        file[1] = 'M';
        put_u32(file, 2, static_cast<uint32_t>(14 + dib.size()));
        put_u32(file, 10, static_cast<uint32_t>(14 + l.pixels_at));
        file.insert(file.end(), dib.begin(), dib.end());
        DecodedBitmap out;
        ASSERT_TRUE(decode_bmp(file, out));
        ASSERT_EQ(out.width, layout.spec.width);
        ASSERT_EQ(out.height, layout.spec.height);
        for (int32_t y = 0; y < out.height; ++y)
            for (int32_t x = 0; x < out.width; ++x)
                ASSERT_EQ(out.pixels[static_cast<std::size_t>(out.height - 1 - y) * out.width + x],
                          test::pattern_colour(layout.spec, x, y, 1))
                    << x << "," << y;
    }
}

} // namespace
} // namespace zembrik
