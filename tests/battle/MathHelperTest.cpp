/*
 * Checks the shared random source and the number formatting of MathHelper. The random functions
 * draw from one state that SetSeed and SeedForLaunch reset, so the tests seed first, and the order
 * and number of draws decide what follows. Fixed seeds make the statistical checks give the same
 * result on each run.
 */
#include "battle/MathHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

TEST(MathHelper, SameSeedReplaysTheSameDraws) {
    MathHelper::SetSeed(42);
    std::vector<int> first;
    first.reserve(32);
    for (int i = 0; i < 32; ++i) {
        first.push_back(MathHelper::RandomRange(0, 1000));
    }
    MathHelper::SetSeed(42);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(MathHelper::RandomRange(0, 1000), first[static_cast<std::size_t>(i)]);
    }
}

// Takes eight draws as a fingerprint of the current seed. With a million possible values per draw,
// two different seeds are very unlikely to agree on all eight.
std::vector<int> Draws() {
    std::vector<int> draws;
    draws.reserve(8);
    for (int i = 0; i < 8; ++i) {
        draws.push_back(MathHelper::RandomRange(0, 1'000'000));
    }
    return draws;
}

// The variable is cleared first so that a value from the surrounding shell cannot fix the seed,
// and cleared again at the end so that later tests in the process do not inherit it.
TEST(MathHelper, EachLaunchRollsDifferentlyUnlessTheEnvironmentFixesTheSeed) {
    ::unsetenv("STARSQUAD_SEED");
    const std::uint64_t firstSeed = MathHelper::SeedForLaunch();
    const std::vector<int> first = Draws();
    const std::uint64_t secondSeed = MathHelper::SeedForLaunch();
    EXPECT_NE(firstSeed, secondSeed);
    EXPECT_NE(Draws(), first);

    ::setenv("STARSQUAD_SEED", "7", 1);
    EXPECT_EQ(MathHelper::SeedForLaunch(), 7u);
    const std::vector<int> fixed = Draws();
    MathHelper::SetSeed(7);
    // SeedForLaunch must seed the source as well as return the number, so its draws equal those
    // after SetSeed(7).
    EXPECT_EQ(Draws(), fixed);
    ::unsetenv("STARSQUAD_SEED");
}

TEST(MathHelper, IntegerRangeExcludesUpperBoundAndFloatRangeIncludesBoth) {
    MathHelper::SetSeed(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int v = MathHelper::RandomRange(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ++seen[static_cast<std::size_t>(v - 2)];
    }
    for (int count : seen) {
        // 3000 draws over the values 2, 3 and 4 average 1000 each, which leaves a wide margin.
        EXPECT_GT(count, 800);  // roughly uniform
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(MathHelper::RandomRange(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        const float f = MathHelper::RandomValue();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(MathHelper, ShuffleKeepsTheElementsOfBothCollectionKinds) {
    MathHelper::SetSeed(3);
    std::vector<int> list(20);
    std::iota(list.begin(), list.end(), 0);
    MathHelper::Shuffle(list);
    // An unchanged order has a chance of 1 in 20!, so a sorted result would mean that nothing was
    // shuffled.
    EXPECT_FALSE(std::is_sorted(list.begin(), list.end()));
    std::sort(list.begin(), list.end());
    // Once sorted, each value must sit at its own index, which rules out lost and doubled
    // elements.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
    }

    int fixed[5] = {1, 2, 3, 4, 5};
    MathHelper::Shuffle(fixed);
    std::sort(std::begin(fixed), std::end(fixed));
    EXPECT_EQ(fixed[0], 1);
    EXPECT_EQ(fixed[4], 5);

    // A single element has nothing to swap with and must pass through unharmed.
    std::vector<int> one{9};
    MathHelper::Shuffle(one);
    EXPECT_EQ(one[0], 9);
}

TEST(MathHelper, GetRandomElementPicksFromTheList) {
    MathHelper::SetSeed(11);
    const std::vector<int> list{4, 8, 15};
    for (int i = 0; i < 50; ++i) {
        const int v = MathHelper::GetRandomElement(list);
        EXPECT_TRUE(v == 4 || v == 8 || v == 15);
    }
}

TEST(MathHelper, ToRoundedString) {
    struct Case {
        float value;
        int digits;
        const char* text;
    };
    // Whole numbers drop their decimals whatever the digit count, and negative zero loses its
    // sign. Other values keep exactly the digits asked for, trailing zeros included: 2.5 with two
    // digits reads "2.50".
    const Case cases[] = {
        {3.0f, 2, "3"},  {2.5f, 1, "2.5"}, {2.5f, 2, "2.50"},    {0.0f, 2, "0"},
        {-0.0f, 1, "0"}, {1.25f, 0, "1"},  {12.345f, 1, "12.3"}, {100.0f, 3, "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathHelper::ToRoundedString(c.value, c.digits), c.text) << c.value << " with " << c.digits;
    }
}

}  // namespace
