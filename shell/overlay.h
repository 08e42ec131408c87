#pragma once
// Creating the overlay: the window, the one desktop snapshot and the two
// overlay-sized surfaces.
#include "platform/port.h"
#include "render/scene.h"

namespace zembrik {

// Both surfaces take the size of the window actually created, which also becomes
// overlay_width x overlay_height: the frame code uses those two numbers as the size of
// back_buffer, so they must never disagree.
void create_overlay(Port& port, Scene& scene, Rect requested);

} // namespace zembrik
