#pragma once
// Creating the overlay: the window, the two overlay-sized surfaces and the overlay
// centre, the one desktop snapshot, and back_buffer as the desktop.
#include "port/port.h"
#include "render/scene.h"

namespace zembrik {

// The port makes the snapshot at the size of the window actually created; back_buffer
// takes that size too, which also becomes overlay_width x overlay_height and gives the
// centre.
void create_overlay(Port& port, Scene& scene, Rect requested);

} // namespace zembrik
