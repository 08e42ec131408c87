// StdFileAccess on the real file system: stamps to the file system's full precision, and
// names in UTF-8 whatever letters they hold.
#include "platform/files/std_file_access.h"
#include "render/bitmap_library.h"
#include "shell/utf8_path.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace zembrik {
namespace {

namespace fs = std::filesystem;

constexpr int64_t SECOND_NS = 1000000000;

// Sets the file's modification time to `seconds` + `nanoseconds` after 1970 (nanoseconds
// a multiple of 100, which every file system here keeps).
bool set_modified(const fs::path& path, int64_t seconds, int64_t nanoseconds) {
#if defined(_WIN32)
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint64_t ticks = static_cast<uint64_t>(seconds + 11644473600) * 10000000 +
                           static_cast<uint64_t>(nanoseconds / 100);
    FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const bool ok = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return ok;
#else
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

// Two test runs at once (two build trees) keep to folders of their own.
unsigned long process_id() {
#if defined(_WIN32)
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class StdFileAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ř is in no ANSI code page of Western Europe: the narrow calls cannot name it.
        folder_ = fs::temp_directory_path() /
                  utf8_path("zembrik-files-P\u0159\u00edklad-" + std::to_string(process_id()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
    StdFileAccess files;
};

TEST_F(StdFileAccessTest, SavesOfTheSameSizeWithinASecondGetDifferentStamps) {
    const fs::path page = folder_ / "page.txt";
    const std::string name = utf8_string(page);
    write(page, "<PAGE>");
    ASSERT_TRUE(set_modified(page, 1766000000, 0));
    const FileStamp first = files.file_stamp(name.c_str());
    ASSERT_TRUE(first.exists);
    EXPECT_EQ(first.size, 6u);
    EXPECT_EQ(first.modified_ns, 1766000000 * SECOND_NS) << "nanoseconds since 1970";

    write(page, "<BOX>\n");
    ASSERT_TRUE(set_modified(page, 1766000000, 250000000));
    const FileStamp second = files.file_stamp(name.c_str());
    EXPECT_EQ(second.size, first.size);
    EXPECT_NE(second, first) << "a quarter of a second later";
    EXPECT_EQ(second.modified_ns - first.modified_ns, SECOND_NS / 4);
}

TEST_F(StdFileAccessTest, ReadsAndStampsFilesByTheirUtf8Names) {
    const fs::path picture = folder_ / utf8_path("obr\u00e1zek \u0159eka.txt");
    write(picture, "pixels");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files.read_file(utf8_string(picture).c_str(), MAX_PICTURE_FILE_BYTES, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pixels");
    EXPECT_TRUE(files.file_stamp(utf8_string(picture).c_str()).exists);

    // Neither a folder nor a missing file is a file.
    EXPECT_FALSE(files.file_stamp(utf8_string(folder_).c_str()).exists);
    EXPECT_FALSE(files.read_file(utf8_string(folder_).c_str(), MAX_PICTURE_FILE_BYTES, bytes));
    const std::string missing = utf8_string(folder_ / "missing.txt");
    EXPECT_FALSE(files.file_stamp(missing.c_str()).exists);
    EXPECT_FALSE(files.read_file(missing.c_str(), MAX_PICTURE_FILE_BYTES, bytes));
    EXPECT_TRUE(bytes.empty());
}

} // namespace
} // namespace zembrik
