#pragma once
// The bitmaps of an author's page: each BITMAP key names the file its path gives,
// beside the page. A file that is missing falls back to the embedded bitmap of that
// name (SKI, KASAI), so a copy of the embedded publication shows as it always did;
// otherwise a missing or undecodable file leaves the image black and is reported once,
// at its BITMAP's path in the mark-up. After a reload, a file that showed before and has
// turned bad goes on showing its last good picture instead.
#include "content/diagnostics.h"
#include "content/file_access.h"
#include "content/publication.h"
#include "render/bitmap_library.h"

#include <deque>
#include <string>
#include <vector>

namespace zembrik {

// A picture as a page showed it, by the file it came from: what a reload falls back on.
struct ShownPicture {
    std::string path;
    DecodedBitmap image;
};

class AuthorPictures final : public BitmapLibrary {
  public:
    // pub must be loaded before the first load_bitmap; the references outlive this.
    // last_shown: the pictures the page showed before a reload; a file among them that
    // is now missing, unreadable or undecodable goes on showing as it was, with a warning.
    AuthorPictures(const Publication& pub, std::string folder, FileAccess& files,
                   PictureDecoder& decoder, BitmapLibrary& fallback, DiagnosticSink& sink,
                   std::vector<ShownPicture> last_shown = {});

    // name is a BITMAP key (the page composition passes the key it found); the first
    // BITMAP with that key gives the file. The image stays valid while this lives.
    bool load_bitmap(const char* name, BitmapImage& out) override;

    // Every picture file looked for so far, found or not, with the stamp it had when
    // it was read: what a reload watches.
    std::vector<StampedPath> files_read() const;

    // Every picture shown so far (decoded now, or kept from before), for the next reload;
    // after this the images handed out are gone.
    std::vector<ShownPicture> take_shown();

  private:
    struct Entry {
        std::string path;
        FileStamp stamp;
        bool decoded = false;
        DecodedBitmap image;
    };
    const Entry& entry_for(std::string_view bitmap_path, uint32_t warn_at, const char* name);
    // Gives e the picture its file showed before, if it did; says why, either way.
    void keep_last_shown(Entry& e, uint32_t warn_at, const std::string& problem);

    const Publication& pub_;
    std::string folder_;
    FileAccess& files_;
    PictureDecoder& decoder_;
    BitmapLibrary& fallback_;
    DiagnosticSink& sink_;
    std::vector<ShownPicture> last_shown_;
    std::vector<std::string> refused_; // mark-up paths that name no file beside the page
    std::deque<Entry> entries_;        // stays in place as it grows: images point into it
};

} // namespace zembrik
