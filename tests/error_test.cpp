/*
 * Checks that error() throws an ErrorException carrying the plain message and a prefixed what()
 * text, and that both survive copying and repeated calls.
 */
#include "error.h"

#include <gtest/gtest.h>

namespace {

ErrorException caught(const std::string& msg) {
    try {
        error(msg);
    } catch (const ErrorException& ex) {
        return ex;
    }
    ADD_FAILURE() << "error(\"" << msg << "\") did not throw";
    // Reached only when nothing was thrown; the placeholder lets the calling test go on to its own
    // checks.
    return ErrorException("not thrown");
}

TEST(Error, CarriesMessageAndPrefixedWhat) {
    struct Case { std::string msg; std::string what; };
    const Case cases[] = {
        {"", "Error: "},
        {"Unterminated string", "Error: Unterminated string"},
        {std::string("nul\0byte", 8), std::string("Error: nul\0byte", 15)},
    };
    for (const auto& c : cases) {
        ErrorException ex = caught(c.msg);
        EXPECT_EQ(ex.getMessage(), c.msg) << c.msg;
        // what() is a C string, so both sides are cut at the first NUL: the last row compares
        // "Error: nul", while getMessage() must keep all 8 bytes.
        EXPECT_EQ(std::string(ex.what()), std::string(c.what.c_str())) << c.msg;
    }
}

TEST(Error, CopyRethrownKeepsTexts) {
    ErrorException original = caught("stringToChar: bad");
    try {
        throw ErrorException(original);
    } catch (const std::exception& ex) {
        EXPECT_STREQ(ex.what(), "Error: stringToChar: bad");
        auto* typed = dynamic_cast<const ErrorException*>(&ex);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getMessage(), "stringToChar: bad");
    }
}

TEST(Error, WhatStaysValidAcrossCalls) {
    ErrorException ex = caught("stable");
    // The pointer is kept across later calls, so what() must not return text that a further call
    // replaces.
    const char* first = ex.what();
    (void) ex.getMessage();
    (void) ex.what();
    EXPECT_STREQ(first, "Error: stable");
}

}  // namespace
