#include "shell/overlay.h"

#include <algorithm>

namespace zembrik {

void create_overlay(Port& port, Scene& scene, Rect requested) {
    const Rect created = port.create_overlay(requested);
    scene.overlay_width = created.width;
    scene.overlay_height = created.height;

    port.make_surface(scene.desktop_snapshot, created.width, created.height);
    port.snapshot_screen(created.x, created.y, scene.desktop_snapshot);
    // From here on the window shows the snapshot.
    port.present(scene.desktop_snapshot, scene.desktop_snapshot.width,
                 scene.desktop_snapshot.height);

    // back_buffer starts as the desktop as well. It is copied from the snapshot rather
    // than grabbed from the screen a second time: the screen now shows our own window,
    // and an adapter's grab of it need not be complete yet.
    port.make_surface(scene.back_buffer, created.width, created.height);
    std::copy(scene.desktop_snapshot.span().begin(), scene.desktop_snapshot.span().end(),
              scene.back_buffer.span().begin());
}

} // namespace zembrik
