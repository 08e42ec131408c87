#include "render/undrawn_elements.h"

#include "content/loader.h"
#include "render/page_composition.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zembrik {

namespace {

constexpr std::size_t PAGE_NUMBERS = 65536; // records keep their page in 16 bits

// Per page: how many records of the table stand on it.
template <class R> std::vector<uint32_t> per_page(const ElementTable& table) {
    std::vector<uint32_t> counts(PAGE_NUMBERS, 0);
    for (uint32_t i = 0; i < table.count; ++i)
        ++counts[table.record<R>(i).page];
    return counts;
}

// The record that is the `skip`-th (from 0) on its page in table order, for each page
// with more than `drawn[page]` records.
template <class R, class Why>
void report_each_page(const Publication& pub, TableIndex t, const std::vector<uint32_t>& drawn,
                      const std::vector<uint32_t>& on_page, const char* what, Why why,
                      DiagnosticSink& sink) {
    const ElementTable& table = pub.table(t);
    std::vector<uint32_t> seen(PAGE_NUMBERS, 0);
    std::vector<uint32_t> positions; // made only when some page has too many
    for (uint32_t i = 0; i < table.count; ++i) {
        const uint16_t page = table.record<R>(i).page;
        if (seen[page]++ != drawn[page]) continue;
        if (positions.empty()) positions = element_positions(pub, t);
        const uint32_t at = i < positions.size() ? positions[i] : 0;
        sink.warning(at, "page " + std::to_string(page) + " has " + std::to_string(on_page[page]) +
                             " " + what + why(page) + ": this one and the " +
                             std::to_string(on_page[page] - drawn[page] - 1) +
                             " after it are not drawn");
    }
}

} // namespace

void report_undrawn_elements(const Publication& pub, DiagnosticSink& sink) {
    const std::vector<uint32_t> boxes = per_page<BoxRecord>(pub.table(BOX_TABLE));
    const std::vector<uint32_t> images = per_page<ImageRecord>(pub.table(IMAGE_TABLE));
    // As the composition builds its draw list: boxes first, then the images that have a
    // surface, while the list has room.
    std::vector<uint32_t> boxes_drawn(PAGE_NUMBERS), images_drawn(PAGE_NUMBERS);
    for (std::size_t p = 0; p < PAGE_NUMBERS; ++p) {
        boxes_drawn[p] = std::min<uint32_t>(boxes[p], MAX_DRAW_LIST);
        const uint32_t with_surface = std::min<uint32_t>(images[p], MAX_IMAGE_SURFACES);
        images_drawn[p] = std::min<uint32_t>(with_surface, MAX_DRAW_LIST - boxes_drawn[p]);
    }
    report_each_page<BoxRecord>(
        pub, BOX_TABLE, boxes_drawn, boxes, "boxes",
        [](uint16_t) {
            return ", more than the " + std::to_string(MAX_DRAW_LIST) + " a page draws";
        },
        sink);
    report_each_page<ImageRecord>(
        pub, IMAGE_TABLE, images_drawn, images, "images",
        [&](uint16_t page) {
            if (images[page] <= MAX_IMAGE_SURFACES || images_drawn[page] < MAX_IMAGE_SURFACES)
                return " and " + std::to_string(boxes[page]) + " boxes, more than the " +
                       std::to_string(MAX_DRAW_LIST) + " boxes and images a page draws";
            return ", more than the " + std::to_string(MAX_IMAGE_SURFACES) + " a page draws";
        },
        sink);
}

} // namespace zembrik
