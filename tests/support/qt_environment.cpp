// The QApplication of the test binary. It is made in a GoogleTest environment and
// not in main(), so that listing the tests at build time needs no display.
//
// Each test process also gets folders of its own for the settings store, the player's
// data, the instance lock and the score tables, so that no run touches a real player's
// files or another run's.
#include "app/score_files.h"
#include "app/sounds.h"
#include "platform/fsound.h"
#include "platform/recordfile.h"
#include "support/scripted.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <sys/stat.h>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        files_ = std::make_unique<QTemporaryDir>();
        const std::string root = files_->path().toStdString();
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string dir = root + "/" + var;
            platform::MakeFolders(dir);
            chmod(dir.c_str(), 0700);
            setenv(var, dir.c_str(), 1);
        }
        platform::MakeFolders(root + "/scores");
        app::setScoresFolder(root + "/scores");
        static int argc = 1;
        static char name[] = "kelvara_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        testing_support::installUnansweredModalFailure();
    }
    void TearDown() override {
        // The game window's load opens the sound library; its mixing thread must not
        // outlive the objects it plays from.
        platform::FSOUND_Close();
        app::SoundInitialized = false;
        app_.reset();
        files_.reset();
    }

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QTemporaryDir> files_;
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
