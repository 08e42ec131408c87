#pragma once
// Files an author keeps beside a page, made on disk for the tests: a fresh folder per
// test, pictures encoded in each format the viewer reads, and writes that always move
// the modification time on, so a poll sees every save whatever the clock's grain.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik::test {

// The colour and the top-left pixel of the pictures most tests write.
constexpr uint32_t PICTURE_COLOUR = 0x3070B0;
constexpr uint32_t PICTURE_CORNER = 0xF0E010;

enum class PictureKind { bmp, png, png_half_alpha, jpeg };

// A width x height picture of one colour (0x00RRGGBB) with its top-left pixel `corner`,
// so a test sees both the colour and which way up the rows came.
std::vector<uint8_t> encode_picture(PictureKind kind, int32_t width, int32_t height,
                                    uint32_t colour, uint32_t corner);

class AuthorFolder {
  public:
    AuthorFolder();
    ~AuthorFolder();
    AuthorFolder(const AuthorFolder&) = delete;
    AuthorFolder& operator=(const AuthorFolder&) = delete;

    std::string path(std::string_view name) const { return (dir_ / name).string(); }
    // Writes the whole file, then gives it a modification time later than any before.
    void write(std::string_view name, std::string_view text);
    void write(std::string_view name, const std::vector<uint8_t>& bytes);
    // Writes `name` as a new file beside it, then renames it over `name`, as editors do.
    void write_and_rename(std::string_view name, std::string_view text);
    void remove(std::string_view name);

  private:
    void bump_time(const std::filesystem::path& p);
    std::filesystem::path dir_;
    int32_t writes_ = 0;
};

} // namespace zembrik::test
