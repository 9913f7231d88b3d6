#include "app/sounds.h"

#include "app/globals.h"

namespace app {

// The sound library itself comes with the sound set-up; until then the requests are
// recorded only, after the same settings checks the players will make.

std::vector<std::string>& SoundLog() {
    static std::vector<std::string> log;
    return log;
}

namespace {
void record(std::string s) {
    auto& log = SoundLog();
    if (log.size() > 100000) log.erase(log.begin(), log.begin() + 50000);
    log.push_back(std::move(s));
}
}  // namespace

void PlaySoundEffect(SoundEffect e) {
    if (!SoundFXEnabled) return;
    record("fx:" + std::to_string(static_cast<int>(e)));
}

void PlayOneShotSound(const std::string& file) {
    if (!SoundFXEnabled) return;
    record("shot:" + file);
}

void PlayStartSounds() {
    if (SoundFXEnabled) record("jingle:start");
    if (BGMusicEnabled) record("music:game");
}

void SetMusicPaused(bool paused) {
    if (!BGMusicEnabled) return;
    record(paused ? "music:pause" : "music:resume");
}

}  // namespace app
