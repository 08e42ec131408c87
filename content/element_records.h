#pragma once
// Filling the element tables: storage per table and one record per element.
#include "content/element_reader.h"
#include "content/key_lookup.h"
#include "content/publication.h"

#include <span>

namespace zembrik {

// What the record filling needs besides the table: the text, the '<' offsets, the
// look-ups of the finished STRING and BITMAP tables, and the optional sink.
struct ElementReading {
    Publication& pub;
    DiagnosticSink* sink = nullptr;
    TagStarts starts;
    KeyIndex strings;
    KeyIndex bitmaps;
};

// Counts the table's plain elements and makes its zero-filled storage block with room
// for one record more than them plus TABLE_SPARE_BYTES.
void count_and_allocate(const ElementReading& reading, ElementTable& table);

// Appends one record built from the content; plain is 1 for the plain form. Storage
// grows when the multi-form records outrun the spare room, so no record is lost and
// nothing is written past the block.
void parse_element(ElementReading& reading, ElementTable& table, uint32_t content,
                   uint32_t content_length, uint32_t plain);

} // namespace zembrik
