#pragma once
// A bitmap library that has nothing to give, for driving the Qt adapter without files:
// images stay unloaded (NoClipDecoder in the port does the same for the clip).
#include "port/port.h"

#include <cstdint>

namespace zembrik::qt {

struct NoBitmaps final : BitmapLibrary {
    bool load_bitmap(const char*, BitmapImage&) override { return false; }
};

} // namespace zembrik::qt
