/*
 * Exercises Map as a balanced search tree, comparing it with tree shapes written out as text, with
 * expected values, or with a std::map fed the same changes. CollectionsInspector looks inside:
 * shape() gives a node as key:balance(left,right), where the balance is the right height minus the
 * left and "-" is a missing child, and avlFault() gives an empty string while the tree keeps its
 * rules. Each test builds its own maps, so the tests share no state.
 */
#include "map.h"

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "support/collections_inspector.h"
#include "support/error_of.h"

namespace {

using Inspect = CollectionsInspector;

template <typename K, typename V>
std::vector<K> keysOf(const Map<K, V>& map) {
    std::vector<K> keys;
    for (K key : map) keys.push_back(key);
    return keys;
}

// Storing 100 + key exposes a value that ends up under another key: key 2 has to read 102.
Map<int, int> mapOf(std::initializer_list<int> keys) {
    Map<int, int> map;
    for (int key : keys) map.put(key, 100 + key);
    return map;
}

TEST(Map, InsertionsRebalanceToTheSameTree) {
    struct Case { std::vector<int> keys; std::string shape; };
    // In the first six-key case, adding 1 leaves 5 two levels deeper on its left, so 3 rises to
    // the root and its right child 4 passes to 5. In the second, 4 goes in below 3, and a double
    // rotation lifts 3 above both 2 and 5.
    const Case cases[] = {
        {{1, 2, 3}, "2:0(1:0,3:0)"},         // single left rotation
        {{3, 2, 1}, "2:0(1:0,3:0)"},         // single right rotation
        {{3, 1, 2}, "2:0(1:0,3:0)"},         // left-right double rotation
        {{1, 3, 2}, "2:0(1:0,3:0)"},         // right-left double rotation
        {{2, 1}, "2:-1(1:0,-)"},
        {{2, 3}, "2:1(-,3:0)"},
        {{5, 3, 8, 2, 4, 1}, "3:0(2:-1(1:0,-),5:0(4:0,8:0))"},
        {{5, 2, 8, 1, 3, 4}, "3:0(2:-1(1:0,-),5:0(4:0,8:0))"},
    };
    for (const auto& c : cases) {
        Map<int, int> map;
        for (int key : c.keys) map.put(key, key);
        EXPECT_EQ(Inspect::shape(map), c.shape) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(Inspect::avlFault(map), "") << ::testing::PrintToString(c.keys);
    }
}

TEST(Map, RemovalsRebalance) {
    struct Case { std::vector<int> keys; int removed; std::string shape; };
    const Case cases[] = {
        {{2, 1, 3}, 2, "1:1(-,3:0)"},                      // root takes its left subtree's rightmost key
        {{2, 1, 3}, 1, "2:1(-,3:0)"},
        {{2, 1, 3, 4}, 1, "3:0(2:0,4:0)"},                 // right-heavy child: single rotation
        {{3, 2, 5, 4, 6}, 2, "5:-1(3:1(-,4:0),6:0)"},      // balanced child: rotation leaves it lopsided
        {{3, 2, 5, 4}, 2, "4:0(3:0,5:0)"},                 // left-heavy child: double rotation
        {{2, 1, 3}, 7, "2:0(1:0,3:0)"},                    // absent key
    };
    for (const auto& c : cases) {
        Map<int, int> map;
        for (int key : c.keys) map.put(key, 100 + key);
        map.remove(c.removed);
        EXPECT_EQ(Inspect::shape(map), c.shape) << ::testing::PrintToString(c.keys) << " less " << c.removed;
        EXPECT_EQ(Inspect::avlFault(map), "") << ::testing::PrintToString(c.keys) << " less " << c.removed;
        // A removal may fill the gap with another node's key; reading each survivor back shows
        // that its value came along.
        for (int key : keysOf(map)) EXPECT_EQ(map.get(key), 100 + key) << "value moved with key " << key;
    }
    Map<int, int> empty;
    empty.remove(1);
    EXPECT_EQ(empty.size(), 0);
}

TEST(Map, AbsentKeysAreNoError) {
    Map<std::string, int> map;
    map.put("one", 1);
    map.put("one", 11);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.get("one"), 11);

    // Reading an absent key yields the value type's default and must not insert the key, as the
    // unchanged size shows.
    EXPECT_EQ(map.get("two"), 0);
    EXPECT_FALSE(map.containsKey("two"));
    EXPECT_EQ(map.size(), 1);

    map["three"] += 3;  // inserted with 0 first
    EXPECT_EQ(map.get("three"), 3);
    EXPECT_EQ(map.size(), 2);
    // Subscripting a present key must leave its value alone, even as a bare statement.
    map["one"];
    EXPECT_EQ(map.get("one"), 11);

    Map<int, std::string*> pointers;
    EXPECT_EQ(pointers.get(4), nullptr);
}

TEST(Map, IteratesInAscendingOrder) {
    Map<std::string, bool> map;
    // Strings compare by character code, so "B" comes before "a", and the empty string before
    // both.
    for (const char* key : {"b", "a", "c", "B", ""}) map.put(key, true);
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"", "B", "a", "b", "c"}));
    Map<int, int> empty;
    EXPECT_TRUE(empty.begin() == empty.end());
    Map<int, int> other;
    EXPECT_FALSE(empty.begin() == other.begin());  // iterators of two maps never meet
}

TEST(Map, IteratorMisuseAtTheEndFails) {
    Map<int, int> map = mapOf({1});
    // With one key, a single step reaches the end; the iterator's stack is then empty, and both
    // reading and stepping raise Stack's own errors.
    auto it = map.begin();
    ++it;
    EXPECT_TRUE(it == map.end());
    EXPECT_EQ(errorOf([&] { *it; }), "Stack::peek: Attempting to peek at an empty stack");
    EXPECT_EQ(errorOf([&] { ++it; }), "Stack::pop: Attempting to pop an empty stack");
    auto end = map.end();
    EXPECT_EQ(errorOf([&] { *end; }), "Stack::peek: Attempting to peek at an empty stack");
}

// Random puts and removes, checked after every step against std::map and
// against the balance rules.
TEST(Map, StaysBalancedUnderRandomChanges) {
    // The fixed seed makes a failing step repeatable, and 500 possible keys over 6000 steps bring
    // many overwrites and some removals of absent keys.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> keys(0, 499);
    Map<int, int> map;
    std::map<int, int> expected;
    for (int step = 0; step < 6000; step++) {
        int key = keys(random);
        if (random() % 3 == 0) {
            map.remove(key);
            expected.erase(key);
        } else {
            map.put(key, step);
            expected[key] = step;
        }
        std::string fault = Inspect::avlFault(map);
        ASSERT_EQ(fault, "") << "after step " << step << " on key " << key;
        ASSERT_EQ(map.size(), int(expected.size())) << "after step " << step;
    }
    std::vector<int> expectedKeys;
    for (const auto& entry : expected) {
        expectedKeys.push_back(entry.first);
        EXPECT_EQ(map.get(entry.first), entry.second) << entry.first;
    }
    EXPECT_EQ(keysOf(map), expectedKeys);
}

TEST(Map, SortedInsertionsKeepLogarithmicHeight) {
    Map<int, int> map;
    // Without rotations, ascending keys would build a chain 100000 nodes deep; the balance rules
    // hold the height to about 24.
    for (int key = 0; key < 100000; key++) map.put(key, key);
    EXPECT_EQ(Inspect::avlFault(map), "");
    map.clear();
    EXPECT_EQ(map.size(), 0);
    EXPECT_TRUE(map.begin() == map.end());
    map.put(1, 1);
    EXPECT_EQ(map.get(1), 1);
}

TEST(Map, CopiesAreDeepAndKeepTheShape) {
    Map<int, int> source = mapOf({5, 3, 8, 2, 4, 1});
    std::string shape = Inspect::shape(source);
    Map<int, int> copied(source);
    // Starts with other keys, so the assignment has to replace the contents, not add to them.
    Map<int, int> assigned = mapOf({40, 50});
    assigned = source;
    for (auto [how, copy] : {std::pair{"copied", &copied}, std::pair{"assigned", &assigned}}) {
        EXPECT_EQ(Inspect::shape(*copy), shape) << how;
    }

    source.put(2, -1);
    source.remove(5);
    source.put(9, 9);
    for (auto [how, copy] : {std::pair{"copied", &copied}, std::pair{"assigned", &assigned}}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(Inspect::shape(*copy), shape);
        EXPECT_EQ(copy->get(2), 102);
        EXPECT_FALSE(copy->containsKey(9));
    }
    assigned.put(77, 7);
    EXPECT_FALSE(source.containsKey(77));

    // Self-assignment must not clear the map before copying it: the six copied keys and 77 have to
    // remain.
    assigned = assigned;
    EXPECT_EQ(assigned.size(), 7);
    EXPECT_EQ(assigned.get(77), 7);
}

// A record like the allocation records of the thread layer: default
// construction and move assignment only.
struct MoveOnlyRecord {
    int count = 0;
    std::string caller;
    MoveOnlyRecord() = default;
    // Declaring just a move assignment leaves the struct without copies or a move constructor, so
    // HoldsMoveOnlyRecords compiles only while the Map members it uses need neither.
    MoveOnlyRecord& operator=(MoveOnlyRecord&& other) {
        count = other.count;
        caller = std::move(other.caller);
        return *this;
    }
};

TEST(Map, HoldsMoveOnlyRecords) {
    int a = 0, b = 0;
    Map<void*, MoveOnlyRecord> chunks;
    EXPECT_FALSE(chunks.containsKey(&a));
    chunks[&a].count++;
    chunks[&a].caller = "main";
    chunks[&b];
    EXPECT_TRUE(chunks.containsKey(&a));
    EXPECT_EQ(chunks[&a].count, 1);
    EXPECT_EQ(chunks[&a].caller, "main");
    EXPECT_EQ(chunks[&b].count, 0);
    EXPECT_EQ(chunks.size(), 2);
}

}  // namespace
