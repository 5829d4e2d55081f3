/*
 * Checks that Set keeps one copy of a value in ascending order, that copies stand apart from their
 * source, and that iterators can be assigned and copied. The string tests read contents through
 * elementsOf, which walks the set, so they pin the order too.
 */
#include "set.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> elementsOf(const Set<std::string>& set) {
    std::vector<std::string> elements;
    for (std::string element : set) elements.push_back(element);
    return elements;
}

TEST(Set, KeepsOneOfEachInOrder) {
    Set<std::string> set;
    EXPECT_TRUE(set.begin() == set.end());
    // The second "b" adds nothing, so five adds leave four elements; "A" (65) sorts before "a"
    // (97).
    for (const char* element : {"b", "a", "b", "", "A"}) set.add(element);
    EXPECT_EQ(set.size(), 4);
    EXPECT_EQ(elementsOf(set), (std::vector<std::string>{"", "A", "a", "b"}));
    EXPECT_TRUE(set.contains("a"));
    EXPECT_FALSE(set.contains("c"));
    set.clear();
    EXPECT_EQ(set.size(), 0);
    EXPECT_FALSE(set.contains("a"));
    EXPECT_TRUE(set.begin() == set.end());
}

TEST(Set, CopiesAreDeep) {
    Set<std::string> source;
    source.add("x");
    source.add("y");
    Set<std::string> copied(source);
    Set<std::string> assigned;
    assigned.add("old");
    assigned = source;
    source.add("z");
    // Emptying the source exposes storage shared with either copy.
    source.clear();
    for (auto [how, copy] : {std::pair{"copied", &copied}, std::pair{"assigned", &assigned}}) {
        EXPECT_EQ(elementsOf(*copy), (std::vector<std::string>{"x", "y"})) << how;
    }
    assigned = assigned;
    EXPECT_EQ(assigned.size(), 2);
}

TEST(Set, IteratorSurvivesCopyAndAssignment) {
    Set<int> set;
    for (int value : {3, 1, 2}) set.add(value);
    Set<int>::iterator it;
    it = set.begin();
    Set<int>::iterator copy = it;
    ++it;
    EXPECT_EQ(*copy, 1);
    EXPECT_EQ(*it, 2);
    EXPECT_TRUE(copy != it);
    // Advancing the copy brings it level with it, as equality goes by position.
    ++copy;
    EXPECT_TRUE(copy == it);
}

}  // namespace
