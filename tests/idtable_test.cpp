/*
 * idtable_test.cpp: the table that turns the ids of event lines back into
 * the program's windows, timers and event sources.
 */
#include "private/link/idtable.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    int payload = 0;
};

TEST(IdTable, EnteredObjectsAreFoundByTheIdTextOfTheirAddress) {
    Item first, second;
    IdTable<Item> table;
    table.enter(&first);
    table.enter(&second);
    table.enter(&first);        // entering again keeps one entry
    EXPECT_EQ(&first, table.lookup(idText(&first)));
    EXPECT_EQ(&second, table.lookup(idText(&second)));
    const char* unknown[] = {"0x0", "", "first", "0X1"};
    for (const char* id : unknown) {
        EXPECT_EQ(nullptr, table.lookup(id)) << "'" << id << "'";
    }
    EXPECT_FALSE(table.isLive(nullptr));
}

TEST(IdTable, ARetiredObjectIsNoLongerNamedAndTheOthersStay) {
    Item first, second, neverEntered;
    IdTable<Item> table;
    table.enter(&first);
    table.enter(&second);
    table.retire(&first);
    EXPECT_FALSE(table.isLive(&first));
    EXPECT_EQ(nullptr, table.lookup(idText(&first)));
    EXPECT_TRUE(table.isLive(&second));
    table.retire(&first);           // twice, and one never entered: nothing happens
    table.retire(&neverEntered);
    EXPECT_TRUE(table.isLive(&second));
    EXPECT_FALSE(table.isLive(&neverEntered));
    table.enter(&first);            // a new object at the address takes the id again
    EXPECT_EQ(&first, table.lookup(idText(&first)));
}

} // namespace
