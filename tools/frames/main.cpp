// zembrik-frames: renders frames through paint_frame without a window and writes the
// last one as PNG.
#include "content/publication.h"
#include "content/warning_report.h"
#include "platform/files/std_file_access.h"
#include "platform/utf8/utf8_text.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/bitmaps/picture_decoder.h"
#include "resources/fonts/carried_fonts.h"
#include "resources/resource_table.h"
#include "shell/app.h"
#include "shell/author_fonts.h"
#include "shell/author_pictures.h"
#include "shell/clip_lookup.h"
#include "shell/page_file.h"
#include "tools/common/executable_dir.h"
#include "tools/frames/frame_inputs.h"
#include "tools/frames/frames_command_line.h"
#include "tools/frames/png_writer.h"
#include "tools/frames/session.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace zembrik {
namespace {

// Keeps the last presented frame.
class CaptureSink final : public FrameSink {
  public:
    // capacity is the pixel count of the buffer that will be presented. The storage is sized once
    // here, so present() allocates nothing.
    explicit CaptureSink(std::size_t capacity) : pixels_(capacity) {}
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height) override {
        // Taking the smaller of the two counts keeps the copy inside both buffers. If a frame
        // outgrew the capacity, width times height would exceed pixels_.size() and write_png would
        // refuse it.
        const std::size_t n = std::min(back_buffer.pixel_count(), pixels_.size());
        std::copy_n(back_buffer.pixels, n, pixels_.begin());
        width_ = width;
        height_ = height;
    }
    // Rows stay in the bottom-up order of the surface, which is what write_png takes. The next
    // present() overwrites what the span shows.
    std::span<const uint32_t> pixels() const { return pixels_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

  private:
    std::vector<uint32_t> pixels_;
    int32_t width_ = 0, height_ = 0;
};

// An option that was not given leaves the scene's own value in place. The three angles go through
// their setters, while distance, turn and side are plain assignments.
void apply_view(const FrameOptions& o, ViewState& view) {
    if (o.distance) view.view_distance = *o.distance;
    if (o.turn) view.turn_angle = *o.turn;
    if (o.side) view.turn_side = *o.side;
    if (o.spin) set_spin_angle(view, *o.spin);
    if (o.roll) set_roll_angle(view, *o.roll);
    if (o.tilt) set_tilt_angle(view, *o.tilt);
}

// Renders o.frames frames of one scene and writes the last. The publication is chosen first, then
// the scene is set up, the desktop and video pictures are filled in, the view is applied and
// painting starts. Returns the process exit code.
int run(const FrameOptions& o) {
    const std::string& path = o.launch.publication_path;
    std::vector<uint8_t> publication_bytes;
    std::span<const uint8_t> publication = embedded_publication();
    StdFileAccess files;
    if (!path.empty()) {
        // A file that does not exist falls through to read_file, whose failure ends the run. Only
        // an existing file above the limit goes on, with publication_bytes still empty.
        const FileStamp stamp = files.file_stamp(path.c_str());
        if (stamp.exists && stamp.size > MAX_PUBLICATION_BYTES) {
            // Not read; bare paper, as the loader shows a text that large.
            std::fprintf(stderr,
                         "zembrik-frames: %s is %llu bytes, more than the largest publication "
                         "of %u bytes (%u MiB); not read, showing bare paper\n",
                         path.c_str(), static_cast<unsigned long long>(stamp.size),
                         MAX_PUBLICATION_BYTES, MAX_PUBLICATION_BYTES >> 20);
        } else if (!files.read_file(path.c_str(), MAX_PUBLICATION_BYTES, publication_bytes)) {
            std::fprintf(stderr, "zembrik-frames: cannot read %s\n", path.c_str());
            return EXIT_UNREADABLE_PAGE;
        }
        // Taken after the read, because filling the vector may move its storage and a span made
        // earlier would dangle.
        publication = publication_bytes;
    }
    EmbeddedBitmaps embedded;
    auto scene = std::make_unique<Scene>();
    scene->page = o.launch.page;
    if (path.empty()) {
        CarriedFonts carried;
        set_up_scene(*scene, publication, embedded, carried);
    } else {
        // A page file's pictures lie beside it; its warnings read as zembrik-inspect's.
        CollectingSink sink;
        // The decoder, pictures and fonts end with this block, before the first paint_frame, so
        // the scene must not refer to them afterwards.
        FilePictureDecoder decoder;
        AuthorPictures pictures(scene->publication(), page_folder(path), files, decoder, embedded,
                                sink);
        CarriedFonts carried;
        AuthorFonts fonts(page_folder(path), files, carried);
        set_up_scene(*scene, publication, pictures, fonts, &sink);
        const std::string lines = warning_lines(path, scene->publication().text(), sink.warnings);
        std::fwrite(lines.data(), 1, lines.size(), stderr);
    }

    std::string error;
    DrawSurface desktop;
    create_surface(desktop, scene->overlay_width, scene->overlay_height);
    // Filling stops at the first failure, so error holds the message of the picture that failed.
    // The video is touched only when one was given.
    if (!fill_picture(o.desktop, desktop, error) ||
        (o.video && !fill_picture(*o.video, scene->video_surface, error))) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }
    set_desktop(*scene, desktop);
    apply_view(o, scene->view);

    // Made after scene setup, since it takes its capacity from the back buffer.
    CaptureSink sink(scene->back_buffer.pixel_count());
    // Each frame replaces the one before in sink. With o.frames at 0 the sink would stay 0 x 0 and
    // write_png would report that there is no picture.
    for (int32_t i = 0; i < o.frames; ++i)
        paint_frame(*scene, sink);

    if (!write_png(o.out_path, sink.pixels(), sink.width(), sink.height(), error) ||
        (!o.page_surface_path.empty() &&
         !write_png(o.page_surface_path, scene->page_surface, error))) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }
    release_image_surfaces(*scene);
    return 0;
}

} // namespace
} // namespace zembrik

int main(int argc, char** argv) {
    // args only views these strings, so arguments has to live as long as args is used.
    const std::vector<std::string> arguments = zembrik::program_arguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    zembrik::FramesCommandLine command_line;
    // A value here is the exit code of a command line that ends the program at once. Past this
    // point the action is run, which is the only case in which command_line is specified.
    if (const auto code =
            zembrik::finish_command_line(zembrik::parse_frames_command_line(args, command_line),
                                         "zembrik-frames", zembrik::FRAMES_USAGE))
        return *code;
    if (command_line.session.active) {
        // A reference, so the path that find_clip returns replaces the option itself and
        // run_session sees the resolved one. One-frame runs skip this lookup.
        std::string& clip = command_line.frame.launch.clip_path;
        clip = zembrik::find_clip(clip, zembrik::executable_dir(argc > 0 ? argv[0] : nullptr));
        return zembrik::run_session(command_line.session, command_line.frame);
    }
    return zembrik::run(command_line.frame);
}
