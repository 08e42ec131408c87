// Arbitrary bytes as a packed DIB, as a clip's frame object or a bitmap resource hands
// one out: the first four bytes choose the crop (two 16-bit sides), the rest is the
// block. The copy stays inside the crop and writes it only where the frame shows; the
// whole-bitmap reader agrees with it on every pixel they both read.
#include "resources/bitmaps/bmp_decoder.h"
#include "resources/bitmaps/dib_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t MAX_SIDE = 4096; // the clip decoders' limit
constexpr uint32_t UNTOUCHED = 0xFF000000u;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zembrik;
    if (size < 4) return 0;
    const int32_t crop_width = 1 + (data[0] | data[1] << 8) % 512;
    const int32_t crop_height = 1 + (data[2] | data[3] << 8) % 512;
    // The block in an allocation of its own size, so a read past it shows.
    const std::vector<uint8_t> dib(data + 4, data + size);

    std::vector<uint32_t> out(static_cast<size_t>(crop_width) * crop_height, UNTOUCHED);
    UnpackedSize shown;
    const bool unpacked = unpack_packed_dib(dib, MAX_SIDE, crop_width, crop_height, out, shown);
    if (!unpacked) {
        if (!std::all_of(out.begin(), out.end(), [](uint32_t p) { return p == UNTOUCHED; }))
            std::abort();
    } else {
        if (shown.width <= 0 || shown.height <= 0 || shown.width > crop_width ||
            shown.height > crop_height)
            std::abort();
        for (int32_t y = 0; y < crop_height; ++y)
            for (int32_t x = 0; x < crop_width; ++x) {
                const uint32_t p = out[static_cast<size_t>(y) * crop_width + x];
                const bool inside = x < shown.width && y < shown.height;
                if (inside ? p > 0x00FFFFFFu : p != UNTOUCHED) std::abort();
            }
    }
    // packed_dib_size reads the header within the largest block, so it is asked only
    // of a block that holds a whole header.
    if (dib.size() >= 124 + 12 + 4 * 256) {
        const size_t claimed = packed_dib_size(dib.data(), MAX_SIDE);
        if (claimed > 0 && claimed <= dib.size() && !unpacked) std::abort();
    }
    DecodedBitmap whole;
    if (decode_dib(dib, whole)) {
        if (!unpacked) {
            // The whole-bitmap reader takes the resources' larger side limit; below the
            // frame copy's, the two must agree.
            if (whole.width <= MAX_SIDE && whole.height <= MAX_SIDE) std::abort();
            return 0;
        }
        for (int32_t y = 0; y < shown.height; ++y)
            for (int32_t x = 0; x < shown.width; ++x) {
                const uint32_t frame = out[static_cast<size_t>(y) * crop_width + x];
                const uint32_t bitmap =
                    whole.pixels[static_cast<size_t>(whole.height - 1 - y) * whole.width + x];
                if (frame != bitmap) std::abort();
            }
    }
    return 0;
}
