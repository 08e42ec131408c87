/*
 * Presents the embedded byte array and its separately defined size as one read-only span, without
 * copying.
 */
#include "resources/resource_table.h"

#include <cstddef>

namespace zembrik::res {
extern const unsigned char pub_content[];
extern const std::size_t pub_content_size;
} // namespace zembrik::res

namespace zembrik {

std::span<const uint8_t> embedded_publication() {
    return {res::pub_content, res::pub_content_size};
}

} // namespace zembrik
