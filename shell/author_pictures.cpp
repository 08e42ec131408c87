/*
 * Serves bitmaps by key from the files a page names, reading and decoding each file at most once.
 * load_bitmap turns the key into a path, and entry_for reads that file or finds what an earlier
 * call recorded for it. Failures are recorded too, after keep_last_shown has tried to fill in the
 * picture from before the reload. take_shown moves the pixels out for the next reload, so it has
 * to be the last use of the pictures.
 */
#include "shell/author_pictures.h"

#include "shell/page_file.h"

#include <algorithm>
#include <new>

namespace zembrik {

namespace {

// Gives the end of a sentence that entry_for begins with "picture file" and the path, so each text
// starts with a verb.
std::string why_not(PictureResult result) {
    switch (result) {
    case PictureResult::decoded:
        break;
    case PictureResult::unknown_format:
        return "is not a BMP, PNG or JPEG file";
    case PictureResult::undecodable:
        return "cannot be decoded";
    case PictureResult::too_large:
        return "is larger than " + std::to_string(MAX_PICTURE_SIDE) + " pixels a side";
    case PictureResult::bad_size:
        return "declares an impossible width or height";
    }
    return "is decoded";
}

} // namespace

AuthorPictures::AuthorPictures(const Publication& pub, std::string folder, FileAccess& files,
                               PictureDecoder& decoder, BitmapLibrary& fallback,
                               DiagnosticSink& sink, std::vector<ShownPicture> last_shown)
    : pub_(pub), folder_(std::move(folder)), files_(files), decoder_(decoder), fallback_(fallback),
      sink_(sink), last_shown_(std::move(last_shown)) {}

bool AuthorPictures::load_bitmap(const char* name, BitmapImage& out) {
    if (name == nullptr) return false;
    const std::string_view key(name);
    const ElementTable& bitmaps = pub_.table(BITMAP_TABLE);
    for (uint32_t i = 0; i < bitmaps.count; ++i) {
        const BitmapRecord& b = bitmaps.record<BitmapRecord>(i);
        // The first match returns on every path below, so a later BITMAP with the same key is
        // never tried, even when the first one's file fails.
        if (pub_.span(b.key, b.key_length) != key) continue;
        const std::string_view path = pub_.span(b.path, b.path_length);
        std::string file;
        if (!picture_path(folder_, path, file)) {
            // A refused path gets no Entry, so refused_ is what keeps its warning from repeating
            // each time the bitmap is asked for.
            if (std::find(refused_.begin(), refused_.end(), path) == refused_.end()) {
                refused_.emplace_back(path);
                sink_.warning(b.path, "picture path \"" + std::string(path) +
                                          "\" does not name a file beside the page");
            }
            return false;
        }
        const Entry& e = entry_for(file, b.path, name);
        // Only a missing file goes to the embedded bitmap. One that exists but failed returns
        // false, so the author sees the failure instead of an older picture standing in for it.
        if (!e.decoded) return e.stamp.exists ? false : fallback_.load_bitmap(name, out);
        out = {e.image.width, e.image.height, e.image.pixels.data()};
        return true;
    }
    return false;
}

const AuthorPictures::Entry& AuthorPictures::entry_for(std::string_view file, uint32_t warn_at,
                                                       const char* name) {
    // Two images of one file read it once and warn once.
    for (const Entry& e : entries_)
        if (e.path == file) return e;
    // The entry is added before anything can fail, so a bad file is remembered and not tried
    // again, and files_read still lists it.
    Entry& e = entries_.emplace_back();
    e.path = file;
    // The stamp is taken before the read. If a save lands between the two, the recorded stamp is
    // the older one and a later poll sees a difference.
    e.stamp = files_.file_stamp(e.path.c_str());
    std::vector<uint8_t> bytes;
    const std::string cannot_read = "cannot read picture file \"" + e.path + "\"";
    if (!e.stamp.exists) {
        // The last shown picture comes before the embedded one. The fallback is asked here only to
        // learn whether a warning is due; load_bitmap asks it again to fill the caller's image.
        const bool shown_before =
            std::any_of(last_shown_.begin(), last_shown_.end(),
                        [&](const ShownPicture& p) { return p.path == e.path; });
        BitmapImage embedded;
        if (shown_before)
            keep_last_shown(e, warn_at, cannot_read);
        else if (!fallback_.load_bitmap(name, embedded))
            sink_.warning(warn_at, cannot_read);
        return e;
    }
    if (e.stamp.size > MAX_PICTURE_FILE_BYTES) {
        keep_last_shown(e, warn_at,
                        "picture file \"" + e.path + "\" is " + std::to_string(e.stamp.size) +
                            " bytes, more than the largest picture file of " +
                            std::to_string(MAX_PICTURE_FILE_BYTES) + "; not read");
        return e;
    }
    // Within the limits a 32-bit program can still run short of memory: that picture
    // is refused, the page goes on.
    try {
        // The limit is passed again because the file may have grown since its stamp was taken.
        if (!files_.read_file(e.path.c_str(), MAX_PICTURE_FILE_BYTES, bytes)) {
            keep_last_shown(e, warn_at, cannot_read);
            return e;
        }
        const PictureResult result = decoder_.decode_picture(bytes, e.image);
        // This is set before keep_last_shown runs, which turns it back to true when it finds an
        // earlier picture.
        e.decoded = result == PictureResult::decoded;
        if (!e.decoded)
            keep_last_shown(e, warn_at, "picture file \"" + e.path + "\" " + why_not(result));
    } catch (const std::bad_alloc&) {
        // Whatever the decoder had put in the image is dropped before an earlier picture may take
        // its place.
        e.image = DecodedBitmap{};
        keep_last_shown(e, warn_at,
                        "picture file \"" + e.path + "\" needs more memory than is free");
    }
    return e;
}

void AuthorPictures::keep_last_shown(Entry& e, uint32_t warn_at, const std::string& problem) {
    const auto last = std::find_if(last_shown_.begin(), last_shown_.end(),
                                   [&](const ShownPicture& p) { return p.path == e.path; });
    if (last == last_shown_.end()) return sink_.warning(warn_at, problem);
    e.image = std::move(last->image);
    e.decoded = true;
    // The image has been moved out, so the emptied record goes too. entry_for makes one entry per
    // file, so no second request for it follows.
    last_shown_.erase(last);
    sink_.warning(warn_at, problem + "; keeping the last good picture");
}

std::vector<ShownPicture> AuthorPictures::take_shown() {
    std::vector<ShownPicture> out;
    // Paths are copied and only images move, so files_read still works afterwards. Pictures in
    // last_shown_ that this page never asked for are not passed on.
    for (Entry& e : entries_)
        if (e.decoded) out.push_back({e.path, std::move(e.image)});
    return out;
}

std::vector<StampedPath> AuthorPictures::files_read() const {
    std::vector<StampedPath> out;
    for (const Entry& e : entries_)
        out.push_back({e.path, e.stamp});
    return out;
}

} // namespace zembrik
