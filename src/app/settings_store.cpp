#include "app/settings_store.h"

#include <map>

namespace app {

// Kept in memory for now; the per-user store on disk takes its place with the
// settings of the start-up.
namespace {
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}
}  // namespace

void SaveSetting(const std::string& name, const std::string& value) { values()[name] = value; }

std::string StoredSetting(const std::string& name, const std::string& fallback) {
    const auto it = values().find(name);
    return it == values().end() ? fallback : it->second;
}

}  // namespace app
