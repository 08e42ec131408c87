#pragma once
// The pictures chosen on the command line, read alike by one-frame runs and sessions.
#include "render/draw_surface.h"
#include "tools/frames/frame_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrik {

// Fills target with the choice's colour, or with its PNG at the top left, black where the
// picture does not reach and cut where it overhangs. False with the reason in error.
bool fill_picture(const PictureChoice& choice, DrawSurface& target, std::string& error);

} // namespace zembrik
