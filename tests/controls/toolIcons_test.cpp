// The editors' icons: drawn for each pixel ratio, in the palette's colours.
#include "controls/toolIcons.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

namespace velkora
{
namespace
{

// Each icon is rendered to an image and its pixels are counted against the button colour, so no
// reference pictures are needed. One test varies the pixel ratio under the current palette, the
// other swaps the application's palette and draws light and dark versions. Both walk this list, so
// an icon left out of it is not tested. The palette is shared by the whole process, and the
// fixture puts it back after each test.
const ToolIcon kIcons[] = {
    ToolIcon::Panel,         ToolIcon::Button,           ToolIcon::Digits,
    ToolIcon::Window,        ToolIcon::HorizontalBar,    ToolIcon::VerticalBar,
    ToolIcon::HorizontalSlider, ToolIcon::VerticalSlider, ToolIcon::Refresh,
    ToolIcon::Close,         ToolIcon::Undo,             ToolIcon::Redo,
    ToolIcon::Delete,        ToolIcon::Ok,               ToolIcon::Cancel,
};

QPalette Themed(QColor face, QColor ink, QColor disabledInk)
{
    QPalette pal(face, face);
    // All writes every colour group, the disabled one included, so the disabled ink has to be set
    // after it.
    pal.setColor(QPalette::All, QPalette::ButtonText, ink);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, disabledInk);
    pal.setColor(QPalette::All, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    return pal;
}

// Pixels of the icon that stand out from the button face it is drawn on.
int Contrasting(const QImage &image, QColor face)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison adds 0 or 1. Black on the light face differs by 239 and counts. The
            // disabled inks differ by 95 on light and 75 on dark, just too little, so they are
            // only compared with the normal image.
            count += qAlpha(p) >= 128 && std::abs(qGray(p) - qGray(face.rgb())) >= 96;
        }
    return count;
}

class ToolIconsTest : public ::testing::Test
{
  protected:
    void TearDown() override { QApplication::setPalette(saved_); }
    // Read when the fixture is constructed, before the test body can change it.
    QPalette saved_ = QApplication::palette();
};

TEST_F(ToolIconsTest, EachRatioGetsItsOwnDevicePixels)
{
    for (const ToolIcon which : kIcons) {
        const QIcon icon = MakeToolIcon(which);
        for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << int(which) << " x" << ratio);
            const QPixmap pm = icon.pixmap(QSize(16, 16), ratio);
            // At ratio 1.5 the pixmap has 24 by 24 real pixels, while its logical size stays 16 by
            // 16.
            EXPECT_EQ(pm.size(), (QSizeF(16, 16) * ratio).toSize());
            EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(16, 16));
            EXPECT_GT(Contrasting(pm.toImage(), QApplication::palette().color(QPalette::Button)),
                      0);
        }
    }
}

TEST_F(ToolIconsTest, ColoursFollowThePaletteSoDarkThemesStayReadable)
{
    struct Theme {
        const char *name;
        QPalette palette;
    };
    const Theme themes[] = {
        {"light", Themed(QColor(0xef, 0xef, 0xef), Qt::black, QColor(0x90, 0x90, 0x90))},
        {"dark", Themed(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xee),
                        QColor(0x80, 0x80, 0x80))},
    };
    for (const Theme &theme : themes) {
        // Must come before the icon is made and drawn, or the image would show the previous
        // theme's colours.
        QApplication::setPalette(theme.palette);
        const QColor face = theme.palette.color(QPalette::Button);
        for (const ToolIcon which : kIcons) {
            SCOPED_TRACE(testing::Message() << theme.name << " " << int(which));
            const QIcon icon = MakeToolIcon(which);
            const QImage normal = icon.pixmap(QSize(32, 32), 1.0).toImage();
            // Drawn anew in the palette of the moment, not cached from before.
            EXPECT_GE(Contrasting(normal, face), 12);
            const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
            EXPECT_NE(disabled, normal);
        }
    }
}

} // namespace
} // namespace velkora
