// The window icon the Qt adapter shows is the icon painter's picture at every window
// size, as a pixmap made straight from the painter's pixels holds it (pixmaps keep
// premultiplied pixels, so both round the same), though the adapter decodes the PNGs
// the build painted instead of painting it again at start-up.
#include "platform/qt/app_icon.h"
#include "resources/icon/icon_painter.h"
#include "resources/icon/icon_sizes.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace zembrik::qt {
namespace {

TEST(AppIcon, EveryWindowSizeIsThePaintersPicture) {
    const QIcon icon = make_app_icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), static_cast<qsizetype>(icon::WINDOW_SIZES.size()));
    for (int32_t side : icon::WINDOW_SIZES) {
        const icon::IconImage painted = icon::paint_icon(side);
        const QImage view(painted.rgba.data(), side, side, side * 4, QImage::Format_RGBA8888);
        const QImage expected =
            QPixmap::fromImage(view.copy()).toImage().convertToFormat(QImage::Format_RGBA8888);
        const QImage shown =
            icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(shown.size(), QSize(side, side));
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y))
                    << side << " px, at " << x << "," << y;
    }
}

} // namespace
} // namespace zembrik::qt
