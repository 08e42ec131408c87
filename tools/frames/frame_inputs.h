#pragma once
// The inputs that a one-frame run and a session read alike: the publication file and
// the pictures chosen on the command line.
#include "render/draw_surface.h"
#include "tools/frames/frame_options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrik {

// The whole file as bytes; false when it cannot be opened or read.
bool read_file(const std::string& path, std::vector<uint8_t>& out);

// Fills target with the choice's colour, or with its PNG at the top left, black where the
// picture does not reach and cut where it overhangs. False with the reason in error.
bool fill_picture(const PictureChoice& choice, DrawSurface& target, std::string& error);

} // namespace zembrik
