/*
 * Turns a table's tag descriptor into comparable open and close tags, finds each '<' in the text
 * and cuts an element's content into field spans. The index from index_tag_starts has to exist
 * before for_each_element can run; that pass takes the tags from plain_tags or multi_tags and
 * tests its candidates with tag_at. A content range found this way can then go to split_fields.
 * The resulting spans are offsets and a view into the same text, so the text must outlive them.
 */
#include "content/element_reader.h"

#include "content/text_scan.h"

#include <algorithm>
#include <cstring>

namespace zembrik {

namespace {

// A stored tag may count a terminating zero in its length (TEMPLATEPAGES).
std::string tag_characters(const char* tag, uint32_t length) {
    return std::string(tag, strnlen(tag, length));
}

} // namespace

ElementTags plain_tags(const ElementTable& table) {
    ElementTags tags;
    tags.open.text = tag_characters(table.open_tag, table.open_tag_length);
    // The last character is normally left out: "<BOX>" compares only "<BOX", with content at
    // offset 5. TEMPLATEPAGES has length 15 over 14 characters, so min(14, 14) compares its whole
    // word and content starts at 15.
    tags.open.compared =
        std::min<uint32_t>(table.open_tag_length - 1, static_cast<uint32_t>(tags.open.text.size()));
    tags.open.content_offset = table.open_tag_length;
    tags.close.text = tag_characters(table.close_tag, table.close_tag_length);
    tags.close.compared = table.close_tag_length - 1;
    tags.close.content_offset = table.close_tag_length;
    return tags;
}

ElementTags multi_tags(const ElementTable& table) {
    ElementTags tags;
    // Dropping the plain tag's '<' turns "<BOX>" into "<MULTI-BOX>": 11 characters, 10 compared,
    // content at 11.
    tags.open.text = "<MULTI-" + tag_characters(table.open_tag + 1, table.open_tag_length - 1);
    const auto open_length = static_cast<uint32_t>(tags.open.text.size());
    if (strnlen(table.open_tag, table.open_tag_length) < table.open_tag_length) {
        // The plain tag skips the one character after its word (TEMPLATEPAGES); the
        // multi form does the same, so "<MULTI-TEMPLATEPAGES 2>" reads number 2.
        tags.open.compared = open_length;
        tags.open.content_offset = open_length + 1;
    } else {
        tags.open.compared = open_length - 1;
        tags.open.content_offset = open_length;
    }
    tags.close.text = "</MULTI-" + tag_characters(table.close_tag + 2, table.close_tag_length - 2);
    tags.close.compared = static_cast<uint32_t>(tags.close.text.size()) - 1;
    tags.close.content_offset = static_cast<uint32_t>(tags.close.text.size());
    return tags;
}

TagStarts index_tag_starts(std::string_view text) {
    TagStarts starts;
    starts.offsets = tag_starts(text);
    // Indices are pushed in text order, so i + 1 always names the next '<' of the text, which
    // for_each_element tests for the close tag.
    for (uint32_t i = 0; i < starts.offsets.size(); ++i) {
        const uint32_t at = starts.offsets[i] + 1;
        // A '<' at the end is followed by nothing and can begin no tag.
        if (at < text.size()) starts.by_next[static_cast<unsigned char>(text[at])].push_back(i);
    }
    return starts;
}

bool tag_at(std::string_view text, uint32_t pos, const ElementTag& tag) {
    return text_matches_at(text, pos, std::string_view(tag.text).substr(0, tag.compared));
}

SplitFields split_fields(std::string_view text, uint32_t content, uint32_t content_length,
                         std::span<const FieldSpec> fields) {
    SplitFields split;
    split.text = text;
    split.count = static_cast<uint32_t>(std::min<size_t>(fields.size(), MAX_FIELDS));
    const uint32_t end = content + content_length;
    uint32_t pos = content;
    bool exhausted = false;
    for (uint32_t i = 0; i < split.count; ++i) {
        if (exhausted) {
            split.field[i] = FieldSpan{end, 0};
            continue;
        }
        const bool last = i + 1 == split.count;
        const uint32_t stop = last ? end : find_char(text, fields[i].separator, pos, end);
        split.field[i] = FieldSpan{pos, stop - pos};
        // With the BITMAP list, "k>p,10" yields k, p and 10. The third field finds no separator,
        // so present stays 3 of count 4 and field 4 is an empty span at end.
        split.present = i + 1;
        if (!last && stop == end)
            exhausted = true;
        else
            pos = stop + 1;
    }
    return split;
}

} // namespace zembrik
