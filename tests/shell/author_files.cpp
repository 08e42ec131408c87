/*
 * Encodes small test pictures in memory and keeps a temporary folder of files for the running
 * test. Pictures are built as packed RGB or RGBA bytes, then passed through stb, whose output is
 * gathered by a callback into a vector. The folder is emptied on construction and deleted on
 * destruction, and both forms of write end in the same stamping step, which relies on a counter
 * kept per folder.
 */
#include "author_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace zembrik::test {
namespace {

namespace fs = std::filesystem;

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// stb may hand over one picture in several pieces, so each call adds to the end of the vector
// passed as context.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

} // namespace

std::vector<uint8_t> encode_picture(PictureKind kind, int32_t width, int32_t height,
                                    uint32_t colour, uint32_t corner) {
    const int channels = kind == PictureKind::png_half_alpha ? 4 : 3;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * height * channels);
    for (int32_t i = 0; i < width * height; ++i) {
        // Colours unpack high byte first: 0x3070B0 becomes 0x30, 0x70, 0xB0.
        const uint32_t c = i == 0 ? corner : colour; // stb writes rows top-down
        uint8_t* p = &rgb[static_cast<std::size_t>(i) * channels];
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        if (channels == 4) p[3] = 128;
    }
    std::vector<uint8_t> out;
    int ok = 0;
    switch (kind) {
    case PictureKind::bmp:
        ok = stbi_write_bmp_to_func(append_bytes, &out, width, height, channels, rgb.data());
        break;
    case PictureKind::png:
    case PictureKind::png_half_alpha:
        ok = stbi_write_png_to_func(append_bytes, &out, width, height, channels, rgb.data(),
                                    width * channels);
        break;
    case PictureKind::jpeg:
        ok = stbi_write_jpg_to_func(append_bytes, &out, width, height, channels, rgb.data(), 100);
        break;
    }
    EXPECT_NE(ok, 0);
    return out;
}

AuthorFolder::AuthorFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id too: two test runs at once (two build trees) must not share it.
    std::string name = std::string("zembrik-author-") + info->test_suite_name() + "-" +
                       info->name() + "-" + std::to_string(process_id());
    // Parameterised tests have '/' in their names, which would otherwise split the name into
    // nested directories.
    for (char& c : name)
        if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

AuthorFolder::~AuthorFolder() {
    // The error code overload keeps a failed delete from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void AuthorFolder::bump_time(const fs::path& p) {
    // Far from now and one second apart: no two saves share a stamp.
    ++writes_;
    fs::last_write_time(p, fs::file_time_type::clock::now() + std::chrono::hours(1) +
                               std::chrono::seconds(writes_));
}

void AuthorFolder::write(std::string_view name, std::string_view text) {
    const fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    {
        // The inner scope closes the stream before the stamp is set; a later flush would overwrite
        // that time with the present.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    bump_time(p);
}

void AuthorFolder::write(std::string_view name, const std::vector<uint8_t>& bytes) {
    write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AuthorFolder::write_and_rename(std::string_view name, std::string_view text) {
    const std::string temporary = std::string(name) + ".new";
    write(temporary, text);
    // A rename keeps the file's modification time, so the target takes on the new stamp that write
    // gave the temporary file.
    fs::rename(dir_ / temporary, dir_ / name);
}

void AuthorFolder::remove(std::string_view name) {
    fs::remove(dir_ / name);
}

} // namespace zembrik::test
