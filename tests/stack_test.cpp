/*
 * Checks that Stack gives values back last in, first out, raises named errors when popped or
 * peeked while empty, copies deeply, and leaves the targets of stored pointers alone.
 */
#include "stack.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "error.h"
#include "support/error_of.h"

namespace {

TEST(Stack, PopsInReverseOrderThenRefuses) {
    Stack<int> stack;
    EXPECT_TRUE(stack.isEmpty());
    for (int value : {1, 2, 3}) stack.push(value);
    EXPECT_EQ(stack.size(), 3);
    for (int expected : {3, 2, 1}) EXPECT_EQ(stack.pop(), expected);
    EXPECT_TRUE(stack.isEmpty());

    struct Case { const char* operation; std::string message; };
    const Case cases[] = {
        {"pop", "Stack::pop: Attempting to pop an empty stack"},
        {"peek", "Stack::peek: Attempting to peek at an empty stack"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] {
            if (std::string(c.operation) == "pop") stack.pop(); else stack.peek();
        }), c.message) << c.operation;
        // A refused operation must leave the size at 0; the push and pop after the loop show that
        // the stack still works.
        EXPECT_EQ(stack.size(), 0) << c.operation;
    }
    stack.push(4);
    EXPECT_EQ(stack.pop(), 4);
}

TEST(Stack, PeekLeavesTheTop) {
    Stack<std::string> stack;
    stack.push("bottom");
    stack.push("top");
    EXPECT_EQ(stack.peek(), "top");
    EXPECT_EQ(stack.peek(), "top");
    EXPECT_EQ(stack.size(), 2);
}

TEST(Stack, CopiesAreDeep) {
    Stack<std::string> source;
    for (const char* word : {"a", "b", "c"}) source.push(word);
    Stack<std::string> copied(source);
    Stack<std::string> assigned;
    assigned.push("old");
    assigned = source;
    source.pop();
    source.pop();
    // Source now holds "a" and "x", while both copies must still hold three words.
    source.push("x");
    for (auto [how, copy] : {std::pair{"copied", &copied}, std::pair{"assigned", &assigned}}) {
        SCOPED_TRACE(how);
        // Stops here on a wrong size, since popping too short a copy would raise an error outside
        // errorOf.
        ASSERT_EQ(copy->size(), 3);
        for (const char* expected : {"c", "b", "a"}) EXPECT_EQ(copy->pop(), expected);
    }
    EXPECT_EQ(source.pop(), "x");
}

TEST(Stack, PointersAreHeldNotOwned) {
    int target = 5;
    {
        // The inner scope destroys the stack before target is read again.
        Stack<int*> stack;
        stack.push(&target);
        EXPECT_EQ(stack.peek(), &target);
    }
    EXPECT_EQ(target, 5);  // and, under the sanitizers, no free of a stack address
}

}  // namespace
