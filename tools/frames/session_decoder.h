#pragma once
// The clip decoder a session plays "globe.avi" through: the one the build's viewer uses
// (FFmpeg on Linux, AVIFIL32 on Windows).
#include "port/clip_decoder.h"

#include <memory>

namespace zembrik {

std::unique_ptr<ClipDecoder> make_session_decoder();

} // namespace zembrik
