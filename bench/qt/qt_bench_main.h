#pragma once
// What every Qt benchmark's main() does, and the clip decoder the viewer's main() would
// make: FFmpeg on globe.avi where the build has both, none otherwise.
#include "port/port.h"

#ifdef ZEMBRIK_GLOBE_CLIP
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#endif

#include <QApplication>
#include <benchmark/benchmark.h>

namespace zembrik::bench {

#ifdef ZEMBRIK_GLOBE_CLIP
using BenchClipDecoder = FfmpegClipDecoder;
#else
using BenchClipDecoder = NoClipDecoder;
#endif

// Offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb measures a real X
// server); overlay pixels are screen pixels, so no high-DPI scaling. Qt sees none of the
// benchmark's own options.
inline int run_qt_benchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zembrik::bench
