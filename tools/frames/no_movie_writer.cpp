// Builds without FFmpeg's encoders (Windows) write no movies: sessions refuse --movie
// before they start (movie_output_available), so these are never reached there.
#include "tools/frames/movie_writer.h"

namespace zembrik {
namespace {

constexpr const char* NO_MOVIES = "this build of zembrik-frames writes no movies";

} // namespace

bool movie_output_available() {
    return false;
}

MovieWriter::~MovieWriter() = default;

bool MovieWriter::open(const std::string&, int32_t, int32_t, int32_t, std::string& error) {
    error = NO_MOVIES;
    return false;
}

bool MovieWriter::write(const DrawSurface&, std::string& error) {
    error = NO_MOVIES;
    return false;
}

bool MovieWriter::finish(std::string& error) {
    error = NO_MOVIES;
    return false;
}

} // namespace zembrik
