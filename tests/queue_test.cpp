#include "queue.h"

#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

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
        EXPECT_EQ(Inspect::capacity(queue), c.capacity) << c.queued << " queued: capacity never shrinks";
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

// Growing while the waiting elements wrap past the last slot: they are
// copied to slots 0 .. 8 oldest first, and every other slot of the new ring
// holds the default value.
TEST(Queue, GrowthUnwrapsTheRingAndFillsTheRestWithDefaults) {
    Queue<std::string> queue;
    for (int i = 0; i < 9; i++) queue.enqueue("old");
    for (int i = 0; i < 7; i++) queue.dequeue();
    for (const char* word : {"a", "b", "c", "d", "e", "f", "g"}) queue.enqueue(word);
    ASSERT_EQ(Inspect::head(queue), 7);
    ASSERT_EQ(Inspect::tail(queue), 6);
    queue.enqueue("h");  // nine waiting: the ring doubles
    std::vector<std::string> expected = {"old", "old", "a", "b", "c", "d", "e", "f", "g", "h"};
    expected.resize(20);
    EXPECT_EQ(Inspect::ring(queue), expected);
    EXPECT_EQ(Inspect::head(queue), 0);
    EXPECT_EQ(Inspect::tail(queue), 10);
}

// A ring of plain values grows where it lies when its waiting elements
// start at slot 0, and is copied when they wrap; either way they come first,
// oldest first, and every other slot of the doubled ring holds 0.
TEST(Queue, PlainRingGrowsWithDefaultsAfterTheWaitingElements) {
    struct Case { const char* shape; int takenFirst; };
    const Case cases[] = {
        {"never wrapped", 0},
        {"head back at slot 0 after a lap", 10},
        {"wrapped, head at slot 4", 4},
    };
    for (const auto& c : cases) {
        Queue<int> queue;
        int next = 100;
        for (int i = 0; i < c.takenFirst; i++) {
            queue.enqueue(next++);
            queue.dequeue();
        }
        std::vector<int> waiting;
        for (int i = 0; i < 9; i++) {
            waiting.push_back(next);
            queue.enqueue(next++);
        }
        ASSERT_EQ(Inspect::head(queue), c.takenFirst % 10) << c.shape;
        waiting.push_back(next);
        queue.enqueue(next++);  // nine waiting: the ring doubles
        std::vector<int> expected = waiting;
        expected.resize(20);
        EXPECT_EQ(Inspect::ring(queue), expected) << c.shape;
        EXPECT_EQ(Inspect::head(queue), 0) << c.shape;
        EXPECT_EQ(Inspect::tail(queue), 10) << c.shape;
        for (int value : waiting) EXPECT_EQ(queue.dequeue(), value) << c.shape;
        EXPECT_TRUE(queue.isEmpty()) << c.shape;
    }
}

// Random runs of enqueues and dequeues against std::queue, through many
// growth points and with the ring's head at every kind of place; the
// capacity doubles exactly when capacity - 1 elements wait.
template <typename T>
void agreeWithStdQueue(T (*valueOf)(int)) {
    std::mt19937 random(3);
    for (int run = 0; run < 40; run++) {
        Queue<T> queue;
        std::queue<T> model;
        int capacity = 10;
        int next = 0;
        for (int step = 0; step < 3000; step++) {
            // Phases that mostly fill and phases that mostly drain.
            bool filling = (step / 200 + run) % 3 != 2;
            if (random() % 4 != 0 ? filling : !filling) {
                if (int(model.size()) >= capacity - 1) capacity *= 2;
                queue.enqueue(valueOf(next));
                model.push(valueOf(next++));
            } else if (!model.empty()) {
                ASSERT_EQ(queue.dequeue(), model.front()) << "run " << run << ", step " << step;
                model.pop();
            } else {
                ASSERT_EQ(errorOf([&] { queue.dequeue(); }), EMPTY_MESSAGE);
            }
            ASSERT_EQ(queue.isEmpty(), model.empty());
            ASSERT_EQ(Inspect::capacity(queue), capacity) << "run " << run << ", step " << step;
            ASSERT_EQ(Inspect::tail(queue), (Inspect::head(queue) + int(model.size())) % capacity);
        }
        while (!model.empty()) {
            ASSERT_EQ(queue.dequeue(), model.front());
            model.pop();
        }
        EXPECT_TRUE(queue.isEmpty());
    }
}

TEST(Queue, RandomRunsAgreeWithStdQueue) {
    agreeWithStdQueue<int>([](int i) { return i; });
    agreeWithStdQueue<std::string>([](int i) { return "element " + std::to_string(i); });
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
    for (auto [how, copy] : {std::pair{"copied", &copied}, std::pair{"assigned", &assigned}}) {
        SCOPED_TRACE(how);
        for (const char* expected : {"a", "b", "c"}) EXPECT_EQ(copy->dequeue(), expected);
        EXPECT_TRUE(copy->isEmpty());
    }
    EXPECT_EQ(source.dequeue(), "b");
}

}  // namespace
