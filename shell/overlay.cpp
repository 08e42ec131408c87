#include "shell/overlay.h"

#include "render/scene_setup.h"

namespace zembrik {

void create_overlay(Port& port, Scene& scene, Rect requested) {
    port.create_overlay(requested, scene.desktop_snapshot);
    set_up_overlay_on_snapshot(scene, port.surface_storage());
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
