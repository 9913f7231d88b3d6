#include "app/random.h"

#include <QTime>
#include <cmath>
#include <cstring>
#include <random>

namespace app {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(0x4B656C76617261ull);
    return e;
}
bool g_fixed = false;
}  // namespace

double Rnd() {
    // 53 random bits: never 1.0.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

int32_t RndInt(int32_t n) { return static_cast<int32_t>(std::floor(Rnd() * n)); }

void Randomize(double seed) {
    if (g_fixed) return;
    uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    // Mix with the previous state, so two reseeds with the same clock reading in one
    // second still give different sequences.
    engine().seed(bits ^ engine()());
}

void RandomizeFromTimeOfDay() {
    Randomize(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

void RandomizeFromSecondsSinceMidnight() {
    Randomize(static_cast<double>(QTime::currentTime().msecsSinceStartOfDay() / 1000));
}

void FixRandomSeed(uint64_t seed) {
    engine().seed(seed);
    g_fixed = true;
}

void ReleaseRandomSeed() { g_fixed = false; }

}  // namespace app
