// kelvara_soundgen <outdir>: writes every sound file of the game into <outdir>.
#include "soundgen.h"

#include <cstdio>
#include <exception>
#include <filesystem>

// Returns 2 for wrong usage and 1 when anything throws; files finished before the failure stay on
// disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvara_soundgen <outdir>\n");
        return 2;
    }
    try {
        // Needed first, because the writers open files but create no folders. A folder that
        // already exists is fine.
        std::filesystem::create_directories(argv[1]);
        auto written = soundgen::makeEffects(argv[1]);
        for (auto& w : soundgen::makeMusic(argv[1])) written.push_back(w);
        for (const auto& w : written) std::printf("%-18s %6.2f s\n", w.file.c_str(), w.seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvara_soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
