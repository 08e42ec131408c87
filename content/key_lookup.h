#pragma once
// Name look-ups from a reference key to the first STRING or BITMAP record, in table
// order, with the same characters. Built once per table, so a reference costs one
// hash probe rather than a walk of the table.
#include "content/publication.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace zembrik {

constexpr uint32_t REFERENCE_KEY_MAX_CHARS = 255;

struct KeyIndex {
    std::unordered_map<std::string_view, uint32_t> first; // key text -> record index
};

// Keys are views into pub's text arena: the index must not outlive it.
KeyIndex build_key_index(const Publication& pub, TableIndex table);

const StringRecord* find_string(const Publication& pub, const KeyIndex& strings,
                                std::string_view key);
const BitmapRecord* find_bitmap(const Publication& pub, const KeyIndex& bitmaps,
                                std::string_view key);

} // namespace zembrik
