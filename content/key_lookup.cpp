/*
 * Resolves the text of a reference to a record of the string or bitmap table. An index is built by
 * one walk over a filled table; a look-up then hashes the key and uses the stored record number to
 * reach the record. Because the index holds numbers, it must be used with the publication and
 * table it was built from.
 */
#include "content/key_lookup.h"

namespace zembrik {

namespace {

template <class R>
void index_keys(const Publication& pub, const ElementTable& table, KeyIndex& index) {
    for (uint32_t i = 0; i < table.count; ++i) {
        const R& r = table.record<R>(i);
        index.first.try_emplace(pub.span(r.key, r.key_length), i); // the first one stays
    }
}

template <class R>
const R* find_key(const Publication& pub, TableIndex t, const KeyIndex& index,
                  std::string_view key) {
    // Longer references lie beyond the format's limit and name nothing.
    if (key.size() > REFERENCE_KEY_MAX_CHARS) return nullptr;
    const auto it = index.first.find(key);
    if (it == index.first.end()) return nullptr;
    return &pub.table(t).template record<R>(it->second);
}

} // namespace

KeyIndex build_key_index(const Publication& pub, TableIndex table) {
    KeyIndex index;
    index.first.reserve(pub.table(table).count);
    // Other tables give an empty index, in which every look-up misses.
    if (table == STRING_TABLE) index_keys<StringRecord>(pub, pub.table(table), index);
    if (table == BITMAP_TABLE) index_keys<BitmapRecord>(pub, pub.table(table), index);
    return index;
}

const StringRecord* find_string(const Publication& pub, const KeyIndex& strings,
                                std::string_view key) {
    return find_key<StringRecord>(pub, STRING_TABLE, strings, key);
}

const BitmapRecord* find_bitmap(const Publication& pub, const KeyIndex& bitmaps,
                                std::string_view key) {
    return find_key<BitmapRecord>(pub, BITMAP_TABLE, bitmaps, key);
}

} // namespace zembrik
