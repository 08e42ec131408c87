/*
 * Supplies the session's clip decoder as a new AvifilClipDecoder, owned by the caller.
 */
#include "platform/win32/avifil_clip_decoder.h"
#include "tools/frames/session_decoder.h"

namespace zembrik {

std::unique_ptr<ClipDecoder> make_session_decoder() {
    return std::make_unique<AvifilClipDecoder>();
}

} // namespace zembrik
