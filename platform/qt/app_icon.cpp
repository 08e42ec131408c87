#include "platform/qt/app_icon.h"

#include "resources/icon/icon_sizes.h"

#include <QPixmap>

#include <cstddef>

namespace zembrik::res {
extern const unsigned char window_icon_16[];
extern const std::size_t window_icon_16_size;
extern const unsigned char window_icon_32[];
extern const std::size_t window_icon_32_size;
extern const unsigned char window_icon_48[];
extern const std::size_t window_icon_48_size;
extern const unsigned char window_icon_64[];
extern const std::size_t window_icon_64_size;
} // namespace zembrik::res

namespace zembrik::qt {

namespace {

struct IconFile {
    int32_t side;
    const unsigned char* png;
    const std::size_t& size;
};
// The build embeds the theme PNGs of these sizes (platform/qt/CMakeLists.txt).
const IconFile ICON_FILES[] = {{16, res::window_icon_16, res::window_icon_16_size},
                               {32, res::window_icon_32, res::window_icon_32_size},
                               {48, res::window_icon_48, res::window_icon_48_size},
                               {64, res::window_icon_64, res::window_icon_64_size}};
static_assert(std::size(ICON_FILES) == icon::WINDOW_SIZES.size());

} // namespace

// The same painter's picture that makes the installed PNGs and the Windows .ico: the
// PNGs it painted at build time, decoded.
QIcon make_app_icon() {
    QIcon icon;
    for (std::size_t i = 0; i < std::size(ICON_FILES); ++i) {
        const IconFile& file = ICON_FILES[i];
        if (file.side != icon::WINDOW_SIZES[i]) continue; // the embedded sizes drifted
        QPixmap pixmap;
        if (pixmap.loadFromData(file.png, static_cast<unsigned>(file.size), "PNG"))
            icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace zembrik::qt
