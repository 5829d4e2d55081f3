/*
 * Checks HashMap through its public calls and, by way of CollectionsInspector, through its bucket
 * count and the order of keys in a chain. collidingKeys finds keys that share a bucket at given
 * table sizes, so that tests can build a chain on purpose; this ties them to the string hash and
 * to the table's growth steps. Other tests cover negative hash codes, copies, and pointer values,
 * which the map holds without owning.
 */
#include "hashmap.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hashcode.h"
#include "support/collections_inspector.h"

namespace {

using Inspect = CollectionsInspector;
using Chain = std::vector<std::string>;

std::string keyNumber(int i) {
    return "key" + std::to_string(i);
}

// The first `wanted` keys of the form "key<i>" whose string hash agrees with
// that of "key0" modulo every one of the given bucket counts.
std::vector<std::string> collidingKeys(int wanted, std::vector<int> bucketCounts) {
    // "key0" matches itself, so it is the first key returned. The search has no upper bound, and
    // each further bucket count makes matches rarer.
    std::vector<std::string> keys;
    int target = hashCode(keyNumber(0));
    for (int i = 0; int(keys.size()) < wanted; i++) {
        bool shared = true;
        for (int n : bucketCounts) shared = shared && hashCode(keyNumber(i)) % n == target % n;
        if (shared) keys.push_back(keyNumber(i));
    }
    return keys;
}

TEST(HashMap, NewTableIsEmptyAndGetAddsNothing) {
    HashMap<std::string, std::string> options;
    HashMap<std::string, int*> table;
    EXPECT_EQ(Inspect::bucketCount(options), 101);
    // For a missing key, get returns the default of the value type, here an empty string or a null
    // pointer.
    EXPECT_EQ(options.get("CPPFONT"), "");
    EXPECT_EQ(table.get("0x1f00"), nullptr);
    EXPECT_EQ(options.size(), 0);
    EXPECT_FALSE(options.containsKey("CPPFONT"));
}

TEST(HashMap, PutOverwritesAndSubscriptAdds) {
    HashMap<std::string, std::string> map;
    map.put("k", "a");
    map.put("k", "b");
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.get("k"), "b");

    // Subscript inserts a default value for a missing key, so the size goes from 1 to 2. For a
    // present key it gives access to the stored value: reading leaves it alone and += changes it
    // in place.
    EXPECT_EQ(map["new"], "");
    EXPECT_EQ(map.size(), 2);
    EXPECT_TRUE(map.containsKey("new"));
    map["k"];
    EXPECT_EQ(map.get("k"), "b");
    map["k"] += "c";
    EXPECT_EQ(map.get("k"), "bc");
}

TEST(HashMap, KeysMatchByEveryByte) {
    HashMap<std::string, int> map;
    // The length 3 takes in the NUL and the letter after it; without it both texts would end at k
    // and be one key.
    const std::string keys[] = {"", "Key", "key", "KEY", "key ", std::string("k\0y", 3), std::string("k\0z", 3)};
    for (int i = 0; i < 7; i++) map.put(keys[i], i + 1);
    EXPECT_EQ(map.size(), 7);
    for (int i = 0; i < 7; i++) EXPECT_EQ(map.get(keys[i]), i + 1) << "key " << ::testing::PrintToString(keys[i]);
}

TEST(HashMap, NewKeysGoToTheFrontOfTheirChain) {
    std::vector<std::string> keys = collidingKeys(3, {101});
    HashMap<std::string, int> map;
    for (const auto& key : keys) map.put(key, 1);
    EXPECT_EQ(Inspect::chainOf(map, keys[0]), (Chain{keys[2], keys[1], keys[0]}));
}

TEST(HashMap, RemoveUnlinksAnyCellOfAChain) {
    std::vector<std::string> keys = collidingKeys(3, {101});
    // The chain runs keys[2], keys[1], keys[0], so the three passes remove its tail, its middle
    // and its head.
    for (int removed = 0; removed < 3; removed++) {
        SCOPED_TRACE("removing " + keys[removed]);
        HashMap<std::string, int> map;
        for (int i = 0; i < 3; i++) map.put(keys[i], i);
        map.put("other", 9);
        map.remove(keys[removed]);
        map.remove("absent");
        // Four keys went in and one came out; removing an absent key changes nothing.
        EXPECT_EQ(map.size(), 3);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(map.containsKey(keys[i]), i != removed) << keys[i];
            if (i != removed) {
                EXPECT_EQ(map.get(keys[i]), i) << keys[i];
            }
        }
        EXPECT_EQ(map.get("other"), 9);
        EXPECT_EQ(Inspect::bucketCount(map), 101);
    }
}

// The table grows when a new key finds more entries than 70 percent of the
// buckets: the 72nd key grows 101 to 203, the 144th to 407, the 286th to 815.
TEST(HashMap, GrowsAtSeventyPercent) {
    struct Case { int keys; int buckets; };
    // Growth goes from n to 2n + 1 buckets. For 101 buckets the bound is 70.7: the 71st key finds
    // 70 entries and fits, the 72nd finds 71 and makes the table grow.
    const Case cases[] = {{71, 101}, {72, 203}, {143, 203}, {144, 407}, {285, 407}, {286, 815}};
    for (const auto& c : cases) {
        HashMap<std::string, int> map;
        for (int i = 0; i < c.keys; i++) map.put(keyNumber(i), i);
        map.put(keyNumber(0), -1);  // a present key never grows the table
        EXPECT_EQ(Inspect::bucketCount(map), c.buckets) << c.keys << " keys";
        EXPECT_EQ(map.size(), c.keys) << c.keys << " keys";
        for (int i = 1; i < c.keys; i++) ASSERT_EQ(map.get(keyNumber(i)), i) << c.keys << " keys, key " << i;
        EXPECT_EQ(map.get(keyNumber(0)), -1) << c.keys << " keys";
    }
}

TEST(HashMap, GrowthReversesKeysThatStayTogether) {
    // The pair must collide at both sizes, or growth would part the keys and leave no order to
    // compare.
    std::vector<std::string> keys = collidingKeys(2, {101, 203});
    HashMap<std::string, int> map;
    map.put(keys[0], 0);
    map.put(keys[1], 1);
    EXPECT_EQ(Inspect::chainOf(map, keys[0]), (Chain{keys[1], keys[0]}));
    // Seventy fillers bring the map to 72 keys, where it first grows. Moving a chain from front to
    // back, each cell going to the front of its new chain, turns the order round.
    for (int i = 0; map.size() < 72; i++) map.put("filler" + std::to_string(i), i);
    ASSERT_EQ(Inspect::bucketCount(map), 203);
    Chain pair;  // the two keys in their new chain, without the fillers around them
    for (const auto& key : Inspect::chainOf(map, keys[0])) {
        if (key == keys[0] || key == keys[1]) pair.push_back(key);
    }
    EXPECT_EQ(pair, (Chain{keys[0], keys[1]}));
}

// Keys whose hash codes are negative still find a bucket inside the table.
struct Signed {
    int code;
    bool operator==(const Signed& other) const { return code == other.code; }
};
// The code is returned unmasked and can be negative. The function shares a namespace with Signed
// so that HashMap finds it by argument-dependent lookup.
int hashCode(const Signed& key) {
    return key.code;
}

TEST(HashMap, NegativeHashCodesStayInRange) {
    HashMap<char, int> bytes;
    for (int b = 0; b < 256; b++) bytes.put(char(b), b);
    for (int b = 0; b < 256; b++) EXPECT_EQ(bytes.get(char(b)), b) << "byte " << b;

    HashMap<Signed, int> custom;
    // In C++ -1 % 101 is -1, which is no bucket index. The smallest int is the hardest case, since
    // negating it overflows.
    const int codes[] = {-1, -101, -2147483647 - 1, -7, 0, 2147483647};
    for (int code : codes) custom.put(Signed{code}, code / 2);
    for (int code : codes) EXPECT_EQ(custom.get(Signed{code}), code / 2) << "hash code " << code;
    custom.remove(Signed{-1});
    EXPECT_FALSE(custom.containsKey(Signed{-1}));
    EXPECT_EQ(custom.size(), 5);
}

TEST(HashMap, CopiesAreDeep) {
    HashMap<std::string, std::string> source;
    for (int i = 0; i < 100; i++) source.put(keyNumber(i), "v" + std::to_string(i));
    HashMap<std::string, std::string> copied(source);
    HashMap<std::string, std::string> assigned;
    assigned.put("stale", "x");
    assigned = source;
    source.put(keyNumber(1), "changed");
    source.remove(keyNumber(2));
    // The source has since changed key 1 and lost key 2; a copy that shared cells with it would
    // show that. The 100 keys passed the first growth, hence 203 buckets.
    for (auto [how, copy] : {std::pair{"copied", &copied}, std::pair{"assigned", &assigned}}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(copy->size(), 100);
        EXPECT_EQ(Inspect::bucketCount(*copy), 203);
        EXPECT_EQ(copy->get(keyNumber(1)), "v1");
        EXPECT_EQ(copy->get(keyNumber(2)), "v2");
        EXPECT_FALSE(copy->containsKey("stale"));
        for (int i = 3; i < 100; i++) {
            EXPECT_EQ(Inspect::chainOf(*copy, keyNumber(i)), Inspect::chainOf(copied, keyNumber(i)));
        }
    }
    // Assigning a map to itself must not clear the entries it is about to copy.
    assigned = assigned;
    EXPECT_EQ(assigned.get(keyNumber(5)), "v5");
}

TEST(HashMap, PointerValuesAreNotOwned) {
    int window = 42;
    {
        HashMap<std::string, int*> table;
        // The value points to a local variable. A map that deleted its values, on remove or at the
        // end of the block, would free memory that never came from new.
        table.put("0x7ffc", &window);
        EXPECT_EQ(table.get("0x7ffc"), &window);
        table.remove("0x7ffc");
        table.put("0x7ffd", &window);
    }
    EXPECT_EQ(window, 42);
}

}  // namespace
