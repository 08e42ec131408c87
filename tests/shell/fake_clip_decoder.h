#pragma once
// A small in-memory clip: frame k is a flat colour that encodes k, so a test can read
// back which frame the inset shows. Its one frame buffer is made up front, so decoding
// never allocates.
#include "platform/port.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrik::test {

class FakeClipDecoder final : public ClipDecoder {
  public:
    explicit FakeClipDecoder(uint32_t frame_count = 70, int32_t width = 224, int32_t height = 172)
        : frame_count_(frame_count), width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    static uint32_t colour_of(uint32_t index) { return 0x100000u + index * 0x000101u; }

    bool open(const char* file_name, int32_t, int32_t) override {
        opened_name = file_name != nullptr ? file_name : "";
        ++opens;
        is_open = refusal.problem == ClipProblem::none;
        return is_open;
    }
    ClipFailure open_failure() const override { return refusal; }
    bool decode(uint32_t index, ClipFrame& out) override {
        ++decodes;
        last_index = index;
        if (!is_open || index >= frame_count_) return false;
        std::fill(pixels_.begin(), pixels_.end(), colour_of(index));
        out = {width_, height_, width_, pixels_.data()};
        return true;
    }
    void close() override {
        ++closes;
        is_open = false;
    }

    ClipFailure refusal; // what open answers: none opens the clip
    std::string opened_name;
    int opens = 0, closes = 0;
    uint64_t decodes = 0;
    uint32_t last_index = UINT32_MAX;
    bool is_open = false;

  private:
    uint32_t frame_count_;
    int32_t width_, height_;
    std::vector<uint32_t> pixels_;
};

} // namespace zembrik::test
