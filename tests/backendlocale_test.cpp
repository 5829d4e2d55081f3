/*
 * backendlocale_test.cpp: the locale settings the back end is started with.
 * Whatever the program's settings, the back end gets a UTF-8 character type
 * and keeps every other category the program has. C.UTF-8 is on every
 * glibc system; "xx_XX.UTF-8" is on none.
 */
#include "private/link/backendlocale.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> expected;
};

TEST(BackendLocale, TheBackEndAlwaysGetsAUtf8CharacterTypeAndKeepsTheRest) {
    const std::vector<Case> cases = {
        {"already UTF-8", {"PATH=/bin", "LANG=C.UTF-8"}, {"PATH=/bin", "LANG=C.UTF-8"}},
        {"already UTF-8 by its character type alone", {"LANG=C", "LC_CTYPE=C.UTF-8"}, {"LANG=C", "LC_CTYPE=C.UTF-8"}},
        {"no setting at all", {"PATH=/bin"}, {"PATH=/bin", "LC_CTYPE=C.UTF-8"}},
        {"LANG=C", {"LANG=C", "HOME=/root"}, {"LANG=C", "HOME=/root", "LC_CTYPE=C.UTF-8"}},
        {"an ASCII character type under a UTF-8 LANG", {"LANG=C.UTF-8", "LC_CTYPE=POSIX"},
         {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"empty settings count as none", {"LANG=", "LC_ALL="}, {"LANG=", "LC_CTYPE=C.UTF-8"}},
        // LC_ALL overrode every other setting: its locale moves to LANG.
        {"LC_ALL=C over UTF-8 settings", {"LC_MESSAGES=C.UTF-8", "LC_ALL=C", "LANG=C.UTF-8", "LC_TERMINAL=x"},
         {"LC_TERMINAL=x", "LANG=C", "LC_CTYPE=C.UTF-8"}},
        // A locale the system lacks makes the JVM drop every setting: only that one goes.
        {"a LANG the system lacks", {"LANG=xx_XX.UTF-8"}, {"LC_CTYPE=C.UTF-8"}},
        {"one category the system lacks", {"LANG=C.UTF-8", "LC_MESSAGES=xx_XX.UTF-8", "LC_TIME=C"},
         {"LANG=C.UTF-8", "LC_TIME=C", "LC_CTYPE=C.UTF-8"}},
        {"an LC_ALL the system lacks", {"LC_ALL=xx_XX.UTF-8", "LANG=C"}, {"LC_CTYPE=C.UTF-8"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withUtf8CharacterType(c.environment), c.expected) << c.name;
    }
}

}  // namespace
