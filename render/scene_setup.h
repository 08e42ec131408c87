#pragma once
// What start-up does for the scene, for the tools and the tests that render frames
// without the application: overlay-sized surfaces, the overlay centre, page_surface,
// the publication, video_surface and the image surfaces of the page shown.
#include "render/bitmap_library.h"
#include "render/scene.h"

#include <cstdint>
#include <span>

namespace zembrik {

// Expects a fresh Scene, whose page may be set. The desktop snapshot and back_buffer
// start black. The sink, when given, hears the loader's and the bitmaps' warnings.
void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  DiagnosticSink* sink = nullptr);

// Fills the desktop snapshot with one pixel word (0x00RRGGBB) and resets back_buffer
// from it, as the overlay does once it has taken its snapshot.
void set_desktop(Scene& scene, uint32_t pixel);
// The same from a picture: its top-left part, clipped to the overlay; the rest black.
void set_desktop(Scene& scene, const DrawSurface& picture);

} // namespace zembrik
