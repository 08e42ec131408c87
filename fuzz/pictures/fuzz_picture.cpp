// Arbitrary bytes as an author's picture file, through the decoder the page takes its
// pictures from: a picture comes out whole and within the size limit, or none at all.
#include "resources/bitmaps/picture_decoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zembrik;
    FilePictureDecoder decoder;
    DecodedBitmap out;
    const PictureResult result = decoder.decode_picture({data, size}, out);
    if (result != PictureResult::decoded) {
        if (!out.pixels.empty() || out.width != 0 || out.height != 0) std::abort();
        return 0;
    }
    if (out.width <= 0 || out.height <= 0 || out.width > MAX_PICTURE_SIDE ||
        out.height > MAX_PICTURE_SIDE)
        std::abort();
    if (out.pixels.size() != static_cast<size_t>(out.width) * static_cast<size_t>(out.height))
        std::abort();
    for (uint32_t p : out.pixels)
        if (p > 0x00FFFFFFu) std::abort(); // 0x00RRGGBB
    return 0;
}
