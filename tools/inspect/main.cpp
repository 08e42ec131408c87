// zembrik-inspect [--strict] [FILE]: loads FILE, or the embedded publication, through
// the viewer's own loader and prints what it read as one JSON document; the warnings
// are the viewer's, its pictures included.
#include "content/publication.h"
#include "content/warning_report.h"
#include "platform/files/std_file_access.h"
#include "platform/utf8/utf8_text.h"
#include "render/page_composition.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/bitmaps/picture_decoder.h"
#include "resources/fonts/carried_fonts.h"
#include "resources/resource_table.h"
#include "shell/author_fonts.h"
#include "shell/author_pictures.h"
#include "shell/command_line.h"
#include "shell/page_file.h"
#include "tools/inspect/inspect_json.h"
#include "tools/inspect/inspect_texts.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class ReadResult { whole, unreadable, too_large };

// Reads the whole file, or stops past the largest publication; unreadable for anything
// that is not a readable file (a directory opens but fails on the first read).
ReadResult read_file(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* f = zembrik::open_file(path, "rb");
    if (!f) return ReadResult::unreadable;
    uint8_t buf[65536];
    size_t n;
    while (bytes.size() <= zembrik::MAX_PUBLICATION_BYTES &&
           (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return ReadResult::unreadable;
    return bytes.size() > zembrik::MAX_PUBLICATION_BYTES ? ReadResult::too_large
                                                         : ReadResult::whole;
}

// A library with no bitmaps: the scene's first images are made black, and the pictures
// are looked for page by page, in table order, by check_pictures.
class NoBitmaps final : public zembrik::BitmapLibrary {
  public:
    bool load_bitmap(const char*, zembrik::BitmapImage&) override { return false; }
};

// Makes the image surfaces of every page that has images, from the page file's own
// pictures: each picture the viewer would leave black is reported once.
void check_pictures(zembrik::Scene& scene, const std::string& page_path,
                    zembrik::DiagnosticSink& sink) {
    zembrik::StdFileAccess files;
    zembrik::FilePictureDecoder decoder;
    zembrik::EmbeddedBitmaps embedded;
    zembrik::AuthorPictures pictures(scene.publication(), zembrik::page_folder(page_path), files,
                                     decoder, embedded, sink);
    const zembrik::ElementTable& images = scene.publication().table(zembrik::IMAGE_TABLE);
    std::vector<bool> done(65536, false); // pages are kept in 16 bits
    for (uint32_t i = 0; i < images.count; ++i) {
        const uint16_t page = images.record<zembrik::ImageRecord>(i).page;
        if (done[page]) continue;
        done[page] = true;
        zembrik::create_image_surfaces(scene, page, pictures);
        zembrik::release_image_surfaces(scene);
    }
}

} // namespace

int main(int argc, char** argv) {
    bool strict = false;
    std::string file;
    CLI::App app;
    zembrik::set_up_command_line(
        app, "zembrik-inspect",
        "Loads a publication through the viewer's own loader and prints what it read as one "
        "JSON document on stdout; authoring warnings go to stderr as FILE:LINE:COLUMN: "
        "warning: TEXT.");
    app.add_option("FILE", file, "mark-up file to load (default: the embedded publication)")
        ->type_name("")
        ->check(zembrik::non_empty_text());
    app.add_flag("--strict", strict, "exit with code 1 when any warning was printed");
    app.footer("Exit code 0; 1 with --strict and warnings; 2 for a file that cannot be read or "
               "bad usage. FILE holds at most " +
               std::to_string(zembrik::MAX_PUBLICATION_BYTES) + " bytes (" +
               std::to_string(zembrik::MAX_PUBLICATION_BYTES >> 20) +
               " MiB); a larger one is refused with exit code 2.\n\n" +
               zembrik::text_limits_help());
    const std::vector<std::string> arguments = zembrik::program_arguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    if (const auto code =
            zembrik::finish_command_line(zembrik::parse_command_line(app, args), "zembrik-inspect",
                                         "zembrik-inspect [--strict] [FILE]"))
        return *code;
    const char* path = file.empty() ? nullptr : file.c_str();

    std::vector<uint8_t> bytes;
    std::string name = "PubContent";
    std::span<const uint8_t> resource = zembrik::embedded_publication();
    if (path) {
        const ReadResult read = read_file(path, bytes);
        if (read == ReadResult::unreadable) {
            std::fprintf(stderr, "zembrik-inspect: cannot read %s\n", path);
            return 2;
        }
        if (read == ReadResult::too_large) {
            std::fprintf(stderr,
                         "zembrik-inspect: %s is larger than the largest publication, %u bytes "
                         "(%u MiB)\n",
                         path, zembrik::MAX_PUBLICATION_BYTES,
                         zembrik::MAX_PUBLICATION_BYTES >> 20);
            return 2;
        }
        name = path;
        resource = bytes;
    }

    // Loaded as the viewer loads it, and every page's pictures looked for as the viewer
    // looks for them, so the warnings are the viewer's.
    auto scene = std::make_unique<zembrik::Scene>();
    zembrik::CollectingSink sink;
    NoBitmaps no_bitmaps;
    zembrik::set_up_page(*scene);
    zembrik::replace_publication(*scene, zembrik::read_page_publication(resource, &sink),
                                 no_bitmaps);
    if (path) check_pictures(*scene, file, sink);
    const zembrik::Publication& pub = scene->publication();
    // The texts as the viewer lays them out, in the faces beside the file.
    zembrik::StdFileAccess font_files;
    zembrik::CarriedFonts carried;
    zembrik::AuthorFonts fonts(path ? zembrik::page_folder(path) : std::string(), font_files,
                               carried);
    const std::string texts = zembrik::texts_json(pub, fonts, sink);

    const std::string warnings = zembrik::warning_lines(name, pub.text(), sink.warnings);
    std::fwrite(warnings.data(), 1, warnings.size(), stderr);
    std::string json = zembrik::publication_json(pub);
    // One more member of the document: its closing brace moves past it.
    const std::size_t close = json.rfind('}');
    // Only a publication with texts has it, so one without reads as it always did.
    if (close != std::string::npos && pub.table(zembrik::TEXT_TABLE).count > 0)
        json.insert(close, ", \"texts\": " + texts);
    std::fwrite(json.data(), 1, json.size(), stdout);
    return strict && !sink.warnings.empty() ? 1 : 0;
}
