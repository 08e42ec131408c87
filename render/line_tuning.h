#pragma once
// The line engine's tuning constants, in one place. None of them changes a pixel: each
// only decides how much work a fast path does at a time, so any value draws the same
// frame (the path table's property test checks every path against the general one).
// Each names the benchmark case that shows its cost: render_frame_bench (bench/render:
// the flat front frame, and the turned front frame against it in one run) or
// bench_raster (bench/raster). The values come from the speed work that brought each
// in, with its figure where one was recorded; to change one, measure that case pinned
// with taskset, alternating the two builds.
#include <cstddef>
#include <cstdint>

namespace zembrik::line_walk {

// level_rows: a level line is walked this many steps at a time; their texels are
// gathered into a buffer that stays in the first-level cache (512 words = 2 KiB), and
// each of the three rows takes its part in one copy. The rows are often out of cache
// (the sheet's fill went before), and wide stores keep more of them in flight than one
// word a step. Shown by the flat front frame (its images and video are level) and
// BM_MapTexturedQuadVideo.
constexpr int64_t LEVEL_CHUNK = 512;

// level_rows: a run of neighbouring texels is copied in blocks of this many words: a
// video line's runs are 8 or 9 steps long, one block each. A block may run past its
// run's end into the next run's place, which that run then writes.
constexpr int64_t RUN_BLOCK = 16;
// More runs than this in a chunk (four steps each on average) are not worth making:
// the texels are fetched a step at a time instead.
constexpr int32_t MAX_LEVEL_RUNS = static_cast<int32_t>(LEVEL_CHUNK / 4);
// The runs are made at the third line that agrees on them (tex_step, first and last
// step), so a quad in perspective, whose lines all differ, makes none.
constexpr int32_t RUNS_AFTER_LINES = 3;

// level_rows: source rows are asked for this many lines ahead. One line's walk is too
// short for the hardware prefetcher to find its row, and a frame often starts with the
// sources out of cache (the overlay copies and whatever ran between frames evict them).
constexpr std::size_t ROW_PREFETCH_LINES = 2;
constexpr int64_t PIXELS_PER_CACHE_LINE = 16; // 64-byte cache lines, 4-byte pixels

// column_band: a leaning band is walked in blocks of this many rows; every line walks
// its steps in one block before any line goes on, so the block's surface and source
// rows stay in the first-level cache while the band's lines pass them (8 rows of 128
// lines' three pixels fit with room to spare). No benchmark case shows it yet: the
// curls of both benchmarks are upright; the views with a roll or tilt take it.
constexpr int64_t BAND_BLOCK_ROWS = 8;
// column_band: while a block is walked, the next block's rows are asked for at every
// this many lines (the surface rows of 16 neighbouring columns share a cache line). As
// BAND_BLOCK_ROWS, not shown by a benchmark case yet.
constexpr std::size_t BAND_PREFETCH_LINES = 16;

// across_band: a band of level-ish lines is walked in blocks of this many columns: a
// line writes three rows of each, and 16 neighbouring pixels of a row share a 64-byte
// cache line, which the band's other lines then find in the first-level cache. Shown by
// BM_leaning_turned_vs_flat/1 (its curl lies across the rows).
constexpr int64_t ACROSS_BLOCK_COLUMNS = 16;

// upright_band: each band row asks for the texels of the row this many source rows on
// (a hint only), one in every UPRIGHT_PREFETCH_STRIDE lines or columns, as neighbours
// mostly show neighbouring source columns on one cache line; page_surface has left the
// near caches by the time the curl reads it. A prefetch for every line cost more than
// it saved; one in eight measured 0.94-0.96 of the turned frame without.
constexpr int64_t UPRIGHT_PREFETCH_ROWS = 6;
constexpr std::size_t UPRIGHT_PREFETCH_STRIDE = 8;

// upright_band: the owners of the written columns are found through an array over the
// band's columns when they span at most this many (a curl band spans about 3 * 128 /
// 2); a wider band sorts its (column, line) pairs instead. Shown by the turned frame.
constexpr int64_t OWNER_ARRAY_COLUMNS = 512;

// Both bands: how many of the following lines are looked at for ones that write a
// vertical line's columns again (the curl's neighbouring samples often land on the same
// or the next column, a few lines on). Shown by the turned frame.
constexpr std::size_t COVER_LOOKAHEAD = 8;

} // namespace zembrik::line_walk
