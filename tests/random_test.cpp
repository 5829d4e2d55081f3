/*
 * Checks the random functions, which draw from one shared generator, so tests that depend on
 * particular draws call setRandomSeed first. The first five die rolls after seed 1 are the
 * reference that several seeding tests compare with. Tests that change RANDOM_SEED in this process
 * restore it afterwards; those of the automatic seeding change it in a child process.
 */
#include "random.h"
#include "private/randompatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::vector<int> dieRolls(int count) {
    std::vector<int> rolls;
    for (int i = 0; i < count; i++) rolls.push_back(randomInteger(1, 6));
    return rolls;
}

// The first roll follows from a first draw of 1103527590 / 2^31, about 0.514: times 6 is 3.08, cut
// to 3, plus the low bound 1 gives 4.
const std::vector<int> ROLLS_AFTER_SEED_1 = {4, 2, 2, 4, 6};

TEST(Random, SeedOneGivesTheKnownRolls) {
    // Seeds of 0 and below must act as seed 1, down to INT_MIN.
    for (int seed : {1, 0, -5, -2147483647 - 1}) {
        setRandomSeed(seed);
        EXPECT_EQ(dieRolls(5), ROLLS_AFTER_SEED_1) << "seed " << seed;
    }
}

TEST(Random, SameSeedSameSequence) {
    setRandomSeed(2147483647);
    std::vector<int> first = dieRolls(50);
    // Drawn after the 50 rolls, so it also shows that both runs left the generator in the same
    // state.
    double real = randomReal(-1.0, 1.0);
    setRandomSeed(2147483647);
    EXPECT_EQ(dieRolls(50), first);
    EXPECT_EQ(randomReal(-1.0, 1.0), real);
}

TEST(Random, DrawsStayInTheirRanges) {
    setRandomSeed(12345);
    // Indexed by the face itself, so slot 0 stays unused; the range assertion stops the test
    // before a bad roll could index outside.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 6000; i++) {
        int roll = randomInteger(1, 6);
        ASSERT_TRUE(roll >= 1 && roll <= 6) << roll;
        seen[roll]++;
        double real = randomReal(2.0, 3.0);
        ASSERT_TRUE(real >= 2.0 && real < 3.0) << real;
        ASSERT_EQ(randomInteger(5, 5), 5);
        ASSERT_FALSE(randomChance(0.0));
        ASSERT_TRUE(randomChance(1.0));
    }
    for (int face = 1; face <= 6; face++) {
        // About 1000 of each face are expected in 6000 rolls, and the fixed seed makes the counts
        // repeatable.
        EXPECT_GT(seen[face], 800) << "face " << face << " is far too rare";
    }
}

TEST(Random, WholeIntRangeNeedsNoIntArithmetic) {
    // high - low + 1 is 2^32 here: computed in double, the first draw after
    // seed 1 (d = 1103527590 / 2^31) lands exactly on INT_MIN + 2 * 1103527590.
    setRandomSeed(1);
    EXPECT_EQ(randomInteger(-2147483647 - 1, 2147483647), 59571532);
}

// Restores RANDOM_SEED as it was when the fixture began.
class SeedVariable : public ::testing::Test {
protected:
    void SetUp() override {
        const char* value = std::getenv("RANDOM_SEED");
        // Keeps an unset variable apart from one set to an empty string.
        hadValue = value != nullptr;
        if (hadValue) saved = value;
    }
    void TearDown() override {
        if (hadValue) setenv("RANDOM_SEED", saved.c_str(), 1);
        else unsetenv("RANDOM_SEED");
    }
    bool hadValue = false;
    std::string saved;
};

// 4294967297 is 2^32 + 1 and wraps to 1; in "- 3" the blank after the sign ends the number,
// leaving 0.
TEST_F(SeedVariable, IsReadAsAtoiWrappingTo32Bits) {
    struct Case { const char* text; long seed; };
    const Case cases[] = {
        {"1", 1}, {"  42x", 42}, {"+8", 8}, {"-7", -7}, {"abc", 0}, {"", 0}, {"- 3", 0},
        {"4294967297", 1}, {"2147483648", -2147483647 - 1},
        {"99999999999999999999999", -159383553}, {"-99999999999999999999999", 159383553},
    };
    for (const auto& c : cases) {
        setenv("RANDOM_SEED", c.text, 1);
        EXPECT_EQ(patchedTime(nullptr), c.seed) << "RANDOM_SEED=\"" << c.text << "\"";
    }
}

TEST_F(SeedVariable, ClockSeedIsPositiveAnd31Bits) {
    unsetenv("RANDOM_SEED");
    long before = static_cast<long>(std::time(nullptr)) & 0x7FFFFFFF;
    long seed = patchedTime(nullptr);
    EXPECT_GT(seed, 0);
    EXPECT_LE(seed, 2147483647L);
    EXPECT_LE(seed - before, 2) << "the current time in seconds";
}

// The automatic seeding runs once per process, so each case draws in a
// fresh child process: the threadsafe style starts the program anew
// instead of forking this one, whose generator may already be seeded.
class RandomSeeding : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// "no digits" reads as 0, and 0 and -3 act as seed 1, so every case expects the same rolls.
TEST_F(RandomSeeding, FirstDrawSeedsFromTheEnvironment) {
    struct Case { const char* value; };
    const Case cases[] = {{"1"}, {"0"}, {"-3"}, {"no digits"}};
    for (const auto& c : cases) {
        // The child reports its comparison through its exit code, and its setenv leaves this
        // process's environment alone.
        EXPECT_EXIT(
            {
                setenv("RANDOM_SEED", c.value, 1);
                std::exit(dieRolls(5) == ROLLS_AFTER_SEED_1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << "RANDOM_SEED=" << c.value;
    }
}

TEST_F(RandomSeeding, SetSeedIsNotOverwrittenByLaterAutomaticSeeding) {
    EXPECT_EXIT(
        {
            setenv("RANDOM_SEED", "999", 1);
            setRandomSeed(1);
            std::exit(dieRolls(5) == ROLLS_AFTER_SEED_1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
