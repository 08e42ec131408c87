#include "platform/qt/app_icon.h"

#include "resources/icon/icon_painter.h"
#include "resources/icon/icon_sizes.h"

#include <QImage>
#include <QPixmap>

namespace zembrik::qt {

// The same painter that makes the installed PNGs and the Windows .ico.
QIcon make_app_icon() {
    QIcon icon;
    for (int32_t side : icon::WINDOW_SIZES) {
        const icon::IconImage image = icon::paint_icon(side);
        const QImage view(image.rgba.data(), image.side, image.side, image.side * 4,
                          QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(view.copy()));
    }
    return icon;
}

} // namespace zembrik::qt
