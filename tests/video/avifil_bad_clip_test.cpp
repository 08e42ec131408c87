// The AVIFIL32 decoder's answers to bad files: the cases every decoder meets.
#include "platform/win32/avifil_clip_decoder.h"
#include "tests/video/bad_clip_cases.h"

namespace zembrik::test {

template <> struct DecoderTraits<AvifilClipDecoder> {
    static std::size_t buffer_bound() {
        return static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT * sizeof(uint32_t);
    }
    static constexpr bool reads_without_index = false;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Avifil, BadClip, AvifilClipDecoder);

} // namespace zembrik::test
