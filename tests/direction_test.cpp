/*
 * Checks turning, naming, stepping and reading of Direction values, mostly with tables whose rows
 * pair an input with the expected result. Values outside the four named ones are covered too, so
 * the arithmetic is pinned down for them as well. The reading tests tell apart three ends of a
 * read: a word taken, the input used up, and a word that raises an error.
 */
#include "direction.h"

#include "error.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Direction, TurnsClockwiseAndBack) {
    struct Case { Direction from; Direction left; Direction right; Direction back; };
    const Case cases[] = {
        {NORTH, WEST, EAST, SOUTH}, {EAST, NORTH, SOUTH, WEST},
        {SOUTH, EAST, WEST, NORTH}, {WEST, SOUTH, NORTH, EAST},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(leftFrom(c.from), c.left) << directionToString(c.from);
        EXPECT_EQ(rightFrom(c.from), c.right) << directionToString(c.from);
        EXPECT_EQ(opposite(c.from), c.back) << directionToString(c.from);
        // Four right turns must come back to the start, which ties the four rows together into one
        // cycle.
        EXPECT_EQ(rightFrom(rightFrom(rightFrom(rightFrom(c.from)))), c.from) << directionToString(c.from);
    }
}

// The results fit adding 3, 1 or 2 and taking the signed remainder by 4, so a negative value can
// stay negative: -6 turned left is -3 % 4 = -3. For INT_MAX the sum wraps: left gives -2147483646
// % 4 = -2.
TEST(Direction, OtherValuesTurnBySignedRemainderWithoutOverflow) {
    struct Case { int value; int left; int right; int back; };
    const Case cases[] = {
        {4, 3, 1, 2},
        {-1, 2, 0, 1},
        {-6, -3, -1, -0},
        {INT_MAX, (INT_MAX + 3LL - (1LL << 32)) % 4, 0, (INT_MAX + 2LL - (1LL << 32)) % 4},
    };
    for (const auto& c : cases) {
        Direction d = static_cast<Direction>(c.value);
        EXPECT_EQ(leftFrom(d), c.left) << c.value;
        EXPECT_EQ(rightFrom(d), c.right) << c.value;
        EXPECT_EQ(opposite(d), c.back) << c.value;
    }
}

TEST(Direction, NamesAndPrints) {
    struct Case { int value; std::string name; };
    const Case cases[] = {{0, "NORTH"}, {1, "EAST"}, {2, "SOUTH"}, {3, "WEST"}, {4, "???"}, {-1, "???"}};
    for (const auto& c : cases) {
        Direction d = static_cast<Direction>(c.value);
        EXPECT_EQ(directionToString(d), c.name) << c.value;
        std::ostringstream out;
        out << d;
        EXPECT_EQ(out.str(), c.name) << c.value;
    }
}

TEST(Direction, PostfixIncrementGoesPastWest) {
    Direction d = WEST;
    EXPECT_EQ(d++, WEST);
    EXPECT_EQ(static_cast<int>(d), 4);
    EXPECT_EQ(directionToString(d), "???");

    std::vector<std::string> walked;
    // The loop ends only because stepping past WEST gives 4; an increment that wrapped round to
    // NORTH would never leave it.
    for (Direction e = NORTH; e <= WEST; e++) walked.push_back(directionToString(e));
    EXPECT_EQ(walked, (std::vector<std::string>{"NORTH", "EAST", "SOUTH", "WEST"}));

    Direction top = static_cast<Direction>(INT_MAX);
    top++;
    EXPECT_EQ(static_cast<int>(top), INT_MIN) << "wraps instead of overflowing";
}

TEST(Direction, ReadsWordsByPrefixIgnoringCase) {
    struct Case { std::string input; std::vector<Direction> read; };
    const Case cases[] = {
        {"  west north", {WEST, NORTH}},
        {"e", {EAST}},
        {"n No NORTH s sOuTh w", {NORTH, NORTH, NORTH, SOUTH, SOUTH, WEST}},
        {"\teast\n", {EAST}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        std::vector<Direction> read;
        Direction d;
        while (in >> d) read.push_back(d);
        EXPECT_EQ(read, c.read) << "input \"" << c.input << "\"";
        // The failed read is what gives d its value in the row with empty input, where no word was
        // read.
        EXPECT_EQ(static_cast<int>(d), -1) << "the read at the end stores -1: \"" << c.input << "\"";
        EXPECT_TRUE(in.fail() && in.eof()) << "\"" << c.input << "\"";
    }
}

TEST(Direction, LastWordAtEndOfInputLeavesStreamGood) {
    std::istringstream in("south");
    Direction d = NORTH;
    in >> d;
    EXPECT_EQ(d, SOUTH);
    EXPECT_FALSE(in.fail());
    // Reading reached the end while collecting the word, so eof is set without fail, and a loop on
    // the stream still takes this last word.
    EXPECT_TRUE(in.eof());
}

TEST(Direction, UnknownWordFailsAndLeavesDirectionUnchanged) {
    struct Case { std::string input; std::string message; };
    const Case cases[] = {
        {"x", "Direction: Unrecognized direction X"},
        {"northeast", "Direction: Unrecognized direction NORTHEAST"},
        {"1", "Direction: Unrecognized direction 1"},
        {"-", "Direction: Unrecognized direction -"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        Direction d = EAST;
        // A word must be a prefix of a name, not the reverse: "northeast" begins with NORTH and is
        // still refused.
        EXPECT_EQ(errorOf([&] { in >> d; }, "(no error)"), c.message) << c.input;
        EXPECT_EQ(d, EAST) << c.input;
    }
}

}  // namespace
