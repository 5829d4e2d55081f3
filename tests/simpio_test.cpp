/*
 * simpio_test.cpp: line, integer and real input, on string streams standing
 * in for the console.
 */
#include <iostream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "error.h"
#include "simpio.h"
#include "support/error_of.h"

namespace {

// Puts cin and cout on string streams while it lives.
class TypedAnswers {
public:
    // The body runs once both string streams exist; it keeps the old buffers for the destructor to
    // put back.
    explicit TypedAnswers(const std::string& typed) : in(typed) {
        oldIn = std::cin.rdbuf(in.rdbuf());
        oldOut = std::cout.rdbuf(out.rdbuf());
    }

    // Runs before the members are destroyed, so cin and cout are not left on dead buffers.
    ~TypedAnswers() {
        std::cin.rdbuf(oldIn);      // also clears the stream's state
        std::cout.rdbuf(oldOut);
    }

    std::string shown() const {
        return out.str();
    }

private:
    std::istringstream in;
    std::ostringstream out;
    std::streambuf* oldIn;
    std::streambuf* oldOut;
};

TEST(SimpleInput, GetIntegerAsksUntilTheLineIsOneInteger) {
    struct Case {
        const char* typed;
        const char* prompt;
        int value;
        std::string shown;
    };
    const std::string retry = "Illegal integer format. Try again.\n";
    // A rejected line costs one retry message and a new prompt. An empty prompt shows nothing at
    // first but becomes "Enter an integer: " on a retry, so "x" then 7 shows the message and that
    // text once.
    const Case cases[] = {
        {"42\n", "Count: ", 42, "Count: "},
        {"abc\n 42 \n", "Count: ", 42, "Count: " + retry + "Count: "},
        {"x\n7\n", "", 7, retry + "Enter an integer: "},
        {"3.5\n12 13\n99999999999\n+5\n", "", 5, retry + "Enter an integer: " + retry + "Enter an integer: " + retry
                                              + "Enter an integer: "},
        {"-8", "n? ", -8, "n? "},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so unread input and shown text do not carry over.
        TypedAnswers answers(c.typed);
        int value = getInteger(c.prompt);
        EXPECT_EQ(c.value, value) << c.typed;
        EXPECT_EQ(c.shown, answers.shown()) << c.typed;
    }
}

TEST(SimpleInput, GetRealAsksUntilTheLineIsOneNumber) {
    TypedAnswers answers("1,5\n2.5e3\n");
    EXPECT_EQ(2500.0, getReal(""));
    EXPECT_EQ("Illegal numeric format. Try again.\nEnter a number: ", answers.shown());
}

TEST(SimpleInput, EndOfInputStopsTheAskingWithAnError) {
    {
        // The bad line uses up the input, so the second attempt meets the end and must raise
        // instead of asking for ever.
        TypedAnswers answers("abc\n");
        EXPECT_EQ("getInteger: End of input while waiting for an answer",
                  errorOf([] { getInteger("n? "); }, "(no error at end of input)"));
    }
    TypedAnswers none("");
    EXPECT_THROW(getReal("x? "), ErrorException);
}

TEST(SimpleInput, GetLineReturnsTheLineWithoutItsNewline) {
    TypedAnswers answers("\nJo Doe  \n");
    EXPECT_EQ("", getLine("Name? "));
    EXPECT_EQ("Jo Doe  ", getLine("Name? "));
    // The result equals that of the blank first line, so the returned text alone does not tell a
    // blank line from the end.
    EXPECT_EQ("", getLine("Name? "));      // end of input
    EXPECT_EQ("Name? Name? Name? ", answers.shown());
}

} // namespace
