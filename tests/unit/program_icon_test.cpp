// The program's icon, as the windows and the desktop get it.
#include "app/program_icon.h"

#include "support/disk_audio.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QWidget>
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

// Decoding the icon and handing it to the window system would hold the first window
// back: the icon comes just after that window has been drawn, the desktop entry's name
// at once.
TEST(ProgramIcon, ComesJustAfterTheFirstWindowHasBeenDrawn) {
    struct FirstWindow : QWidget {
        int paints = 0;
        bool iconWhenFirstDrawn = false;
        void paintEvent(QPaintEvent*) override {
            if (paints++ == 0) iconWhenFirstDrawn = !QGuiApplication::windowIcon().isNull();
        }
    };
    QGuiApplication::setWindowIcon(QIcon());
    app::InstallProgramIcon();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("kelvara"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull()) << "no window has been drawn yet";

    FirstWindow w;
    w.resize(100, 80);
    w.show();
    EXPECT_TRUE(testing_support::eventually([] {
        QCoreApplication::processEvents();
        return !QGuiApplication::windowIcon().isNull();
    }));
    EXPECT_GE(w.paints, 1);
    EXPECT_FALSE(w.iconWhenFirstDrawn);
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(QGuiApplication::windowIcon().availableSizes().contains(QSize(size, size))) << size;
    EXPECT_EQ(w.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    QGuiApplication::setWindowIcon(QIcon());
}

}  // namespace
