/*
 * Builds scenes for render tests and supplies the doubles around them. A builder appends strings
 * to one text arena and fixed-size records to the publication's tables, and make_scene installs a
 * copy of the result in a scene already set up. Bitmap requests can be served from in-memory
 * pictures that log each name asked for, and a sink copies the pixels of each presented frame so
 * tests can read them afterwards.
 */
#include "tests/render/scene_fixture.h"

#include "render/page_composition.h"
#include "render/scene_setup.h"
#include "resources/resource_table.h"

#include <cstring>
#include <utility>

namespace zembrik::test {

std::unique_ptr<Scene> make_embedded_scene(BitmapLibrary& bitmaps) {
    auto scene = std::make_unique<Scene>();
    set_up_scene(*scene, embedded_publication(), bitmaps);
    return scene;
}

std::unique_ptr<Scene> make_scene(const Publication& pub, BitmapLibrary& bitmaps) {
    auto scene = std::make_unique<Scene>();
    // An empty mark-up gives the surfaces and an empty publication; then ours goes in,
    // with the page size start-up sets.
    set_up_scene(*scene, {}, bitmaps);
    // Works on a copy because pub is const; the four header values below replace whatever the
    // caller set.
    Publication ours = pub;
    ours.header.page_width = 600;
    ours.header.page_height = 450;
    ours.header.half_width = 300;
    ours.header.paper_colour = 0xF3F3F3;
    replace_publication(*scene, std::move(ours), bitmaps);
    return scene;
}

// append copies sizeof(R) bytes without looking at record_size, so each table's stride is fixed
// here to match its record type.
PublicationBuilder::PublicationBuilder() {
    pub_.tables[BITMAP_TABLE].record_size = sizeof(BitmapRecord);
    pub_.tables[IMAGE_TABLE].record_size = sizeof(ImageRecord);
    pub_.tables[BOX_TABLE].record_size = sizeof(BoxRecord);
}

// Returns the arena offset where s starts. No terminator is stored, so callers keep the length in
// the record: after "ab" at 0, "cde" gets offset 2 and the length becomes 5.
TextRef PublicationBuilder::text(const std::string& s) {
    const TextRef ref = pub_.text_length;
    pub_.text_arena.insert(pub_.text_arena.end(), s.begin(), s.end());
    pub_.text_length += static_cast<uint32_t>(s.size());
    return ref;
}

// Nothing checks that R belongs to table t; the caller must pair them correctly.
template <class R> void PublicationBuilder::append(TableIndex t, const R& r) {
    ElementTable& table = pub_.tables[t];
    const std::size_t at = table.records.size();
    table.records.resize(at + sizeof(R));
    std::memcpy(table.records.data() + at, &r, sizeof(R));
    ++table.count;
}

PublicationBuilder& PublicationBuilder::bitmap(const std::string& key, const std::string& path) {
    BitmapRecord r{};
    r.key = text(key);
    r.key_length = static_cast<uint16_t>(key.size());
    r.path = text(path);
    r.path_length = static_cast<uint16_t>(path.size());
    append(BITMAP_TABLE, r);
    return *this;
}

PublicationBuilder& PublicationBuilder::image(uint16_t page, int16_t x, int16_t y, int16_t w,
                                              int16_t h, const std::string& path) {
    ImageRecord r{};
    r.page = page;
    // The cast keeps the bit pattern, so a negative position survives in the unsigned field: -5 is
    // stored as 65531.
    r.x = static_cast<uint16_t>(x);
    r.y = static_cast<uint16_t>(y);
    r.width = static_cast<uint16_t>(w);
    r.height = static_cast<uint16_t>(h);
    r.bitmap_path = path.empty() ? NO_REF : text(path);
    r.bitmap_path_length = static_cast<uint16_t>(path.size());
    append(IMAGE_TABLE, r);
    return *this;
}

PublicationBuilder& PublicationBuilder::box(uint16_t page, int16_t x, int16_t y, int16_t w,
                                            int16_t h, uint32_t fill, uint32_t outline) {
    BoxRecord r{};
    r.page = page;
    r.x = static_cast<uint16_t>(x);
    r.y = static_cast<uint16_t>(y);
    r.width = static_cast<uint16_t>(w);
    r.height = static_cast<uint16_t>(h);
    r.fill_colour = fill;
    r.outline_colour = outline;
    append(BOX_TABLE, r);
    return *this;
}

// For example, (2, 3) with seed 1 gives 0x0F1001. The odd factors let a channel take 256 different
// values before it repeats.
uint32_t FakeBitmaps::pixel_at(int32_t x, int32_t y, uint32_t seed) {
    // Distinct per position and never the paper or black, so a misplaced copy shows.
    return ((static_cast<uint32_t>(x) * 7u + seed) & 0xFFu) << 16 |
           ((static_cast<uint32_t>(y) * 5u + seed) & 0xFFu) << 8 | 0x01u;
}

void FakeBitmaps::add(const std::string& name, int32_t width, int32_t height, uint32_t seed) {
    Picture p{width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.pixels[storage_index(width, height, x, y)] = pixel_at(x, y, seed);
    pictures_[name] = std::move(p);
}

// The name is logged before the lookup, so misses are recorded too, and a null name counts as "".
// On success out points into the stored picture, so adding that name again invalidates it.
bool FakeBitmaps::load_bitmap(const char* name, BitmapImage& out) {
    asked.emplace_back(name ? name : "");
    const auto it = pictures_.find(name ? name : "");
    if (it == pictures_.end()) return false;
    out = {it->second.width, it->second.height, it->second.pixels.data()};
    return true;
}

// Pixels are kept in storage order, so at() needs w and h to match the back buffer's size.
void CopySink::present(const DrawSurface& back_buffer, int32_t w, int32_t h) {
    pixels.assign(back_buffer.pixels, back_buffer.pixels + back_buffer.pixel_count());
    width = w;
    height = h;
    ++presents;
}

} // namespace zembrik::test
