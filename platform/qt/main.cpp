// zembrik: the viewer on the Linux desktop (Qt 6 on X11).
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "platform/qt/qt_port.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "shell/app.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // An X11 program: it places its own windows and reads the desktop, which Wayland
    // allows no client; under XWayland it takes the X11 display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "zembrik: no display ($DISPLAY is empty); the viewer needs an X11 "
                             "desktop (zembrik-frames renders frames without one)\n");
        return 1;
    }
    // Overlay pixels are screen pixels: the sheet's geometry is laid out in them.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The command line is not interpreted, not even Qt's own options.
    int qt_argc = argc > 0 ? 1 : 0;
    char* qt_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qt_argc, qt_argv);

    zembrik::EmbeddedBitmaps bitmaps;
    zembrik::FfmpegClipDecoder decoder;
    zembrik::qt::QtPort port(bitmaps, decoder);
    return zembrik::app_main(port);
}
