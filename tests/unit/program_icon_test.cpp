// The program's icon, as the windows and the desktop get it.
#include "app/program_icon.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The icon every window shows comes at each size a desktop asks for, drawn for that
// size: a tile with transparent corners, nothing scaled up from a smaller picture.
TEST(ProgramIcon, EverySizeADesktopAsksFor) {
    const QIcon icon = app::ProgramIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage img = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(size, size)) << size;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(img.pixel(size - 1, size - 1)), 0) << size;
        EXPECT_EQ(qAlpha(img.pixel(size / 2, size / 2)), 255) << size;
    }
}

}  // namespace
