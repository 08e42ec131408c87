#pragma once
// Preparing a scene for its first frame, in the steps start-up takes: the shell calls
// them with its port calls between (the overlay window and its snapshot, the edit
// fields, the video clip); the tools and the tests that render frames without the
// application call set_up_scene, which takes the same steps with nothing between.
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
// page_surface at its fixed size, which the header takes before the publication is
// loaded into it (a SIZE there changes the header, never the surface), and
// video_surface. The sink, when given, hears the loader's warnings and which boxes and
// images a page holds beyond what it draws.
void set_up_page(Scene& scene, std::span<const uint8_t> publication, DiagnosticSink* sink = nullptr,
                 SurfaceStorage& storage = owned_storage());
// The image surfaces of the page shown (scene.page), from the loaded publication. The
// sink, when given, hears of images left undrawn for their size.
void set_up_images(Scene& scene, BitmapLibrary& bitmaps, DiagnosticSink* sink = nullptr);
// The texts of the page shown, laid out in the faces fonts finds; after set_up_images.
// Without it a page draws no text. The sink hears of fonts and texts gone wrong.
void set_up_texts(Scene& scene, FontLibrary& fonts, DiagnosticSink* sink = nullptr);

// The three steps in order, at the overlay size and the page the fresh Scene holds. The
// desktop snapshot and back_buffer start black. The sink, when given, hears the
// loader's and the bitmaps' warnings.
void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  DiagnosticSink* sink = nullptr);
// The same, then set_up_texts.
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
