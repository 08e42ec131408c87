#include "resources/icon/ico_writer.h"

namespace zembrik::icon {
namespace {

constexpr uint32_t DIRECTORY_BYTES = 6;
constexpr uint32_t ENTRY_BYTES = 16;
constexpr uint32_t INFO_HEADER_BYTES = 40;
constexpr uint8_t OPAQUE_FROM = 128; // alpha at which the 1-bit mask shows the pixel

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

// Mask rows are padded to whole 32-bit words.
uint32_t mask_row_bytes(uint32_t side) {
    return (side + 31u) / 32u * 4u;
}

uint32_t image_bytes(uint32_t side) {
    return INFO_HEADER_BYTES + side * side * 4u + mask_row_bytes(side) * side;
}

bool valid(const IconImage& image) {
    if (image.side < 1 || image.side > MAX_ICO_SIDE) return false;
    const auto side = static_cast<std::size_t>(image.side);
    return image.rgba.size() >= side * side * 4u;
}

void put_image(std::vector<uint8_t>& out, const IconImage& image) {
    const auto side = static_cast<uint32_t>(image.side);
    put32(out, INFO_HEADER_BYTES);
    put32(out, side);
    put32(out, side * 2u); // the colour rows and then the mask rows
    put16(out, 1);         // planes
    put16(out, 32);        // bits per pixel
    put32(out, 0);         // uncompressed
    put32(out, image_bytes(side) - INFO_HEADER_BYTES);
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // resolution and palette: unused
    // Rows bottom-up, each pixel as blue, green, red, alpha.
    for (uint32_t row = side; row-- > 0;) {
        const uint8_t* p = image.rgba.data() + static_cast<std::size_t>(row) * side * 4u;
        for (uint32_t x = 0; x < side; ++x, p += 4) {
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    // The mask: a set bit leaves the screen showing through.
    for (uint32_t row = side; row-- > 0;) {
        const uint8_t* p = image.rgba.data() + static_cast<std::size_t>(row) * side * 4u;
        std::vector<uint8_t> bits(mask_row_bytes(side), 0);
        for (uint32_t x = 0; x < side; ++x)
            if (p[x * 4u + 3u] < OPAQUE_FROM)
                bits[x / 8u] = static_cast<uint8_t>(bits[x / 8u] | (0x80u >> (x % 8u)));
        out.insert(out.end(), bits.begin(), bits.end());
    }
}

} // namespace

std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images) {
    if (images.empty() || images.size() > 0xFFFFu) return {};
    for (const IconImage& image : images)
        if (!valid(image)) return {};

    std::vector<uint8_t> out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = DIRECTORY_BYTES + ENTRY_BYTES * static_cast<uint32_t>(images.size());
    for (const IconImage& image : images) {
        const auto side = static_cast<uint32_t>(image.side);
        const auto stored_side = static_cast<uint8_t>(side == 256u ? 0u : side);
        out.push_back(stored_side);
        out.push_back(stored_side);
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        put16(out, 1);    // planes
        put16(out, 32);   // bits per pixel
        put32(out, image_bytes(side));
        put32(out, offset);
        offset += image_bytes(side);
    }
    for (const IconImage& image : images)
        put_image(out, image);
    return out;
}

} // namespace zembrik::icon
