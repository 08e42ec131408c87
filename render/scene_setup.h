#pragma once
// Preparing a scene for its first frame, in the steps start-up takes: the shell calls
// them with its port calls between (the overlay window and its snapshot, the edit
// fields, the video clip); the tools and the tests that render frames without the
// application call set_up_scene, which takes the same steps with nothing between.
// replace_publication (render/scene.h) is the step that a reload takes again.
#include "render/bitmap_library.h"
#include "render/font_library.h"
#include "render/scene.h"

#include <cstdint>
#include <span>

namespace zembrik {

// The overlay's size (overlay_width x overlay_height), the desktop snapshot and
// back_buffer at that size, both black, and the overlay centre.
void set_up_overlay(Scene& scene, int32_t width, int32_t height,
                    SurfaceStorage& storage = owned_storage());
// The same around a desktop snapshot already made (by the port, as it created the
// window): the overlay takes its size, back_buffer is made at it.
void set_up_overlay_on_snapshot(Scene& scene, SurfaceStorage& storage = owned_storage());
// page_surface at its fixed size and video_surface.
void set_up_page(Scene& scene, SurfaceStorage& storage = owned_storage());
// The publication in bytes, loaded into a header that starts with page_surface's size
// (a SIZE there changes the header, never the surface). The sink, when given, hears
// the loader's warnings and which boxes and images a page holds beyond what it draws.
Publication read_page_publication(std::span<const uint8_t> bytes, DiagnosticSink* sink = nullptr);

// The steps in order (set_up_overlay, set_up_page, then the publication read from bytes
// and put in place with replace_publication), at the overlay size and the page the
// fresh Scene holds. The desktop snapshot and back_buffer start black. The sink, when
// given, hears the loader's and the bitmaps' warnings.
void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  DiagnosticSink* sink = nullptr);
// The same with the texts laid out in the faces fonts finds (replace_publication's
// form with fonts); without fonts a page draws no text.
void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  FontLibrary& fonts, DiagnosticSink* sink = nullptr);

// back_buffer as the desktop snapshot, over the overlay: what every frame leaves.
void reset_back_buffer(Scene& scene);
// Fills the desktop snapshot with one pixel word (0x00RRGGBB) and resets back_buffer
// from it, as the overlay does once it has taken its snapshot.
void set_desktop(Scene& scene, uint32_t pixel);
// The same from a picture: its top-left part, clipped to the overlay; the rest black.
void set_desktop(Scene& scene, const DrawSurface& picture);

} // namespace zembrik
