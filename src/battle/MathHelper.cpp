/*
 * Produces the game's random numbers and does its small float conversions. Integer and float draws
 * both come from NextU32 on the current engine's generator, so each draw advances one shared
 * sequence, and adding, dropping or reordering draws changes the results that follow for the same
 * seed.
 */
#include "battle/MathHelper.h"

#include "platform/engine/Engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

void Pcg32::Seed(std::uint64_t seed, std::uint64_t stream) {
    m_state = 0;
    // The increment must be odd for the generator to reach its full period, hence the forced low
    // bit.
    m_inc = (stream << 1u) | 1u;
    NextU32();
    // The seed is added between two steps, so it is already mixed into the state before the first
    // number is handed out.
    m_state += seed;
    NextU32();
}

std::uint32_t Pcg32::NextU32() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by rot. The mask matters when rot is 0: a left shift by 32 would be undefined,
    // and it becomes a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

namespace {

std::uint64_t StartSeed() {
    std::uint64_t seed = Pcg32::DefaultSeed;
    if (const char* text = std::getenv("STARSQUAD_SEED"); text != nullptr && *text != '\0') {
        // Text that does not start with a number parses as 0, so it selects seed 0 and not the
        // default.
        seed = std::strtoull(text, nullptr, 10);
    }
    return seed;
}

// The generator as an engine keeps it.
struct SharedGenerator {
    Pcg32 rng{StartSeed()};
};

}  // namespace

Pcg32& MathHelper::Rng() {
    return engine::ContextSlot<SharedGenerator>().rng;
}

void MathHelper::SetSeed(std::uint64_t seed) {
    Rng().Seed(seed);
}

std::uint64_t MathHelper::SeedForLaunch() {
    if (const char* text = std::getenv("STARSQUAD_SEED"); text != nullptr && *text != '\0') {
        const std::uint64_t fixed = StartSeed();
        SetSeed(fixed);
        return fixed;
    }
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const std::uint64_t entropy = (static_cast<std::uint64_t>(device()) << 32u) | device();
    const std::uint64_t seed = entropy ^ now;
    SetSeed(seed);
    return seed;
}

int MathHelper::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Lemire's nearly divisionless method: unbiased, one draw in the common case.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The high 32 bits of the product are the pick, the low 32 bits tell whether it is biased. For
    // a range of 6, a draw of 3000000000 gives 18000000000, whose high word is 4.
    std::uint64_t product = static_cast<std::uint64_t>(Rng().NextU32()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        // This is 2^32 modulo range, 4 for a range of 6. Redrawing while low is under it leaves
        // every result equally many draws.
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(Rng().NextU32()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(product >> 32u));
}

float MathHelper::RandomValue() {
    // 24 random bits over 2^24 - 1 steps: every float of the grid, 0 and 1 included.
    const std::uint32_t bits = Rng().NextU32() >> 8u;
    return static_cast<float>(bits) / 16777215.0f;
}

float MathHelper::RandomRange(float minInclusive, float maxInclusive) {
    const float t = RandomValue();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

bool MathHelper::Approximately(float a, float b) {
    // The absolute minimum lets two zeros compare equal, since the test below is strict and a
    // purely relative tolerance would be 0.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

std::string MathHelper::ToRoundedString(float value, int digits) {
    const float floored = std::floor(value);
    char buffer[64];
    if (Approximately(value, floored)) {
        // Adding zero turns a negative zero into "0".
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(floored + 0.0f));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 0 : digits, static_cast<double>(value));
    }
    return buffer;
}

int MathHelper::CeilToInt(float value) {
    // Rounds towards positive infinity: 2.1 gives 3 and -2.1 gives -2. The result has to fit an
    // int, as the cast is undefined otherwise.
    return static_cast<int>(std::ceil(value));
}

int MathHelper::FloorToInt(float value) {
    return static_cast<int>(std::floor(value));
}
