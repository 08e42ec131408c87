/*
 * Walks a batch one line at a time, splitting each line's visible steps so that the long middle
 * part runs with fewer tests. The colour is threaded through every part and every line in batch
 * order, because each walk starts from the colour the one before it left.
 */
#include "render/line_by_line.h"

namespace zembrik::line_walk {

namespace {

// Steps first..last of `line` (none when first > last) from the cursor after step
// first - 1, with the given tests.
template <RunMode MODE, StepTests TESTS>
uint32_t walk_part(const Line& line, const StepRule& rule, int64_t first, int64_t last,
                   uint32_t* dst, const uint32_t* src, uint32_t colour) {
    // An empty part must hand the colour on unchanged, as the parts around the inner steps are
    // often empty.
    if (first > last) return colour;
    Cursor c = cursor_after(line.wk, line.run, first - 1);
    const int64_t n = last - first + 1;
    return line.wk.x_major ? walk_steps<MODE, TESTS, Major::x>(rule, c, n, dst, src, colour)
                           : walk_steps<MODE, TESTS, Major::y>(rule, c, n, dst, src, colour);
}

// The visible steps: the tested ones before inner_first and after inner_last around the
// inner ones. The texel index is monotone, so the first and last inner fetch bound the
// rest.
template <RunMode MODE>
uint32_t walk_visible(const Line& line, uint32_t* dst, const uint32_t* src, uint32_t colour) {
    // With visible steps 3 to 20 and inner steps 5 to 18, steps 3 and 4 are fully tested, 5 to 18
    // skip the pixel tests, and 19 and 20 are fully tested again.
    const StepRule rule = step_rule(line);
    if (line.inner_first > line.inner_last)
        return walk_part<MODE, StepTests::all>(line, rule, line.first, line.last, dst, src, colour);
    colour = walk_part<MODE, StepTests::all>(line, rule, line.first, line.inner_first - 1, dst, src,
                                             colour);
    const Run& run = line.run;
    const bool fetch_inside = !run.outside && in_source(run, texel_at(run, line.inner_first)) &&
                              in_source(run, texel_at(run, line.inner_last));
    colour = fetch_inside ? walk_part<MODE, StepTests::none>(line, rule, line.inner_first,
                                                             line.inner_last, dst, src, colour)
                          : walk_part<MODE, StepTests::fetch>(line, rule, line.inner_first,
                                                              line.inner_last, dst, src, colour);
    return walk_part<MODE, StepTests::all>(line, rule, line.inner_last + 1, line.last, dst, src,
                                           colour);
}

} // namespace

// A batch with no line drawn is declined; the general path then returns its colour untouched.
bool line_by_line_applies(const LineBatch& batch) {
    for (std::size_t i = 0; i < batch.ends.size(); ++i)
        if (batch.drawn[i]) return true;
    return false;
}

uint32_t walk_line_by_line(const LineBatch& batch, uint32_t colour) {
    const uint32_t* src = batch.image.pixels.data();
    for (std::size_t i = 0; i < batch.ends.size(); ++i) {
        if (!batch.drawn[i]) continue;
        const Line& line = batch.lines[i];
        // No step is visible, but the line's fetches still count towards the colour the next line
        // starts from, so it is worked out for all its steps.
        if (line.first > line.last) {
            colour = colour_after(line, line.wk.steps, src, colour);
            continue;
        }
        // Steps before the first visible one are not walked, so the colour they would leave is
        // worked out here.
        if (line.first > 1) colour = colour_after(line, line.first - 1, src, colour);
        colour = line.run.mode == RunMode::row
                     ? walk_visible<RunMode::row>(line, batch.dst.pixels, src, colour)
                     : walk_visible<RunMode::column>(line, batch.dst.pixels, src, colour);
        colour = finish_line(batch.dst, line, src, colour);
    }
    return colour;
}

} // namespace zembrik::line_walk
