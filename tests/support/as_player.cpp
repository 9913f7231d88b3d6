#include "support/as_player.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// The child's exit status when it could not become the player.
constexpr int kNoPlayer = 77;

uid_t g_uid = 0;
gid_t g_gid = 0;

int giveAway(const char* path, const struct stat*, int, struct FTW*) {
    return ::lchown(path, g_uid, g_gid) == 0 ? 0 : -1;
}

// Only the tests' own temporary folders are given away, never the temporary folder
// itself nor a real folder that an environment variable happened to name.
bool insideTemporaryFolder(const std::string& path) {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = tmp && *tmp ? tmp : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return path.size() > root.size() + 1 && path.compare(0, root.size() + 1, root + "/") == 0 &&
           path.find("/..") == std::string::npos;
}

bool giveTree(const std::string& path) {
    if (!insideTemporaryFolder(path)) {
        errno = EPERM;
        return false;
    }
    return ::nftw(path.c_str(), giveAway, 16, FTW_PHYS) == 0;
}

// The player: the system's unprivileged "nobody" where there is one, else its usual id.
void choosePlayer() {
    if (const passwd* pw = ::getpwnam("nobody"); pw && pw->pw_uid != 0) {
        g_uid = pw->pw_uid;
        g_gid = pw->pw_gid != 0 ? pw->pw_gid : pw->pw_uid;
    } else {
        g_uid = g_gid = 65534;
    }
}

std::vector<std::string> processFolders() {
    std::vector<std::string> out;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const char* v = std::getenv(var);
        if (!v || !insideTemporaryFolder(v)) continue;
        out.emplace_back(v);
        // The test process keeps them in one temporary folder of its own, which must
        // let the player through (a test may have pointed one elsewhere).
        const std::string s(v);
        const std::string parent = s.substr(0, s.find_last_of('/'));
        if (insideTemporaryFolder(parent)) out.push_back(parent);
    }
    return out;
}

[[noreturn]] void runAsPlayerInChild(const std::vector<std::string>& theirs,
                                     const std::function<void()>& check) {
    std::vector<std::string> all = processFolders();
    all.insert(all.end(), theirs.begin(), theirs.end());
    for (const std::string& folder : all) {
        if (!giveTree(folder)) {
            const int e = errno;
            std::fprintf(stderr, "as player: cannot give %s to uid %u: %s\n", folder.c_str(),
                         static_cast<unsigned>(g_uid), std::strerror(e));
            // EINVAL: the system knows no such user (a namespace without it).
            std::_Exit(e == EINVAL ? kNoPlayer : 1);
        }
    }
    // Once and for all: no group of root's, no way back.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(g_gid, g_gid, g_gid) != 0 ||
        ::setresuid(g_uid, g_uid, g_uid) != 0 || ::geteuid() != g_uid || ::setuid(0) == 0) {
        std::fprintf(stderr, "as player: cannot become uid %u: %s\n", static_cast<unsigned>(g_uid),
                     std::strerror(errno));
        std::_Exit(kNoPlayer);
    }
    try {
        check();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "as player: the check threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "as player: the check threw";
    }
    const bool failed = ::testing::Test::HasFailure();
    std::fflush(nullptr);
    std::_Exit(failed ? 1 : 0);
}

}  // namespace

bool RunAsPlayer(const std::vector<std::string>& theirs, const std::function<void()>& check) {
    if (::geteuid() != 0) {
        check();
        return true;
    }
    choosePlayer();
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "as player: fork: " << std::strerror(errno);
        return true;
    }
    if (child == 0) runAsPlayerInChild(theirs, check);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoPlayer) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the check run as uid " << g_uid << " failed (its failures are shown above); status "
        << status;
    return true;
}

}  // namespace testing_support
