#pragma once
// The stages of load_publication, for tests and tools that look at one of them.
#include "content/element_records.h"
#include "content/publication.h"

#include <span>
#include <vector>

namespace zembrik {

// Length of the text in a resource: the bytes before the first zero, at most all.
uint32_t publication_text_length(std::span<const uint8_t> resource);

// The smallest multiple of TEXT_ARENA_GRAIN that holds the text, at least one grain.
size_t text_arena_size(uint32_t text_length);

// Every table in table order: storage first, then the plain and the multi pass.
void fill_element_tables(ElementReading& reading);

// The offset of each record's open tag '<' in the loaded text, in table order (the plain
// elements, then the multi ones), for warnings about a record.
std::vector<uint32_t> element_positions(const Publication& pub, TableIndex table);

// Reports each '<' that begins a tag word that neither reading knows.
void report_unknown_tags(const Publication& pub, std::span<const uint32_t> starts,
                         DiagnosticSink& sink);

} // namespace zembrik
