// zembrik: the viewer on the Linux desktop (Qt 6 on X11).
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "platform/files/std_file_access.h"
#include "platform/qt/display_check.h"
#include "platform/qt/qt_port.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "shell/app.h"
#include "shell/clip_lookup.h"
#include "shell/launch_command_line.h"
#include "shell/utf8_path.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // Read first, so --help, --version and mistakes need no display.
    zembrik::LaunchOptions options;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto code = zembrik::finish_command_line(
            zembrik::parse_viewer_command_line(args, options), "zembrik", zembrik::VIEWER_USAGE))
        return *code;
    // An X11 program: it places its own windows and reads the desktop, which Wayland
    // allows no client; under XWayland it takes the X11 display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // A page file that cannot be read is a mistake in the arguments: said before the
    // display is looked at, with the same exit code as the frame tools give it.
    zembrik::StdFileAccess files;
    zembrik::StderrMessages messages;
    if (!zembrik::page_file_readable(options, files, messages))
        return zembrik::EXIT_UNREADABLE_PAGE;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "zembrik: no display ($DISPLAY is empty); the viewer needs an X11 "
                             "desktop (zembrik-frames renders frames without one)\n");
        return 1;
    }
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" &&
        !zembrik::qt::x_display_answers(std::getenv("DISPLAY"))) {
        std::fprintf(stderr,
                     "zembrik: cannot open display %s; the viewer needs an X11 desktop "
                     "(zembrik-frames renders frames without one)\n",
                     qEnvironmentVariable("DISPLAY").toLocal8Bit().constData());
        return 1;
    }
    // Overlay pixels are screen pixels: the sheet's geometry is laid out in them.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Qt sees none of the arguments: its own options are not the program's.
    int qt_argc = argc > 0 ? 1 : 0;
    char* qt_argv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication application(qt_argc, qt_argv);
    options.clip_path = zembrik::find_clip(
        options.clip_path,
        zembrik::utf8_path(QCoreApplication::applicationDirPath().toUtf8().toStdString()));

    zembrik::EmbeddedBitmaps bitmaps;
    zembrik::FfmpegClipDecoder decoder;
    zembrik::qt::QtPort port(bitmaps, decoder);
    return zembrik::app_main(port, options);
}
