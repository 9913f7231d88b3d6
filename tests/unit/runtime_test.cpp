// The forms runtime: one dispatcher, modal windows, a form's life and the program's end.
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/registry.h"
#include "support/game_fixture.h"
#include "support/scripted.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace platform::forms;
using testing_support::VirtualTime;

namespace {

// A form whose key-down runs a given action and counts the keys it sees.
class ActionForm : public Form {
public:
    std::function<void(int)> onKey;
    std::function<void()> onLoad;
    int keys = 0, loads = 0, queries = 0, unloads = 0;
protected:
    void Form_Load() override { ++loads; if (onLoad) onLoad(); }
    void Form_KeyDown(int& k, int) override { ++keys; if (onKey) onKey(k); }
    void Form_QueryUnload(int&, int) override { ++queries; }
    void Form_Unload(int&) override { ++unloads; }
};

// Records the program's end instead of leaving the event loop.
class ProgramEndWatch {
public:
    ProgramEndWatch() { setProgramEndHandler([this] { ++ends; }); }
    ~ProgramEndWatch() { setProgramEndHandler({}); }
    int ends = 0;
};

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace

TEST(Dispatcher, AKeyHandlerThatOpensAWindowSeesItsKeyOnce) {
    ActionForm f;
    std::vector<std::unique_ptr<ActionForm>> made;
    f.onKey = [&](int) {
        for (int i = 0; i < 3; ++i) made.push_back(std::make_unique<ActionForm>());
    };
    f.show();
    testing_support::postKey(&f, vbKeyF2, true);
    settle();
    EXPECT_EQ(f.keys, 1);
    for (auto& m : made) EXPECT_EQ(m->keys, 0);
}

TEST(Dispatcher, AFormMadeDuringAGameDoesNotStartASecondGame) {
    // Forms are made inside the F2 key event that runs the whole game; once the game
    // ends, that F2 must not come round again and start another one.
    testing_support::GameWindow g;
    for (int y = 3; y <= 23; ++y)
        for (int x = 0; x <= 8; ++x) g.settle(x, y);  // full but for one column: ends soon
    std::unique_ptr<ActionForm> other;
    g->PassObserver = [&] {
        if (!other) other = std::make_unique<ActionForm>();
    };
    g.endAt(g.kStart + 600000);
    g.play();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(g->GameOver);
    EXPECT_TRUE(g->WaitingForStart);  // on the start screen, not in a second game
    EXPECT_FALSE(g->QuitRequested);
    EXPECT_EQ(app::NumberOfGamesPlayed, 1);
}

TEST(Modal, HoldsTheGameLoopWhileTheGameWindowsTimersTickAndIsAnswered) {
    testing_support::GameWindow g;
    ActionForm dialog;
    int passesWhileOpen = -1, passes = 0;
    std::string clockBefore, clockAfter;
    g->PassObserver = [&] { ++passes; };
    setModalResponder([&](QWidget& w) {
        // Answered 5 s later, as a player would.
        g.clock().after(5000, [&w, &passes, &passesWhileOpen, &clockAfter] {
            passesWhileOpen = passes;
            clockAfter = app::ElapsedText;
            static_cast<Form&>(w).unload();
        });
    });
    int passesAtOpen = 0;
    g.at(g.kStart + 3000, [&] {
        passesAtOpen = passes;
        clockBefore = app::ElapsedText;
        dialog.showModal(&g.w());
    });
    g.endAt(g.kStart + 12000);
    g.play();
    setModalResponder({});
    EXPECT_EQ(passesWhileOpen, passesAtOpen);  // the loop waited beneath the window
    EXPECT_NE(clockBefore, clockAfter);        // while the game clock went on
    EXPECT_GT(passes, passesAtOpen);           // and went on afterwards
    EXPECT_EQ(dialog.unloads, 1);
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), g.w().windowHandle());
}

TEST(Modal, AWindowShownOverAnOwnerIsItsDialog) {
    // Window managers keep a dialog above its owner and minimise the two together, and
    // take the maximise box from a window of fixed size. On X11 Qt tells the owner only
    // for a window of the dialog type; the boxes, the size and the place stay as set.
    VirtualTime t(0);
    ActionForm main, dialog, plain;
    main.show();
    for (ActionForm* f : {&dialog, &plain}) {
        f->resizeTwips(3000, 2000);
        f->setFixedBorder(true);
        f->setMinMaxButtons(false, false);
        f->moveTwips(1500, 1500);
    }
    plain.show();  // where and how large the window stands when shown as it is
    const Qt::WindowFlags hints = dialog.windowFlags() & ~Qt::WindowType_Mask;
    Qt::WindowType type = Qt::Widget;
    QWindow* transientParent = nullptr;
    QRect shownAt;
    setModalResponder([&](QWidget& w) {
        type = w.windowHandle()->type();
        transientParent = w.windowHandle()->transientParent();
        shownAt = w.geometry();
        t.clock().after(100, [&] { dialog.unload(); });
    });
    showModal(&dialog, &main);
    setModalResponder({});
    EXPECT_EQ(type, Qt::Dialog);
    EXPECT_EQ(transientParent, main.windowHandle());
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask, hints) << "the title bar's boxes";
    EXPECT_EQ(shownAt, plain.geometry());
    EXPECT_EQ(shownAt.size(), QSize(200, 133));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed size";
    EXPECT_EQ(dialog.unloads, 1);
}

TEST(Modal, KeysPostedToTheWindowBeneathDoNotPassIt) {
    VirtualTime t(0);
    ActionForm main, dialog;
    main.show();
    setModalResponder([&](QWidget&) {
        testing_support::postKeyPress(&main, vbKeyF2);
        testing_support::postKeyPress(&dialog, vbKeyP);
        t.clock().after(500, [&] { dialog.unload(); });
    });
    showModal(&dialog, &main);
    setModalResponder({});
    EXPECT_EQ(main.keys, 0);
    EXPECT_EQ(dialog.keys, 1);
}

TEST(Modal, AnUnansweredWindowOnTheVirtualClockIsGivenUpAfterABound) {
    VirtualTime t(0);
    ActionForm dialog;
    dialog.setCaption(QStringLiteral("Nobody answers"));
    std::vector<QWidget*> reported;
    setUnansweredModalHandler([&](QWidget* w) { reported.push_back(w); });
    const ModalEnd end = showModal(&dialog, nullptr);
    testing_support::installUnansweredModalFailure();
    EXPECT_EQ(end, ModalEnd::Unanswered);
    EXPECT_EQ(reported, std::vector<QWidget*>{&dialog});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_GE(t.now(), kUnansweredModalMs);
}

TEST(Modal, ARealTimeWaitStaysOnRealTimeUnderTheVirtualClock) {
    VirtualTime t(0);
    std::vector<QWidget*> reported;
    setUnansweredModalHandler([&](QWidget* w) { reported.push_back(w); });
    bool replied = false;
    QTimer::singleShot(30, [&] { replied = true; });
    ModalOptions o;
    o.realTime = true;
    o.timeoutMs = 60000;
    o.done = [&] { return replied; };
    EXPECT_EQ(showModal(nullptr, nullptr, o), ModalEnd::Done);
    o.done = {};
    o.timeoutMs = 40;
    EXPECT_EQ(showModal(nullptr, nullptr, o), ModalEnd::TimedOut);
    testing_support::installUnansweredModalFailure();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(t.now(), 0u);  // the virtual clock did not move
}

TEST(Modal, MessageBoxShowsANameWithMarkupAsTextAndReturnsTheButton) {
    VirtualTime t(0);
    int seen = 0;
    setModalResponder([&](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        ASSERT_NE(box, nullptr);
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->text() != QStringLiteral("<b>x</b>")) continue;
            ++seen;
            QLabel plain(QStringLiteral("x"));
            EXPECT_GT(l->sizeHint().width(), 4 * plain.sizeHint().width());
        }
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("<b>x</b>"), vbOKCancel | vbQuestion), vbCancel);
    setModalResponder({});
    EXPECT_EQ(seen, 1);
}

TEST(Modal, ReleasesAPointerGrabBeforeTheWindowShows) {
    VirtualTime t(0);
    ActionForm main, dialog;
    main.show();
    main.grabMouse();
    int released = 0;
    setPointerReleaser([&] { ++released; });
    QWidget* grabberWhenShown = &main;
    setModalResponder([&](QWidget& w) {
        grabberWhenShown = QWidget::mouseGrabber();
        w.hide();
    });
    showModal(&dialog, &main);
    setModalResponder({});
    setPointerReleaser({});
    EXPECT_EQ(grabberWhenShown, nullptr);
    EXPECT_EQ(released, 1);
}

TEST(FormLife, UnloadThenShowInOneHandlerKeepsTheProgramAliveAndTheLastUnloadEndsIt) {
    ProgramEndWatch watch;
    ActionForm welcome, game;
    welcome.show();
    welcome.onKey = [&](int) {
        welcome.unload();
        game.show();
    };
    testing_support::postKey(&welcome, vbKeyReturn, true);
    settle();
    EXPECT_TRUE(welcome.isUnloaded());
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_TRUE(game.isVisible());
    EXPECT_EQ(watch.ends, 0);
    game.unload();
    settle();
    EXPECT_EQ(watch.ends, 1);
}

TEST(FormLife, AReShownFormIsLoadedAndAskedAgain) {
    ProgramEndWatch watch;
    ActionForm f;
    f.show();
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(f.unload());
    f.show();
    EXPECT_EQ(f.loads, 2);
    EXPECT_TRUE(f.close());  // the close box: asked again
    EXPECT_EQ(f.queries, 2);
    EXPECT_EQ(f.unloads, 2);
    EXPECT_TRUE(f.isUnloaded());
}

TEST(FormLife, ATimerStopsWithItsForm) {
    VirtualTime t(0);
    ProgramEndWatch watch;
    ActionForm f;
    Timer tm(f, 100, true);
    int ticks = 0;
    tm.onTimer = [&] { ++ticks; };
    f.show();
    while (t.now() < 1000) platform::DoEventsUntil(1000);
    EXPECT_EQ(ticks, 10);
    f.unload();
    EXPECT_FALSE(tm.enabled());
    while (t.now() < 2000) platform::DoEventsUntil(2000);
    EXPECT_EQ(ticks, 10);
}

TEST(FormLife, AFormUnloadedByItsOwnHandlerIsDeletedAfterTheHandler) {
    ProgramEndWatch watch;
    ActionForm keep;  // keeps the program alive
    keep.show();
    QPointer<ActionForm> f = new ActionForm;
    f->setDeleteOnUnload(true);
    bool aliveAfterUnload = false;
    f->onKey = [&](int) {
        f->unload();
        platform::DoEvents();  // a handler that lets events run after unloading itself
        aliveAfterUnload = !f.isNull();
    };
    f->show();
    testing_support::postKey(f, vbKeyReturn, true);
    settle();
    EXPECT_TRUE(aliveAfterUnload);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(watch.ends, 0);
}

TEST(FormLife, TheSessionsEndClosesTheQuestionAndUnloadsEveryFormForThatReason) {
    // A log-out while a form's key handler asks a question: the box closes as if
    // cancelled, no further box shows, and once the handler has returned every form is
    // unloaded with the reason vbAppWindows; then the program ends.
    ProgramEndWatch watch;
    VirtualTime time(1000);
    class ModeForm : public ActionForm {
    public:
        std::vector<int> modes;
    protected:
        void Form_QueryUnload(int& c, int mode) override {
            modes.push_back(mode);
            ActionForm::Form_QueryUnload(c, mode);
        }
    };
    ModeForm welcome, game;
    welcome.show();
    game.show();
    int answer = -1, later = -1;
    bool unloadedDuringTheQuestion = true;
    game.onKey = [&](int) {
        answer = MsgBox(QStringLiteral("Quit?"), vbOKCancel | vbQuestion, QStringLiteral("Confirm"));
        unloadedDuringTheQuestion = game.isUnloaded();
        later = MsgBox(QStringLiteral("Anything else?"), vbOKCancel);
    };
    time.clock().at(1200, [] { EndSession(); });
    testing_support::postKey(&game, vbKeyF8, true);
    settle();
    EXPECT_EQ(answer, vbCancel);
    EXPECT_EQ(later, vbCancel) << "answered without showing";
    EXPECT_FALSE(unloadedDuringTheQuestion);
    EXPECT_TRUE(welcome.isUnloaded());
    EXPECT_TRUE(game.isUnloaded());
    EXPECT_EQ(welcome.modes, std::vector<int>{vbAppWindows});
    EXPECT_EQ(game.modes, std::vector<int>{vbAppWindows});
    EXPECT_FALSE(SessionEnding());
    EXPECT_EQ(watch.ends, 1);
}
