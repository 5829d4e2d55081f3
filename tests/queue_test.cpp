#include "queue.h"

#include <string>

#include <gtest/gtest.h>

#include "error.h"
#include "support/collections_inspector.h"
#include "support/error_of.h"

namespace {

const std::string EMPTY_MESSAGE = "Queue::dequeue: Attempting to dequeue an empty queue";

using Inspect = CollectionsInspector;

TEST(Queue, EmptyQueueRefusesDequeue) {
    Queue<int> queue;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(errorOf([&] { queue.dequeue(); }), EMPTY_MESSAGE);
    EXPECT_TRUE(queue.isEmpty());
    queue.enqueue(1);
    EXPECT_EQ(queue.dequeue(), 1);
    EXPECT_EQ(errorOf([&] { queue.dequeue(); }), EMPTY_MESSAGE);
}

// The ring grows when it already holds capacity - 1 elements: 10 slots hold
// 9, the 10th element doubles it to 20, the 20th to 40.
TEST(Queue, GrowsOneElementBeforeFull) {
    struct Case { int queued; int capacity; };
    const Case cases[] = {{0, 10}, {9, 10}, {10, 20}, {19, 20}, {20, 40}, {39, 40}, {40, 80}};
    for (const auto& c : cases) {
        Queue<int> queue;
        for (int i = 0; i < c.queued; i++) queue.enqueue(i);
        EXPECT_EQ(Inspect::capacity(queue), c.capacity) << c.queued << " queued";
        for (int i = 0; i < c.queued; i++) EXPECT_EQ(queue.dequeue(), i) << c.queued << " queued";
        EXPECT_TRUE(queue.isEmpty()) << c.queued << " queued";
        EXPECT_EQ(Inspect::capacity(queue), c.capacity) << "capacity never shrinks";
    }
}

TEST(Queue, WrapsAroundAndGrowsInOrder) {
    Queue<std::string> queue;
    int next = 0;
    int oldest = 0;
    for (int i = 0; i < 9; i++) queue.enqueue(std::to_string(next++));
    for (int i = 0; i < 5; i++) EXPECT_EQ(queue.dequeue(), std::to_string(oldest++));
    for (int i = 0; i < 5; i++) queue.enqueue(std::to_string(next++));
    EXPECT_EQ(Inspect::head(queue), 5);
    EXPECT_EQ(Inspect::tail(queue), 4);  // wrapped past the last slot
    EXPECT_EQ(Inspect::capacity(queue), 10);

    queue.enqueue(std::to_string(next++));  // nine waiting with head 5: grows
    EXPECT_EQ(Inspect::capacity(queue), 20);
    EXPECT_EQ(Inspect::head(queue), 0);
    EXPECT_EQ(Inspect::tail(queue), 10);
    while (!queue.isEmpty()) EXPECT_EQ(queue.dequeue(), std::to_string(oldest++));
    EXPECT_EQ(oldest, next);
}

TEST(Queue, LongRunKeepsFifoOrder) {
    Queue<int> queue;
    int next = 0;
    int oldest = 0;
    for (int round = 1; round <= 60; round++) {
        for (int i = 0; i < round % 7 + 2; i++) queue.enqueue(next++);
        for (int i = 0; i < round % 5 + 1 && !queue.isEmpty(); i++) ASSERT_EQ(queue.dequeue(), oldest++) << round;
    }
    while (!queue.isEmpty()) ASSERT_EQ(queue.dequeue(), oldest++);
    EXPECT_EQ(oldest, next);
}

TEST(Queue, DequeuedElementIsACopy) {
    Queue<std::string> queue;
    queue.enqueue("first");
    queue.enqueue("second");
    std::string taken = queue.dequeue();
    taken += " changed";
    EXPECT_EQ(queue.dequeue(), "second");
    EXPECT_EQ(taken, "first changed");
}

TEST(Queue, CopiesAreDeep) {
    Queue<std::string> source;
    for (const char* word : {"a", "b", "c"}) source.enqueue(word);
    Queue<std::string> copied(source);
    Queue<std::string> assigned;
    assigned = source;
    source.dequeue();
    source.enqueue("d");
    for (Queue<std::string>* copy : {&copied, &assigned}) {
        for (const char* expected : {"a", "b", "c"}) EXPECT_EQ(copy->dequeue(), expected);
        EXPECT_TRUE(copy->isEmpty());
    }
    EXPECT_EQ(source.dequeue(), "b");
}

}  // namespace
