// Faces beside an author's page: files by name, families by their files, the carried
// faces after them, and files too large to read refused unread.
#include "author_files.h"
#include "platform/files/std_file_access.h"
#include "resources/fonts/carried_fonts.h"
#include "shell/author_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zembrik::test {
namespace {

std::string bytes_of(int face) {
    const std::span<const uint8_t> b = carried_faces()[static_cast<std::size_t>(face)].bytes;
    return std::string(b.begin(), b.end());
}

TEST(AuthorFonts, FilesFamiliesAndTheCarriedFacesInThatOrder) {
    AuthorFolder folder;
    folder.write("own.ttf", bytes_of(1));
    folder.write("Caption.ttf", bytes_of(2));
    folder.write("Caption-Bold.ttf", bytes_of(0));
    // Sparse: larger than the limit without taking the disk.
    folder.write("Huge.ttf", "x");
    std::filesystem::resize_file(folder.path("Huge.ttf"), MAX_FONT_FILE_BYTES + 1);
    const std::string folder_path = folder.path("");
    StdFileAccess files;
    CarriedFonts carried;
    AuthorFonts fonts(folder_path.substr(0, folder_path.size() - 1), files, carried);
    struct Case {
        const char* name;
        bool bold;
        FontFind find;
        std::string source; // empty: not checked
        bool bold_face;
    } cases[] = {
        {"own.ttf", false, FontFind::found, folder.path("own.ttf"), false},
        {"Caption", false, FontFind::found, folder.path("Caption.ttf"), false},
        {"Caption", true, FontFind::found, folder.path("Caption-Bold.ttf"), true},
        {"serif", true, FontFind::found, "carried:DejaVuSerif.ttf", false},
        {"DEJAVU SANS MONO", false, FontFind::found, "carried:DejaVuSansMono.ttf", false},
        {"", false, FontFind::found, "carried:DejaVuSans.ttf", false},
        {"Nowhere", false, FontFind::not_found, "", false},
        {"missing.otf", false, FontFind::not_found, "", false},
        {"/etc/passwd.ttf", false, FontFind::not_found, "", false},
        {"Huge.ttf", false, FontFind::unreadable, "", false},
    };
    for (const Case& c : cases) {
        FontFace face;
        EXPECT_EQ(fonts.find_face(c.name, c.bold, false, face), c.find) << c.name;
        if (!c.source.empty()) {
            // Compared as paths: the folder's separator is the platform's, ours is '/'.
            EXPECT_EQ(std::filesystem::path(face.source), std::filesystem::path(c.source))
                << c.name;
            EXPECT_EQ(face.bold, c.bold_face) << c.name;
            EXPECT_FALSE(face.bytes.empty()) << c.name;
        }
    }
    // Every file looked for is watched, the missing ones too.
    bool watched_missing = false;
    for (const StampedPath& p : fonts.files_read())
        watched_missing |=
            std::filesystem::path(p.path) == std::filesystem::path(folder.path("missing.otf")) &&
            !p.stamp.exists;
    EXPECT_TRUE(watched_missing);
}

} // namespace
} // namespace zembrik::test
