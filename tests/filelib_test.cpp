#include "filelib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ---- Path names ----

TEST(FilelibPathNames, RootAndExtensionSplitAtLastDotOfLastComponent) {
    struct Case { std::string name; std::string root; std::string ext; };
    const Case cases[] = {
        {"", "", ""},
        {"foo", "foo", ""},
        {"foo.txt", "foo", ".txt"},
        {".bashrc", "", ".bashrc"},
        {"foo.", "foo", "."},
        {"a.b.c", "a.b", ".c"},
        {"dir.d/foo", "dir.d/foo", ""},
        {"dir/.hidden", "dir/", ".hidden"},
        {"dir.d\\foo", "dir.d\\foo", ""},          // a backslash cuts like a slash
        {"c:\\work\\x.cpp", "c:\\work\\x", ".cpp"},
        {"/a.b/c.d/e.f", "/a.b/c.d/e", ".f"},
        {"dir.d/", "dir.d/", ""},                  // trailing separator: no extension
        {"./x", "./x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getRoot(c.name), c.root) << "getRoot(\"" << c.name << "\")";
        EXPECT_EQ(getExtension(c.name), c.ext) << "getExtension(\"" << c.name << "\")";
        EXPECT_EQ(getRoot(c.name) + getExtension(c.name), c.name) << c.name;
    }
}

TEST(FilelibPathNames, HeadAndTailSplitAtLastSeparator) {
    struct Case { std::string name; std::string head; std::string tail; };
    const Case cases[] = {
        {"", "", ""},
        {"x", "", "x"},
        {"/usr", "/", "usr"},
        {"\\x", "/", "x"},                         // a leading backslash still gives "/"
        {"/", "/", ""},
        {"a//b", "a/", "b"},
        {"dir/", "dir", ""},
        {"a/b\\c", "a/b", "c"},
        {"/usr/local/lib.a", "/usr/local", "lib.a"},
        {"a\\b/", "a\\b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getHead(c.name), c.head) << "getHead(\"" << c.name << "\")";
        EXPECT_EQ(getTail(c.name), c.tail) << "getTail(\"" << c.name << "\")";
    }
}

TEST(FilelibPathNames, ProgramNameIsRootOfTail) {
    struct Case { std::string path; std::string program; };
    const Case cases[] = {
        {"./checkerboard", "checkerboard"},
        {"/opt/bin/demo.app/Contents/MacOS/demo", "demo"},
        {"build\\tool.exe", "tool"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getRoot(getTail(c.path)), c.program) << c.path;
    }
}

TEST(FilelibPathNames, DefaultExtensionAddsOrForces) {
    struct Case { std::string name; std::string ext; std::string result; };
    const Case cases[] = {
        {"foo", ".txt", "foo.txt"},
        {"foo.cpp", ".txt", "foo.cpp"},
        {"foo.cpp", "*.txt", "foo.txt"},
        {"dir.d/foo", ".h", "dir.d/foo.h"},
        {"dir.d\\foo", ".h", "dir.d\\foo.h"},
        {"foo", "txt", "footxt"},                  // no dot is inserted
        {"foo.cpp", "*", "foo"},
        {"foo.", ".txt", "foo."},
        {".bashrc", ".txt", ".bashrc"},
        {"foo", "", "foo"},
        {"foo.cpp", "", "foo.cpp"},
        {"", ".txt", ".txt"},
        {"a.b/", "*.x", "a.b/.x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(defaultExtension(c.name, c.ext), c.result)
            << "defaultExtension(\"" << c.name << "\", \"" << c.ext << "\")";
    }
}

}  // namespace
