/*
 * gtimer_test.cpp: the timer handle's shared count, without a back end.
 * (Timer lines on the wire are in gevents_test.cpp.)
 */
#include <gtest/gtest.h>

#include "error.h"
#include "gtimer.h"
#include "support/error_of.h"
#include "support/no_start_up.h"

namespace {

TEST(GTimerHandles, CopiesAndAssignmentsCountTheSharedRecord) {
    GTimerData* first = new GTimerData{1};      // as GTimer(double) makes it
    GTimerData* second = new GTimerData{1};
    GTimer a(first);     // 2: the handle, and the creator's own count below
    {
        GTimer b(a);
        GTimer c(second);
        EXPECT_EQ(3, first->refCount);
        EXPECT_EQ(2, second->refCount);
        c = b;                                  // second loses one, first gains one
        EXPECT_EQ(4, first->refCount);
        EXPECT_EQ(1, second->refCount);
        c = c;                                  // self-assignment changes nothing
        EXPECT_EQ(4, first->refCount);
        EXPECT_TRUE(b == c);
        EXPECT_TRUE(a != GTimer(second));
    }
    EXPECT_EQ(2, first->refCount);
    EXPECT_EQ(1, second->refCount);
    GTimer none(static_cast<GTimerData*>(nullptr));      // names no timer, counts nothing
    GTimer alsoNone = none;
    EXPECT_TRUE(none == alsoNone);
    first->refCount--;      // the creator's count: a's destructor frees the record
    delete second;
}

TEST(GTimerHandles, ATimerThatCannotBeCreatedFreesItsRecord) {
    // No back end runs in this process: creation fails and the record made
    // for it must not leak (the sanitizer build checks).
    EXPECT_EQ(OWN_MAIN_MESSAGE, errorOf([] { GTimer timer(1000); }, "(created without a back end)"));
}

} // namespace
