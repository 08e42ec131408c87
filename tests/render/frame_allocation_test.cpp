// Frames must not touch the heap: this executable replaces the global allocation
// functions and counts the calls made while frames after the first are rendered.
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/fonts/carried_fonts.h"
#include "tests/common/heap_block.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <numbers>
#include <string>

namespace {

// The replaced operators are process-wide by nature, so their counter is too.
struct AllocationCounter {
    // Set only around the code being measured, so allocations by the test framework and the
    // scene's setup stay out of the count.
    bool counting = false;
    long calls = 0;
};
AllocationCounter counter;

// Every replaced operator new ends here exactly once, so one request adds one call. The count goes
// up before the block is requested, so a failing request is counted too.
void* allocate(std::size_t size, std::size_t align = alignof(std::max_align_t)) {
    if (counter.counting) ++counter.calls;
    return zembrik::test_heap::heap_block_alloc(size, align);
}

} // namespace

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
// Types aligned more strictly than the default arrive through this form, and their alignment has
// to be passed on rather than left to the default argument.
void* operator new(std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return allocate(n, static_cast<std::size_t>(a));
}
// The function is noexcept, so an exception escaping from allocate() would end the process; it
// becomes the null result that callers of this form test for.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
// Each form of delete gives its block to heap_block_free, the counterpart of the heap_block_alloc
// used above; size and alignment are ignored. Frees are not counted.
void operator delete(void* p) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete[](void* p) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    zembrik::test_heap::heap_block_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    zembrik::test_heap::heap_block_free(p);
}

namespace zembrik::test {
namespace {

// Presents into storage made before the frames, as a window's surface would be.
class FixedSink final : public FrameSink {
  public:
    // Only adds to two members, so the sink itself puts nothing on the count. A sink that copied
    // the frame into a new vector would.
    void present(const DrawSurface& back_buffer, int32_t, int32_t) override {
        checksum += back_buffer.pixels[back_buffer.pixel_count() / 2];
        ++presents;
    }
    uint64_t checksum = 0;
    int presents = 0;
};

TEST(FrameAllocations, NoHeapAllocationInFramesAfterTheFirst) {
    EmbeddedBitmaps bitmaps;
    // Both faces, each flat and with the half turned, so that the drawing code for each
    // combination is measured. Every case gets a scene of its own and therefore a first frame of
    // its own.
    const struct {
        const char* name;
        bool back;
        int32_t turn;
    } cases[] = {{"front flat", false, 0},
                 {"front turned", false, 12000},
                 {"back flat", true, 0},
                 {"back turned", true, 12000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = make_embedded_scene(bitmaps);
        set_desktop(*scene, 0x202020);
        if (c.back) set_spin_angle(scene->view, std::numbers::pi);
        scene->view.turn_angle = c.turn;
        FixedSink sink;
        // The first frame is drawn before counting starts and may allocate.
        paint_frame(*scene, sink);
        counter.calls = 0;
        counter.counting = true;
        for (int i = 0; i < 4; ++i) {
            // The distances are 1024, 1064, 1104 and 1144, so storage sized for one view must also
            // do for the next.
            scene->view.view_distance = 1024 + 40 * i; // a changing view, as in a run
            paint_frame(*scene, sink);
        }
        // Counting stops before the checks, because a failing expectation builds messages on the
        // heap.
        counter.counting = false;
        EXPECT_EQ(counter.calls, 0);
        // One uncounted frame and four counted ones; a count of zero would mean little if frames
        // had not reached the sink.
        EXPECT_EQ(sink.presents, 5);
    }
}

TEST(FrameAllocations, APageOfTextsAllocatesNothingInItsFrames) {
    const std::string markup =
        "<PAGES>1</PAGES><FONT f>serif,14</FONT><STRING s>Words over a box, in a serif face "
        "that wraps over lines.</STRING><BOX>1,100,100,400,300,1,0FFh,0h</BOX>"
        "<TEXT s>1,100,100,400,1,f,300,0h,0FF00h,JUSTIFY,YES,NO,YES,NO,YES,NO</TEXT>"
        "<TEXT s>1,500,500,400,1,f,300,0h,0h,CENTER,NO,YES,NO,YES,NO,NO</TEXT>";
    EmbeddedBitmaps bitmaps;
    CarriedFonts fonts;
    for (const int32_t turn : {0, 12000}) {
        auto scene = std::make_unique<Scene>();
        set_up_scene(*scene, {reinterpret_cast<const uint8_t*>(markup.data()), markup.size()},
                     bitmaps, fonts);
        // Both TEXT entries must have become blocks, or the frames would allocate nothing simply
        // because there was no text to draw.
        ASSERT_EQ(scene->texts.blocks.size(), 2u);
        scene->view.turn_angle = turn;
        FixedSink sink;
        paint_frame(*scene, sink);
        counter.calls = 0;
        counter.counting = true;
        for (int i = 0; i < 4; ++i) {
            scene->view.view_distance = 1024 + 40 * i;
            paint_frame(*scene, sink);
        }
        counter.counting = false;
        EXPECT_EQ(counter.calls, 0) << turn;
    }
}

// Guards the other tests: if the replaced operators were not in use, their counts would be zero
// whatever the frames did.
TEST(FrameAllocations, TheCounterSeesAllocations) {
    counter.calls = 0;
    counter.counting = true;
    auto* p = new std::vector<int>(100);
    counter.counting = false;
    delete p;
    // One call for the vector object and one for its buffer of 100 ints.
    EXPECT_EQ(counter.calls, 2);
}

} // namespace
} // namespace zembrik::test
