/*
 * error_of.h: the message a library call fails with, for tests that compare
 * it with the exact text expected.
 *
 *     EXPECT_EQ(errorOf([&] { stack.pop(); }),
 *               "Stack::pop: Attempting to pop an empty stack");
 */
#ifndef _error_of_h
#define _error_of_h

#include <string>

#include "error.h"

// The message of the ErrorException that action throws, or whenNone when
// it throws none (give a text no call fails with where an empty message
// must be told apart). Other exceptions pass through, so the test that
// meets one fails.
template <typename Action>
std::string errorOf(Action action, const std::string& whenNone = "") {
    try {
        action();
    } catch (const ErrorException& ex) {
        return ex.getMessage();
    }
    return whenNone;
}

#endif // _error_of_h
