/*
 * Checks that strings written quoted or bare read back unchanged from one stream.
 */
#include "private/genericio.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(GenericIo, StringsTravelAsQuotedLiterals) {
    std::ostringstream out;
    writeGenericValue(out, "a \"b\"\n", true);
    writeGenericValue(out, "plain", false);
    // Inner quotes come out as octal \042, the newline as \n.
    EXPECT_EQ(out.str(), "\"a \\042b\\042\\n\"plain");

    // The colon ends the bare word and must stay unread.
    std::istringstream in(out.str() + ":");
    std::string first, second;
    readGenericValue(in, first);
    readGenericValue(in, second);
    EXPECT_EQ(first, "a \"b\"\n");
    EXPECT_EQ(second, "plain");
    EXPECT_EQ(in.get(), ':');
}

}  // namespace
