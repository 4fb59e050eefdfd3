#pragma once
// The game's one shared random generator and a few small numeric helpers.
//
// Every random pick of the game goes through here so that a battle replays
// exactly from its seed. The generator is PCG32 (O'Neill), mapped to ranges
// by our own functions because the standard library's distributions differ
// between implementations: integer ranges include the lower bound and exclude
// the upper one, float ranges include both ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed = DefaultSeed, std::uint64_t stream = DefaultStream) { Seed(seed, stream); }

    void Seed(std::uint64_t seed, std::uint64_t stream = DefaultStream);
    std::uint32_t NextU32();

    static constexpr std::uint64_t DefaultSeed = 0x853c49e6748fea9bULL;
    static constexpr std::uint64_t DefaultStream = 0xda3e39cb94b95bdbULL;

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

class MathHelper {
public:
    // The shared generator of the running engine (each engine has its own,
    // so a battle's random stream depends only on its seed; a thread with no
    // engine has one too). Seeded on first use from the STARSQUAD_SEED
    // environment setting when present, otherwise from the default seed.
    static Pcg32& Rng();
    static void SetSeed(std::uint64_t seed);
    // At the game's start-up: seeds the running engine's generator from the
    // system (the time and the device's entropy) so every launch rolls
    // differently, unless STARSQUAD_SEED fixes the seed (tests, replays).
    // Returns the seed used.
    static std::uint64_t SeedForLaunch();

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive
    // when the range is empty.
    static int RandomRange(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float RandomRange(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    static float RandomValue();

    template <typename List>
    static auto& GetRandomElement(List& list) {
        return list[static_cast<std::size_t>(RandomRange(0, static_cast<int>(list.size())))];
    }
    template <typename List>
    static const auto& GetRandomElement(const List& list) {
        return list[static_cast<std::size_t>(RandomRange(0, static_cast<int>(list.size())))];
    }

    // Fisher-Yates from the back: while n > 1, draw k in [0, n), n -= 1,
    // swap elements k and n. One overload for any indexable collection (a
    // fixed array), one for the growable list.
    template <typename T, std::size_t N>
    static void Shuffle(T (&list)[N]) {
        ShuffleIndexable(list, N);
    }
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        ShuffleIndexable(list, list.size());
    }
    template <typename Indexable>
    static void Shuffle(Indexable& list) {
        ShuffleIndexable(list, list.size());
    }

    // Display text of a number: a whole number shows without decimals (3.0 ->
    // "3"), anything else with exactly `digits` decimals (2.5, 2 -> "2.50").
    static std::string ToRoundedString(float value, int digits);

    // Float comparison within a relative tolerance (one millionth of the larger
    // magnitude, or eight times the smallest positive float).
    static bool Approximately(float a, float b);

    // Ceiling and floor of single precision values as integers.
    static int CeilToInt(float value);
    static int FloorToInt(float value);

private:
    template <typename Indexable>
    static void ShuffleIndexable(Indexable& list, std::size_t count) {
        int n = static_cast<int>(count);
        while (n > 1) {
            const int k = RandomRange(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};
