// zembrik_icon OUT_DIR: paints the program's icon and writes
//   OUT_DIR/hicolor/<N>x<N>/apps/zembrik.png   for the desktop's icon theme
//   OUT_DIR/zembrik.ico                        for the Windows build's icon resource
#include "resources/icon/ico_writer.h"
#include "resources/icon/icon_painter.h"
#include "resources/icon/icon_sizes.h"

#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// False when the file can't be opened, takes fewer bytes than given or fails to close; a failed
// write can leave a partial file behind.
bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the test so the handle is released even after a short write. It also
    // flushes buffered bytes, so a full disk may show only here.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zembrik_icon OUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace zembrik::icon;
    const fs::path out_dir = argv[1];
    std::error_code error;

    for (int32_t side : THEME_SIZES) {
        const IconImage image = paint_icon(side);
        const std::string size_name = std::to_string(side) + "x" + std::to_string(side);
        const fs::path dir = out_dir / "hicolor" / size_name / "apps";
        // With an error_code this does not throw; a folder that could not be made shows as the
        // failed PNG write below.
        fs::create_directories(dir, error);
        const fs::path file = dir / "zembrik.png";
        // Rows are packed, so the stride is side * 4 bytes: 64 for the 16-pixel icon. Zero means
        // failure.
        if (stbi_write_png(file.string().c_str(), side, side, 4, image.rgba.data(), side * 4) ==
            0) {
            std::fprintf(stderr, "zembrik_icon: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }

    std::vector<IconImage> ico_images;
    for (int32_t side : ICO_SIZES)
        ico_images.push_back(paint_icon(side));
    fs::create_directories(out_dir, error);
    const fs::path ico = out_dir / "zembrik.ico";
    // All the sizes go into one file, so they are painted before encoding.
    if (!write_file(ico, encode_ico(ico_images))) {
        std::fprintf(stderr, "zembrik_icon: cannot write %s\n", ico.string().c_str());
        return 1;
    }
    return 0;
}
