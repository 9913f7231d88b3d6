// "dissolve": how long the new-game dissolve holds the window, 130000 random 2 x 2
// copies shown in frames, on a board picture box of a shown window. "work" is the
// copying and showing alone (the frame pacing's waits skipped on a virtual clock),
// "seen" is the whole dissolve as the player waits for it.
//
// Runs on the platform Qt is given (offscreen by default; under Xvfb with
// QT_QPA_PLATFORM=xcb it includes putting the frames on the X server).
//
//   bench_dissolve [runs, default 10]
#include "app/random.h"
#include "gamewindow/frmMain.h"
#include "platform/clock.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    platform::forms::Form window;
    window.resizeTwips(400 * 15, 600 * 15);
    auto* board = new platform::forms::PictureBox(&window);
    // The last game's board: stripes; the clean board: plain blue.
    platform::Surface last(200, 480), clean(200, 480, platform::rgb(0, 0, 160));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 200; ++x)
            last.setPixel(x, y, (x / 20 + y / 20) % 2 ? platform::rgb(200, 60, 0) : platform::rgb(240, 240, 0));
    board->setPicture(last);
    window.show();
    QApplication::processEvents();

    auto measure = [&](const char* name) {
        std::vector<double> ms;
        for (int r = 0; r < runs; ++r) {
            board->blit(0, 0, last);
            board->repaint();
            app::RandomizeFromTimeOfDay();
            const auto t0 = std::chrono::steady_clock::now();
            game::Dissolve(*board, clean);
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("dissolve %-5s (%s): %d runs, ms min %.1f median %.1f max %.1f\n", name,
                    qPrintable(QGuiApplication::platformName()), runs, ms.front(),
                    ms[ms.size() / 2], ms.back());
    };
    {
        platform::VirtualClock frozen;
        platform::installClock(&frozen);
        measure("work");
        platform::installClock(nullptr);
    }
    measure("seen");
    return 0;
}
