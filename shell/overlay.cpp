#include "shell/overlay.h"

#include "render/scene_setup.h"

namespace zembrik {

void create_overlay(Port& port, Scene& scene, Rect requested) {
    const Rect created = port.create_overlay(requested);
    set_up_overlay(scene, created.width(), created.height(), port.surface_storage());
    port.snapshot_screen(created.left, created.top, scene.desktop_snapshot);
    // From here on the window shows the snapshot.
    port.present(scene.desktop_snapshot, scene.desktop_snapshot.width,
                 scene.desktop_snapshot.height,
                 {0, 0, scene.desktop_snapshot.width, scene.desktop_snapshot.height});

    // back_buffer starts as the desktop as well. It is copied from the snapshot rather
    // than grabbed from the screen a second time: the screen now shows our own window,
    // and an adapter's grab of it need not be complete yet.
    reset_back_buffer(scene);
}

} // namespace zembrik
