// What every window of the game has in common, checked over all of them at once: the
// title bar's boxes and whole texts at the design sizes.
#include "app/app_path.h"
#include "app/globals.h"
#include "app/score_files.h"
#include "gamewindow/frmMain.h"
#include "support/game_fixture.h"
#include "support/scripted.h"
#include "windows/frmOptions.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"
#include "windows/frmSubmitScore.h"
#include "windows/frmWelcome.h"
#include "windows/game_stats.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using platform::forms::Form;

// Each window loaded as a player would see it, with full figures: the result layout of
// the Hall of Fame with its statistics panel open.
struct WindowCase {
    const char* name;
    std::function<void(const std::function<void(Form&)>&)> with;
    bool minBox, maxBox;
};

template <class W>
std::function<void(const std::function<void(Form&)>&)> loaded(std::function<void(W&)> after = {}) {
    return [after](const std::function<void(Form&)>& check) {
        testing_support::MsgBoxRecorder boxes;
        auto w = std::make_unique<W>();
        w->Load();
        if (after) after(*w);
        check(*w);
    };
}

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath_ = app::AppPath();
        app::setAppPath(KELVARA_DATA_DIR "/");
        app::CreateDefaultScoreFiles();
        app::PlayerName = "Nameless Wonder";
        app::Difficulty = 600;
        app::DifficultyIndex = 4;
        app::DifficultyName = "Insane";
        app::ShowGameResult = true;
        app::TablePosition = 20;
        app::LastScore = 123456;
        app::MinHighScore = 123456;
        app::NumberOfGamesPlayed = 99999;
        app::TotalPlayingTime = "999:59:59";
        app::ElapsedText = "23:59:59";
        app::Level = 21;
        app::SingleClears = app::DoubleClears = app::TripleClears = app::FourLineClears = 9999;
        app::RecordShown = true;
    }
    void TearDown() override {
        app::setAppPath(savedPath_);
        testing_support::ResetGlobals();
    }
    static std::vector<WindowCase> windows() {
        return {
            {"welcome", loaded<windows::frmWelcome>(), false, false},
            {"options", loaded<windows::frmOptions>(), false, false},
            {"help", loaded<windows::frmQuickStart>(), false, false},
            {"hall of fame", loaded<windows::frmScores>([](windows::frmScores& w) { w.cmdGameStats_Click(); }),
             false, false},
            {"submission", loaded<windows::frmSubmitScore>(), false, true},
        };
    }
    std::string savedPath_;
};

// A minimised modal window would vanish and leave its owner blocked behind it; a
// window whose size is fixed has nothing to maximise.
TEST_F(EveryWindow, TitleBarBoxes) {
    for (const WindowCase& c : windows()) {
        c.with([&](Form& w) {
            const Qt::WindowFlags f = w.windowFlags();
            EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), c.minBox) << c.name;
            EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.maxBox) << c.name;
            EXPECT_TRUE(f & Qt::WindowCloseButtonHint) << c.name;
            if (w.minimumSize() == w.maximumSize()) {
                EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint) << c.name;
            }
        });
    }
}

// The room a label leaves its text: inside the frame, less the indent a framed label
// takes by itself.
int textRoom(const QLabel& l) {
    int indent = l.indent();
    if (indent < 0) indent = l.frameWidth() > 0 ? l.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return l.contentsRect().width() - 2 * l.margin() - indent;
}

// Where a text does not fit, or an empty string.
std::string overflow(const QWidget& w) {
    auto where = [&](const QString& text, int need, int room) {
        return need <= room ? std::string{}
                            : w.objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
                                  std::to_string(need) + " px of " + std::to_string(room);
    };
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty()) return {};
        const QFontMetrics fm(l->font());
        const int room = textRoom(*l);
        if (l->wordWrap()) {
            const QRect r = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, l->text());
            if (r.width() > room) return where(l->text(), r.width(), room);
            return where(l->text(), r.height(), l->contentsRect().height());
        }
        int need = 0;
        for (QString line : l->text().split(QLatin1Char('\n'))) {
            line.remove(QLatin1Char('\r'));
            need = std::max(need, fm.horizontalAdvance(line));
        }
        return where(l->text(), need, room);
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        if (b->text().isEmpty()) return {};
        // The style's own measure: text, check mark or bevel, and their spacing.
        return where(b->text(), b->sizeHint().width(), b->width());
    }
    return {};
}

TEST_F(EveryWindow, EveryTextFitsItsControl) {
    int texts = 0;
    for (const WindowCase& c : windows()) {
        c.with([&](Form& w) {
            for (const QWidget* child : w.findChildren<QWidget*>()) {
                if (!qobject_cast<const QLabel*>(child) && !qobject_cast<const QAbstractButton*>(child)) continue;
                ++texts;
                const std::string o = overflow(*child);
                EXPECT_TRUE(o.empty()) << c.name << ": " << o;
            }
        });
    }
    EXPECT_GT(texts, 60);
}

// The game window's labels (the board's menu, the pause texts, the info rows) in each
// of its layouts, with a running game's info filled in.
TEST_F(EveryWindow, EveryTextOfTheGameWindowFitsItsControl) {
    struct Screen { int w, h, screenClass; };
    for (const Screen s : {Screen{800, 600, 1}, Screen{1024, 768, 2}, Screen{1280, 1024, 3}, Screen{1920, 1080, 4}}) {
        testing_support::GameWindow g(1, [&](game::frmMain& w) {
            w.ScreenPixels = QSize(s.w, s.h);
            app::ScreenClass = s.screenClass;
            app::DisplayInfo = true;
            app::PlayerName = "Nameless Wonder";
        });
        g->ShowInfoPanel();
        int texts = 0;
        for (const QWidget* child : g->findChildren<QWidget*>()) {
            if (!qobject_cast<const QLabel*>(child)) continue;
            ++texts;
            const std::string o = overflow(*child);
            EXPECT_TRUE(o.empty()) << s.w << "x" << s.h << ": " << o;
        }
        EXPECT_GT(texts, 10) << s.w << "x" << s.h;
    }
}

}  // namespace
