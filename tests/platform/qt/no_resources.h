#pragma once
// A bitmap library and a clip decoder that have nothing to give, for driving the Qt
// adapter without files: images stay unloaded and the inset keeps its first pixels.
#include "platform/port.h"

#include <cstdint>

namespace zembrik::qt {

struct NoBitmaps final : BitmapLibrary {
    bool load_bitmap(const char*, BitmapImage&) override { return false; }
};
struct NoClip final : ClipDecoder {
    bool open(const char*, int32_t, int32_t) override { return false; }
    bool decode(uint32_t, ClipFrame&) override { return false; }
    void close() override {}
};

} // namespace zembrik::qt
