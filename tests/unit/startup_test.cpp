// Start-up: the screen classes, the scores folder and its fall-back, the single
// instance, and the order of the steps.
#include "app/app_path.h"
#include "app/globals.h"
#include "app/score_files.h"
#include "app/settings_store.h"
#include "app/startup.h"
#include "platform/instance.h"
#include "platform/recordfile.h"
#include "platform/registry.h"
#include "support/as_player.h"
#include "support/scripted.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty vector and no error, so a missing table shows up in
// the checks as a size of 0.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Neither width nor area alone decides the class, and the pairs one pixel apart mark the edges:
// 1024 by 864 is class 2 but 1024 by 865 is class 1, and 1152 by 865 is class 1 but 1153 by 865 is
// class 3. Class 1 is also the answer for sizes that fit no other class, such as 1366 by 768 or 0
// by 0.
TEST(ScreenClass, CommonScreenSizes) {
    const struct {
        int w, h, cls;
    } cases[] = {
        {640, 480, 1},   {800, 600, 1},   {1024, 600, 1},  {1024, 768, 2},  {1024, 864, 2},
        {1024, 865, 1},  {1152, 864, 3},  {1152, 900, 1},  {1280, 720, 1},  {1280, 800, 1},
        {1280, 960, 3},  {1280, 1024, 3}, {1366, 768, 1},  {1440, 900, 4},  {1600, 1200, 4},
        {1680, 1050, 4}, {1920, 1080, 4}, {2560, 1440, 4}, {1152, 865, 1},  {1024, 1024, 1},
        {800, 1280, 1},  {801, 801, 2},   {1153, 865, 3},  {1281, 801, 4},  {0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ScreenClassOf(c.w, c.h), c.cls) << c.w << " by " << c.h;
}

// Gives each test a program folder inside a temporary directory, without a scores folder in it,
// and records message boxes in place of showing them. The application and scores paths are
// process-wide, so they are saved before the test and put back after it.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        savedPath_ = app::AppPath();
        savedScores_ = app::ScoresFolder();
        program_ = dir_.path().toStdString() + "/program";
        own_ = QString::fromStdString(app::UserScoresFolder());
        // Tables left here by an earlier run would be found and kept, and a test of the fall-back
        // would then not see them being made.
        QDir(own_).removeRecursively();
        QDir().mkpath(QString::fromStdString(program_));
        app::setAppPath(program_);
    }
    void TearDown() override {
        QDir(own_).removeRecursively();
        // The file behind the current user's registry root is removed too, so that nothing a test
        // stored there is read by the next one.
        QFile::remove(QString::fromStdString(platform::registryFile(platform::RegRoot::CurrentUser)));
        // Main returns with the instance lock still held. Without this release, the next test that
        // calls Main could be refused as a second instance.
        platform::ReleaseInstanceLock();
        app::setAppPath(savedPath_);
        app::setScoresFolder(savedScores_);
    }
    // Ends in a slash because ScoresFolder() does, and the two are compared as plain strings.
    std::string beside() const { return program_ + "/scores/"; }
    QTemporaryDir dir_;
    std::string program_;
    QString own_;
    std::string savedPath_, savedScores_;
    testing_support::MsgBoxRecorder boxes_;
};

TEST_F(StartUp, AMissingScoresFolderIsMadeWithTheBuiltInTables) {
    app::PrepareScoresFolder();
    EXPECT_EQ(app::ScoresFolder(), beside());
    const auto defaults = readBytes(KELVARA_FIXTURES_DIR "/default_scores.dat");
    // ScoreFilePath follows the folder that PrepareScoresFolder has just chosen, so it may only be
    // asked afterwards. All four tables start with the same bytes.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(readBytes(app::ScoreFilePath(n)), defaults) << n;
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(StartUp, AnExistingScoresFolderIsLeftAsItIs) {
    QDir().mkpath(QString::fromStdString(beside()));
    std::ofstream(beside() + "scores2.dat") << "odd";
    app::PrepareScoresFolder();
    EXPECT_EQ(app::ScoresFolder(), beside());
    // An existing folder is not completed: table 1 stays missing, and the three bytes of table 2
    // are not replaced although they are no full table.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(beside() + "scores1.dat")));
    EXPECT_EQ(readBytes(beside() + "scores2.dat").size(), 3u);
}

TEST_F(StartUp, AProgramFolderThatCannotTakeTheScoresUsesThePlayersOwnFolder) {
    // A program folder below a file: no folder can be made in it, whoever runs this.
    const std::string file = dir_.path().toStdString() + "/file";
    std::ofstream(file) << "x";
    app::setAppPath(file + "/program");
    app::PrepareScoresFolder();
    EXPECT_EQ(app::ScoresFolder(), app::UserScoresFolder());
    EXPECT_EQ(app::UserScoresFolder(), qEnvironmentVariable("XDG_DATA_HOME").toStdString() + "/kelvara/scores/");
    // A complete table is 880 bytes long.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(readBytes(app::ScoreFilePath(n)).size(), 880u) << n;
    EXPECT_TRUE(boxes_.calls.empty());

    // The next start finds them and leaves them alone.
    std::ofstream(app::ScoreFilePath(1), std::ios::trunc) << "played";
    app::PrepareScoresFolder();
    // Six bytes, the length of "played". A table written anew would have 880, so this start used
    // the player's folder without filling it again.
    EXPECT_EQ(readBytes(app::ScoreFilePath(1)).size(), 6u);
}

TEST_F(StartUp, AReadOnlyProgramFolderUsesThePlayersOwnFolder) {
    // As installed for every user: the player may not write the program's folder (root
    // could, so this runs as a player).
    const bool ran = testing_support::RunAsPlayer({dir_.path().toStdString()}, [&] {
        // Mode 0555 still lets the player enter and read the folder but not create anything in it,
        // so making the scores folder fails.
        ASSERT_EQ(chmod(program_.c_str(), 0555), 0);
        app::PrepareScoresFolder();
        // Write access returns before the expectations, so that a failed one does not leave a
        // read-only folder for the clean-up.
        ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
        EXPECT_EQ(app::ScoresFolder(), app::UserScoresFolder());
        EXPECT_FALSE(QDir(QString::fromStdString(beside())).exists());
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(readBytes(app::ScoreFilePath(n)).size(), 880u) << n;
        EXPECT_TRUE(boxes_.calls.empty());
    });
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

TEST_F(StartUp, MainRunsItsStepsInOrderAndShowsTheFirstWindow) {
    app::SaveSetting("Difficulty", "700");
    app::SaveSetting("PlayerName", "Isla");
    // ScreenClassOf gives 1 to 4, so a 1 after the start shows that Main worked it out and did not
    // just leave an old value.
    app::ScreenClass = 0;
    int shown = 0;
    // The checks sit inside the callback because they are about the moment the window is shown;
    // after Main has returned, they could not tell whether a value was loaded too late.
    ASSERT_TRUE(app::Main([&] {
        ++shown;
        // Everything is in place by the time the first window loads.
        EXPECT_EQ(app::PlayerName, "Isla");
        EXPECT_EQ(app::DifficultyIndex, 3);
        EXPECT_EQ(app::DifficultyName, "Hard");
        // These two come from the built-in tables, since the fixture has no scores folder and Main
        // has to make one before it reads them.
        EXPECT_EQ(app::MinHighScore, 120);
        EXPECT_EQ(app::TopScore, 2735);
    }));
    EXPECT_EQ(shown, 1);
    // The fixture set this path without the closing slash; it is read back with one.
    EXPECT_EQ(app::AppPath(), program_ + "/");
    EXPECT_EQ(app::ScreenClass, 1);  // the offscreen screen is 800 by 600
    EXPECT_EQ(app::ScoresFolder(), beside());
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(StartUp, ASecondInstanceIsToldAndEndsWithoutAWindow) {
    // The first start succeeds and keeps the lock when it returns, so the second call is refused
    // although it comes from the same process.
    ASSERT_TRUE(app::Main([] {}));
    // The refused start must not get as far as loading the settings, which would replace this
    // name.
    app::PlayerName = "in memory";
    int shown = 0;
    EXPECT_FALSE(app::Main([&] { ++shown; }));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(boxes_.calls.size(), 1u);
    EXPECT_EQ(boxes_.calls[0].prompt, "Kelvara is already running!");
    EXPECT_EQ(boxes_.calls[0].title, "Kelvara Running");
    EXPECT_EQ(boxes_.calls[0].style, platform::forms::vbCritical | platform::forms::vbOKOnly);
    EXPECT_EQ(app::PlayerName, "in memory");  // nothing was loaded
}

// What a table write killed half-way leaves: its own temporary file, made by the
// writer itself in a child that the file-size limit kills in the middle of the write.
std::string killedWriteLeftover(const std::string& table) {
    // Hidden has to be asked for, as the temporary file's name begins with a dot and would
    // otherwise be missing from both listings.
    const QStringList before = QDir(QFileInfo(QString::fromStdString(table)).path())
                                   .entryList(QDir::Files | QDir::Hidden);
    const pid_t child = fork();
    if (child == 0) {
        // 100 bytes against a table of 880 stops the write part of the way through. The limit is
        // set in the child only, so the test process can still write its own files.
        const rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        platform::ReplaceFileHead(table, std::vector<uint8_t>(880, 'k'));
        // Reached only if the limit did not kill the child. The normal exit then fails the signal
        // check in the parent, and _exit keeps the child from running the test program's own exit
        // code.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    for (const QString& e : QDir(QFileInfo(QString::fromStdString(table)).path())
                                .entryList(QDir::Files | QDir::Hidden))
        if (!before.contains(e)) return e.toStdString();
    // Nothing new was found. The caller notices, because an empty name does not begin with the
    // table's.
    return {};
}

TEST_F(StartUp, TheLeftoversOfAKilledTableWriteAreRemovedWhileTheLockIsHeld) {
    // Together with the names in `ours`, these fix the pattern: a dot, "scores" with a number from
    // 1 to 4, ".dat.", then exactly six letters or digits, with nothing before or after.
    const std::vector<std::string> others = {
        // Near our names, but none of them: another length, character, table or folder.
        ".scores1.dat.Ab12C", ".scores1.dat.Ab12Cd7", ".scores1.dat.Ab-2Cd", ".scores5.dat.Ab12Cd",
        ".scores0.dat.Ab12Cd", "scores1.dat.Ab12Cd", ".scores1.datXAb12Cd", "..scores1.dat.Ab12Cd",
        ".scores1.dat.", "notes.txt", "scores2.dat",
    };
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "no lock");
        // The locked round deletes files, so the second round starts from a new folder.
        QDir(QString::fromStdString(beside())).removeRecursively();
        QDir().mkpath(QString::fromStdString(beside()));
        for (int n = 1; n <= 4; ++n)
            std::ofstream(beside() + "scores" + std::to_string(n) + ".dat") << std::string(880, 't');
        // Made while the folder holds only the four tables, so the one new name is the leftover.
        const std::string killed = killedWriteLeftover(beside() + "scores3.dat");
        // rfind with position 0 asks whether the name starts with this text.
        ASSERT_EQ(killed.rfind(".scores3.dat.", 0), 0u) << killed;
        std::vector<std::string> ours = {killed, ".scores1.dat.Ab12Cd", ".scores4.dat.000000", ".scores2.dat.zZ9yY8"};
        for (const auto& n : ours) std::ofstream(beside() + n) << "half";
        for (const auto& n : others) std::ofstream(beside() + n) << "keep";
        QDir().mkpath(QString::fromStdString(beside() + ".scores2.dat.abcdef"));  // a folder: not ours

        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // No lock can be made in /proc: the program runs, but holds no lock.
        if (!locked) qputenv("XDG_RUNTIME_DIR", "/proc");
        ASSERT_TRUE(app::Main([] {}));
        qputenv("XDG_RUNTIME_DIR", runtime);
        // Main reports success in both rounds, so this check is what shows that the second one
        // really ran without the lock.
        EXPECT_EQ(platform::HoldsInstanceLock(), locked);
        platform::ReleaseInstanceLock();

        // Removed under the lock, kept without it: when no lock is held, another copy may be
        // running, and a temporary file could belong to a write it has not finished.
        for (const auto& n : ours) EXPECT_EQ(QFile::exists(QString::fromStdString(beside() + n)), !locked) << n;
        for (const auto& n : others) EXPECT_TRUE(QFile::exists(QString::fromStdString(beside() + n))) << n;
        EXPECT_TRUE(QDir(QString::fromStdString(beside() + ".scores2.dat.abcdef")).exists());
        // The table whose write was killed is whole, as it was.
        EXPECT_EQ(readBytes(beside() + "scores3.dat"), std::vector<uint8_t>(880, 't'));
    }
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST(InstanceLock, HeldByARunningProcessAndFreedWhenItIsKilled) {
    // The suffix gives this test a lock of its own, apart from that of the test program's path and
    // of the tests below.
    const std::string program = QCoreApplication::applicationFilePath().toStdString() + "-lock-test";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char ok = platform::AcquireInstanceLock(program) ? 'y' : 'n';
        // The answer is sent after the attempt, so once the parent's read returns, the child has
        // the lock and the next attempt really competes with it.
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        for (;;) pause();  // until killed, leaving its lock file behind
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(ok, 'y');
    EXPECT_FALSE(platform::AcquireInstanceLock(program));
    kill(child, SIGKILL);
    // Waiting for the child to be gone comes before the retry; kill alone returns without waiting
    // for the process to end.
    waitpid(child, nullptr, 0);
    // The file outlives its owner, yet the next attempt succeeds, so its mere existence must not
    // count as a lock.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(platform::instanceLockFile(program))));
    EXPECT_TRUE(platform::AcquireInstanceLock(program));
    platform::ReleaseInstanceLock();
    // Another program file is another instance.
    EXPECT_TRUE(platform::AcquireInstanceLock(program + "-other"));
    platform::ReleaseInstanceLock();
}

}  // namespace

namespace {

TEST(InstanceLock, ALockFileLeftBehindWithoutARunningOwnerDoesNotKeepThePlayerOut) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString() + "-left-behind";
    const std::string lockFile = platform::instanceLockFile(program);
    const std::string self = std::to_string(getpid());
    // No process holds the lock in any of these cases, so none may refuse the start, even where
    // the text names a living process. The damaged text needs its explicit length because it
    // begins with a zero byte: 13 characters and the literal's closing zero make 14.
    const struct {
        const char* what;
        std::string content;
        mode_t mode;
    } cases[] = {
        {"empty: a crash between making the file and writing its owner", "", 0600},
        {"damaged", std::string("\0\xff\x13garbage\n\n\n", 14), 0600},
        {"naming a process that runs (this one), in the usual owner form",
         self + "\nkelvara\n" + QSysInfo::machineHostName().toStdString() + "\n", 0600},
        {"naming process 1", "1\n", 0600},
        {"unreadable", "12345\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file left by an interrupted run could have mode 0, and then it could not be opened for
        // writing below.
        unlink(lockFile.c_str());
        {
            // The inner block closes the stream, so the content is on disk before the mode changes
            // and the lock is tried.
            std::ofstream f(lockFile, std::ios::binary);
            f << c.content;
        }
        ASSERT_EQ(chmod(lockFile.c_str(), c.mode), 0);
        EXPECT_TRUE(platform::AcquireInstanceLock(program));
        platform::ReleaseInstanceLock();
        unlink(lockFile.c_str());
    }
}

TEST(InstanceLock, OfCopiesStartedAtTheSameMomentExactlyOneRuns) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString() + "-together";
    const std::string lockFile = platform::instanceLockFile(program);
    constexpr int kCopies = 6;
    const struct {
        const char* what;
        const char* content;  // none: no lock file
    } befores[] = {{"no lock file", nullptr}, {"an empty lock file", ""}, {"a dead owner's lock file", "999999\n"}};
    for (const auto& before : befores) {
        // Whether two copies collide depends on timing, so each starting state is tried ten times.
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string(before.what) + ", round " + std::to_string(round));
            unlink(lockFile.c_str());
            if (before.content) std::ofstream(lockFile) << before.content;
            // Every copy waits at the start line until all are there, tries, and holds
            // what it got until every copy has tried.
            int start[2], told[2], hold[2];
            // Two of the pipes carry no data. A read on them blocks while any write end is open
            // and returns 0 when the last one closes, which lets the parent wake all copies with a
            // single close.
            ASSERT_EQ(pipe(start), 0);
            ASSERT_EQ(pipe(told), 0);
            ASSERT_EQ(pipe(hold), 0);
            std::vector<pid_t> copies;
            for (int i = 0; i < kCopies; ++i) {
                const pid_t pid = fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    // Each copy inherits the write ends. If it kept them open, its own reads and
                    // those of the other copies would never come to an end.
                    close(start[1]);
                    close(hold[1]);
                    char c;
                    while (read(start[0], &c, 1) > 0) {}
                    const char ok = platform::AcquireInstanceLock(program) ? 'y' : 'n';
                    // Single bytes from several writers cannot be mixed up in a pipe, so one pipe
                    // serves all the answers.
                    if (write(told[1], &ok, 1) != 1) _exit(2);
                    // A copy that ended at once would free its lock, and a slower one could then
                    // get it too and answer 'y' as well.
                    while (read(hold[0], &c, 1) > 0) {}
                    _exit(0);
                }
                copies.push_back(pid);
            }
            close(start[0]);
            close(start[1]);  // the start
            // With the parent's own write end closed, the reading loop below ends even if a copy
            // dies without answering, and the count check reports it.
            close(told[1]);
            close(hold[0]);
            std::string answers;
            char c;
            while (answers.size() < kCopies && read(told[0], &c, 1) == 1) answers += c;
            // Sent only after the answers are in; this lets the copies exit.
            close(hold[1]);
            close(told[0]);
            // All copies must be gone before the next round removes the lock file and starts over.
            for (const pid_t pid : copies) waitpid(pid, nullptr, 0);
            EXPECT_EQ(answers.size(), static_cast<size_t>(kCopies));
            EXPECT_EQ(std::count(answers.begin(), answers.end(), 'y'), 1) << answers;
        }
    }
    unlink(lockFile.c_str());
}

TEST(InstanceLock, ALockThatCannotBeMadeDoesNotKeepThePlayerOut) {
    // No file can be made in /proc, whoever runs this.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/proc");
    // Confirms that the variable is read at the time of the call, so the attempt below is really
    // made in /proc.
    EXPECT_EQ(platform::instanceLockFile("/no/such/program").rfind("/proc/", 0), 0u);
    // The result is stored first, so the variable is back in place before anything is checked.
    const bool started = platform::AcquireInstanceLock("/no/such/program");
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_TRUE(started);
    platform::ReleaseInstanceLock();
}

}  // namespace
