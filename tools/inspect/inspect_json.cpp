/*
 * Turns a loaded publication into one JSON document, appended piece by piece to a single string.
 * publication_json opens nested ObjectWriters for the header, the tag pairs and the tables, and
 * write_table picks the write overload that fits its record type. All these writers share the same
 * output string, so an inner one must be destroyed before its parent adds another member. The
 * block scopes exist to enforce that order.
 */
#include "tools/inspect/inspect_json.h"

#include "content/tag_index.h"

#include <cstdio>

namespace zembrik {

std::string json_string(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        // Where char is signed, a byte of 0x80 or more would be negative, and the escape below
        // would print its sign-extended value.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            // An escape takes six characters and the terminating zero, so eight bytes are enough.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
    }
    out += '"';
    return out;
}

namespace {

// Builds one JSON object member by member.
class ObjectWriter {
  public:
    // The opening brace is written here and the closing one by the destructor, so a writer's
    // lifetime is the extent of its object in the text.
    ObjectWriter(std::string& out, const Publication& pub) : out_(out), pub_(pub) { out_ += '{'; }
    ~ObjectWriter() { out_ += '}'; }
    // A copy would write a second closing brace when destroyed.
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // The 64-bit parameter takes signed and unsigned 32-bit fields alike without changing their
    // value.
    ObjectWriter& number(const char* name, int64_t value) {
        key(name);
        out_ += std::to_string(value);
        return *this;
    }
    ObjectWriter& text(const char* name, std::string_view value) {
        key(name);
        out_ += json_string(value);
        return *this;
    }
    // A ref field: the text its span covers, or null for none.
    ObjectWriter& ref(const char* name, TextRef ref, uint32_t length) {
        key(name);
        out_ += ref == NO_REF ? "null" : json_string(pub_.span(ref, length));
        return *this;
    }
    // Writes the key and hands over the output string; the caller must append exactly one JSON
    // value before this writer is used again.
    std::string& raw(const char* name) {
        key(name);
        return out_;
    }

  private:
    void key(const char* name) {
        // The separator goes before a member, not after it, so the last one leaves no trailing
        // comma and an object without members is {}.
        if (!first_) out_ += ", ";
        first_ = false;
        out_ += json_string(name);
        out_ += ": ";
    }
    std::string& out_;
    const Publication& pub_;
    bool first_ = true;
};

void write(ObjectWriter& w, const StringRecord& r) {
    w.ref("text", r.text, r.text_length).ref("key", r.key, r.key_length);
    w.number("text_length", r.text_length).number("key_length", r.key_length);
}

void write(ObjectWriter& w, const BitmapRecord& r) {
    w.ref("path", r.path, r.path_length).ref("key", r.key, r.key_length);
    w.number("path_length", r.path_length).number("key_length", r.key_length);
    w.number("width", r.width).number("height", r.height);
}

void write(ObjectWriter& w, const TextRecord& r) {
    w.number("page", r.page).number("layer", r.layer).number("multi", r.multi);
    w.number("x", r.x).number("y", r.y).number("width", r.width).number("height", r.height);
    w.ref("body", r.body, r.body_length).number("body_length", r.body_length);
    w.number("second_name_length", r.second_name_length);
    w.ref("second_name", r.second_name, r.second_name_length);
    w.number("style", r.style).number("colour_1", r.colour_1).number("colour_2", r.colour_2);
}

void write(ObjectWriter& w, const ImageRecord& r) {
    w.number("page", r.page).number("layer", r.layer).number("multi", r.multi);
    w.number("x", r.x).number("y", r.y).number("width", r.width).number("height", r.height);
    w.ref("bitmap_path", r.bitmap_path, r.bitmap_path_length);
    w.number("bitmap_path_length", r.bitmap_path_length).number("flag", r.flag);
}

void write(ObjectWriter& w, const BoxRecord& r) {
    w.number("page", r.page).number("layer", r.layer).number("multi", r.multi);
    w.number("x", r.x).number("y", r.y).number("width", r.width).number("height", r.height);
    w.number("fill_colour", r.fill_colour).number("outline_colour", r.outline_colour);
}

void write(ObjectWriter& w, const LinkRecord& r) {
    w.number("page", r.page).number("link_kind", r.link_kind).number("multi", r.multi);
    w.number("x", r.x).number("y", r.y).number("width", r.width).number("height", r.height);
    // For kind 1 the target field is itself the number to print; for other kinds it refers to a
    // span of text. The member "target" is thus a number in one case and a string or null in the
    // other.
    if (r.link_kind == 1)
        w.number("target", r.target);
    else
        w.ref("target", r.target, r.target_length);
    w.ref("text", r.text, r.text_length);
    w.number("target_length", r.target_length).number("text_length", r.text_length);
}

void write(ObjectWriter& w, const TemplatePagesRecord& r) {
    w.ref("list", r.list, r.list_length).number("list_length", r.list_length);
    w.number("number", r.number).number("entry_count", r.entry_count);
}

void write(ObjectWriter& w, const FontRecord& r) {
    w.ref("key", r.key, r.key_length).ref("field_3", r.field_3, r.field_3_length);
    w.ref("field_2", r.field_2, r.field_2_length);
    w.number("key_length", r.key_length).number("field_3_length", r.field_3_length);
    w.number("field_2_length", r.field_2_length);
}

// R must be the record type that table t stores, since the records are read as R on the caller's
// word alone.
template <class R> void write_table(std::string& out, const Publication& pub, TableIndex t) {
    const ElementTable& table = pub.table(t);
    ObjectWriter w(out, pub);
    w.number("count", table.count).number("counted_bytes", table.counted_bytes);
    std::string& records = w.raw("records");
    records += '[';
    for (uint32_t i = 0; i < table.count; ++i) {
        if (i) records += ", ";
        // Lives for one pass of the loop, so its closing brace is in place before the next comma
        // or the final bracket.
        ObjectWriter rw(records, pub);
        write(rw, table.record<R>(i));
    }
    records += ']';
}

} // namespace

std::string publication_json(const Publication& pub) {
    std::string out;
    {
        // This block ends before the newline is added, so the document's brace comes last but for
        // that newline. The inspect tool relies on it when it inserts "texts" before the last
        // brace.
        ObjectWriter doc(out, pub);
        doc.number("text_length", pub.text_length)
            .number("text_arena_size", static_cast<int64_t>(pub.text_arena.size()))
            .number("tag_count", pub.tag_count);
        {
            const PublicationHeader& h = pub.header;
            ObjectWriter hw(doc.raw("header"), pub);
            hw.text("title", std::string_view(h.title))
                .number("page_count", h.page_count)
                .number("page_width", h.page_width)
                .number("page_height", h.page_height)
                .number("half_width", h.half_width)
                .number("paper_colour", h.paper_colour)
                .number("mask_colour", h.mask_colour);
        }
        {
            std::string& pairs = doc.raw("pairs");
            pairs += '[';
            // The index cannot decide about the comma, because skipped entries count in it: if
            // entry 0 is skipped, entry 1 is the first one written.
            bool first = true;
            for (uint32_t i = 0; i < pub.tag_entry_count; ++i) {
                const TagIndexEntry& e = pub.tag_index[i];
                if (e.kind() == 0) continue; // its open tag found no close
                if (!first) pairs += ", ";
                first = false;
                ObjectWriter pw(pairs, pub);
                pw.number("position", e.position)
                    .number("kind", e.kind())
                    .number("extent", e.extent());
            }
            pairs += ']';
        }
        {
            // Each raw call writes a table's name, and write_table then supplies the object that
            // is its value.
            ObjectWriter tw(doc.raw("tables"), pub);
            write_table<StringRecord>(tw.raw("string"), pub, STRING_TABLE);
            write_table<BitmapRecord>(tw.raw("bitmap"), pub, BITMAP_TABLE);
            write_table<TextRecord>(tw.raw("text"), pub, TEXT_TABLE);
            write_table<ImageRecord>(tw.raw("image"), pub, IMAGE_TABLE);
            write_table<BoxRecord>(tw.raw("box"), pub, BOX_TABLE);
            write_table<LinkRecord>(tw.raw("link"), pub, LINK_TABLE);
            write_table<TemplatePagesRecord>(tw.raw("template_pages"), pub, TEMPLATE_PAGES_TABLE);
            write_table<FontRecord>(tw.raw("font"), pub, FONT_TABLE);
        }
    }
    out += '\n';
    return out;
}

} // namespace zembrik
