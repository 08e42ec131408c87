// zembrik-frames: renders frames through paint_frame without a window and writes the
// last one as PNG.
#include "content/publication.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"
#include "tools/frames/frame_inputs.h"
#include "tools/frames/frame_options.h"
#include "tools/frames/png_writer.h"
#include "tools/frames/session.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace zembrik {
namespace {

constexpr int EXIT_USAGE = 2;

// Keeps the last presented frame.
class CaptureSink final : public FrameSink {
  public:
    explicit CaptureSink(std::size_t capacity) : pixels_(capacity) {}
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height) override {
        const std::size_t n = std::min(back_buffer.pixel_count(), pixels_.size());
        std::copy_n(back_buffer.pixels, n, pixels_.begin());
        width_ = width;
        height_ = height;
    }
    std::span<const uint32_t> pixels() const { return pixels_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

  private:
    std::vector<uint32_t> pixels_;
    int32_t width_ = 0, height_ = 0;
};

void apply_view(const FrameOptions& o, ViewState& view) {
    if (o.distance) view.view_distance = *o.distance;
    if (o.turn) view.turn_angle = *o.turn;
    if (o.side) view.turn_side = *o.side;
    if (o.spin) set_spin_angle(view, *o.spin);
    if (o.roll) set_roll_angle(view, *o.roll);
    if (o.tilt) set_tilt_angle(view, *o.tilt);
}

int run(const FrameOptions& o) {
    std::vector<uint8_t> publication_bytes;
    std::span<const uint8_t> publication = embedded_publication();
    if (!o.publication_path.empty()) {
        if (!read_file(o.publication_path, publication_bytes)) {
            std::fprintf(stderr, "zembrik-frames: cannot read %s\n", o.publication_path.c_str());
            return 1;
        }
        publication = publication_bytes;
    }
    EmbeddedBitmaps bitmaps;
    auto scene = std::make_unique<Scene>();
    set_up_scene(*scene, publication, bitmaps);

    std::string error;
    DrawSurface desktop;
    create_surface(desktop, scene->overlay_width, scene->overlay_height);
    if (!fill_picture(o.desktop, desktop, error) ||
        (o.video && !fill_picture(*o.video, scene->video_surface, error))) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }
    set_desktop(*scene, desktop);
    apply_view(o, scene->view);

    CaptureSink sink(scene->back_buffer.pixel_count());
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
    std::vector<std::string_view> all(argv + 1, argv + argc);
    zembrik::SessionOptions session;
    std::vector<std::string_view> args;
    zembrik::FrameOptions options;
    std::string error;
    if (!zembrik::split_session_options(all, session, args, error) ||
        !zembrik::parse_frame_options(args, options, error)) {
        std::fprintf(stderr, "zembrik-frames: %s\n%s%s", error.c_str(), zembrik::frame_usage(),
                     zembrik::session_usage());
        return zembrik::EXIT_USAGE;
    }
    if (session.active) return zembrik::run_session(session, options);
    return zembrik::run(options);
}
