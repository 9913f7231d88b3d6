#include "platform/sound_library.h"

#include "platform/fsound.h"

#include <dlfcn.h>

#include <cstdio>
#include <future>
#include <mutex>

namespace platform::sound {

namespace {

// The libraries' run-time names (their ABI versions, as the headers we build with).
// Never destroyed: made by the background load on its first call, they would go at
// the program's exit before that load's end is waited for, while it still reads them.
const std::vector<std::string>& usualFiles() {
    static const auto* files = new std::vector<std::string>{
        "libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0", "libvorbisfile.so.3"};
    return *files;
}

std::mutex g_lock;
std::vector<std::string> g_files;  // empty: the usual ones
Library g_library;
bool g_loaded = false;

// Fills the table from the libraries; false (with the reason on stderr) when one cannot
// be opened or lacks a function.
bool load(Library& lib, const std::vector<std::string>& files) {
    std::vector<void*> handles;
    for (const std::string& f : files) {
        // Local: the libraries' own symbols stay out of the program's lookups, and
        // lazily bound, as at a normal start.
        void* h = dlopen(f.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!h) {
            std::fprintf(stderr, "kelvara: no sound: %s\n", dlerror());
            return false;
        }
        handles.push_back(h);
    }
    auto find = [&handles](const char* name) -> void* {
        for (void* h : handles)
            if (void* f = dlsym(h, name)) return f;
        std::fprintf(stderr, "kelvara: no sound: the sound libraries lack %s\n", name);
        return nullptr;
    };
    // A library once opened stays open: the mixer's threads and hooks may outlive any
    // one session, and opening it again would cost what this saves.
#define KELVARA_SOUND_RESOLVE(name)                                              \
    lib.name = reinterpret_cast<decltype(&::name)>(find(#name));                 \
    if (!lib.name) return false;
    KELVARA_SOUND_FUNCTIONS(KELVARA_SOUND_RESOLVE)
#undef KELVARA_SOUND_RESOLVE
    return true;
}

}  // namespace

const Library* library() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_loaded) {
        Library lib;
        if (!load(lib, g_files.empty() ? usualFiles() : g_files)) return nullptr;
        g_library = lib;
        g_loaded = true;
    }
    return &g_library;
}

const Library& functions() { return g_library; }

void loadInBackground() {
    // Kept until the program ends, whose exit then waits for a load still under way.
    static std::future<void> load;
    if (load.valid()) return;
    load = std::async(std::launch::async, [] { library(); });
}

bool loaded() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_loaded;
}

void setLibraryFiles(std::vector<std::string> files) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_files = std::move(files);
    g_library = Library{};
    g_loaded = false;
}

}  // namespace platform::sound
