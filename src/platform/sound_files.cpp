// Sound file names compare without regard to case: the game names one file
// "BG1.ogg" in one place and "bg1.ogg" in another, as it was written for a system
// whose file names ignore case.
#include "platform/fsound.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::sound {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::string findFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) return {};
    if (fs::exists(path, ec)) return path;

    // Walk the path one name at a time, taking the exact name where it exists and
    // otherwise the first entry (in name order) that differs from it only in case.
    const fs::path wanted(path);
    fs::path found = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        const std::string name = part.string();
        fs::path exact = found.empty() ? fs::path(name) : found / name;
        if (name == "." || name == ".." || fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        const fs::path dir = found.empty() ? fs::path(".") : found;
        std::string match;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string candidate = entry.path().filename().string();
            if (sameIgnoringCase(candidate, name) && (match.empty() || candidate < match))
                match = candidate;
        }
        if (match.empty()) return {};
        found = found.empty() ? fs::path(match) : found / match;
    }
    return found.string();
}

}  // namespace platform::sound
