/*
 * Exercises the file functions against real files and folders, and the pattern matcher against
 * tables and a slow reference matcher. Tests that touch the file system use a fixture that moves
 * the process into a temporary folder with its own HOME, so relative names and "~" lead to known
 * places. Failures are compared as text: a helper turns a raised ErrorException into its message,
 * and success into a fixed marker, so one table can hold both. The current folder, HOME and the
 * standard streams belong to the whole process, so whatever changes them has to restore them
 * before the next test.
 */
#include "filelib.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "error.h"
#include "support/error_of.h"
#include "support/temp_folder.h"
#include "vector.h"

namespace {

namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// Stands in the message column of the tables for rows that must succeed, so success and failure go
// through the same comparison.
const char* const NO_ERROR = "(no error raised)";

// The message of the ErrorException that action raises, or NO_ERROR.
std::string messageOf(const std::function<void()>& action) {
    return errorOf(action, NO_ERROR);
}

// Copies into a standard vector so that the result can be compared with an expected list in one
// EXPECT_EQ.
Strings toStrings(const Vector<std::string>& list) {
    Strings result;
    for (const std::string& item : list) result.push_back(item);
    return result;
}

Vector<std::string> vectorOf(const Strings& items) {
    Vector<std::string> result;
    for (const std::string& item : items) result.add(item);
    return result;
}

// Expected messages are built from the system's own text for the error number, so the tests do not
// depend on how a platform words it.
std::string systemText(int errnum) {
    return std::strerror(errnum);
}

// A name that holds a NUL byte in the middle: the system would see only
// the part before it.
std::string withNul(const std::string& before, const std::string& after) {
    return before + std::string(1, '\0') + after;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed write
// therefore ends only this helper: the test is marked as failed but carries on.
void writeFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes as given, which the tests on carriage returns and NUL bytes rely
    // on.
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << name;
}

// A file that cannot be opened gives the empty string, the same as an empty file, so a test that
// needs to tell them apart must check existence as well.
std::string fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs each test in a fresh temporary folder, made current, with HOME set
// to a folder of its own inside it; everything is put back afterwards.
class FilelibFolder : public ::testing::Test {
protected:
    // The old folder and the old HOME are recorded before either is changed, since TearDown has
    // nothing else to restore them from.
    void SetUp() override {
        oldCwd = fs::current_path().string();
        const char* home = std::getenv("HOME");
        hadHome = home != nullptr;
        // The text is copied at once because the pointer from getenv may no longer hold after the
        // setenv below.
        if (hadHome) oldHome = home;
        fs::current_path(root);
        homeDir = root + "/home";
        fs::create_directory(homeDir);
        setenv("HOME", homeDir.c_str(), 1);
    }

    // Runs before the fixture's members are destroyed, so the process has already left the
    // temporary folder when the object that stands for it goes.
    void TearDown() override {
        fs::current_path(oldCwd);
        if (hadHome) {
            setenv("HOME", oldHome.c_str(), 1);
        } else {
            // A HOME that was not set is removed again rather than set to "", since the two are
            // different states for code that reads it.
            unsetenv("HOME");
        }
    }

    // Must stay declared before root: members are initialized in order of declaration, and root
    // reads this object's path.
    TempFolder folder{"filelib_test"};
    std::string root = folder.path;
    std::string homeDir;
    std::string oldCwd;
    std::string oldHome;
    // Keeps a HOME that was unset apart from one that was set to the empty string; oldHome is
    // empty in both cases.
    bool hadHome = false;
};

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
        // The two parts must join to the exact name, so no character is lost or doubled: "a.b.c"
        // splits into "a.b" and ".c". It holds for backslash names too, because the root keeps its
        // separators as they were.
        EXPECT_EQ(getRoot(c.name) + getExtension(c.name), c.name) << c.name;
    }
}

// Unlike root and extension, head and tail drop the separator between them, so the name cannot
// always be rebuilt: "/x" and "\x" both give head "/" and tail "x". Only the last separator is
// cut, hence "a//b" has the head "a/".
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
        // Taking the tail first removes dots in folder names from play:
        // "/opt/bin/demo.app/Contents/MacOS/demo" becomes "demo", and "build\tool.exe" becomes
        // "tool.exe" and then "tool".
        EXPECT_EQ(getRoot(getTail(c.path)), c.program) << c.path;
    }
}

// Without a star the extension is added only if the name has none, and a lone final dot already
// counts as one, so "foo." stays. A leading "*" replaces what is there: "foo.cpp" with "*.txt" is
// cut to "foo" and gets ".txt", and "*" alone just removes the old extension.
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

// ---- Patterns ----

TEST(FilelibPatterns, MatchesWholeNameAgainstWholePattern) {
    struct Case { std::string name; std::string pattern; bool match; };
    // In "[a-]x]" the range runs from "a" down to "]", which is empty, so only "x" is left in the
    // set. An empty set "[]" matches no character and its inverse "[^]" matches any one character.
    // Ranges compare signed bytes: 0xE9 is -23, inside the range from 0x80 (-128) to "a" (97).
    const Case cases[] = {
        {"foo.cpp", "*.cpp", true},
        {"Foo.CPP", "*.cpp", false},               // case-sensitive
        {"dir/x.h", "*.h", true},                  // "*" crosses slashes
        {".h", "*.h", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"abc", "a?c", true},
        {"abbc", "a?c", false},
        {"b", "[a-c]", true},
        {"B", "[a-c]", false},
        {"a", "[z-a]", false},                     // reversed range is empty
        {"b", "[^a]", true},
        {"a", "[^a]", false},
        {"-", "[-a]", true},
        {"a", "[]", false},
        {"a", "[^]", true},
        {"x", "[a-]x]", true},                     // "]" ends the range, not the set
        {"]", "[a-]x]", false},
        {"a\\b", "a\\b", true},                 // backslash is ordinary
        {"abcabc", "*abc", true},
        {"abcab", "*a*b*c", false},
        {"aXbXc", "a*b*c", true},
        {"abcabd", "*a*d", true},                  // the second "a" is the one that works
        {"aaa", "*a*a*a*a", false},
        {"aaaa", "*a*a*a*a", true},
        {"ab]x", "*[ab]*]?", true},
        {"\xe9", "[a-z]", false},                  // 0xE9 is a negative byte, below "a"
        {"\xe9", "[\x80-a]", true},
        {"\xe9", "[a-\x80]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchFilenamePattern(c.name, c.pattern), c.match)
            << "(\"" << c.name << "\", \"" << c.pattern << "\")";
    }
}

// A set without its "]" is an error only if matching gets to it while the name still has a
// character to test. In "[a-]" the bracket is taken as the end of a range, so the set is still
// open when the pattern ends. With "aabb" and "*a*b[", the second star takes one "a", "b" matches,
// and "[" is reached with a "b" left.
TEST(FilelibPatterns, MissingBracketFailsOnlyWhenReachedWithCharacterLeft) {
    struct Case { std::string name; std::string pattern; std::string message; };
    const std::string missing = "matchFilenamePattern: missing ]";
    const Case cases[] = {
        {"a", "[a", missing},
        {"a", "[a-]", missing},
        {"a", "[^", missing},
        {"a", "[", missing},
        {"ab", "*[", missing},                     // first try of the "*" reaches it
        {"", "[a", NO_ERROR},                      // no character left
        {"ab", "x[", NO_ERROR},                    // mismatch before it
        {"ab", "ab[", NO_ERROR},                   // name used up
        {"abc", "a*c", NO_ERROR},
        {"aabb", "*a*b[", missing},                // reached once the second "*" has taken "a"
        {"aab", "*a*b[", NO_ERROR},                // every way there uses up the name
        {"ba", "*a*b*[", NO_ERROR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { matchFilenamePattern(c.name, c.pattern); }), c.message)
            << "(\"" << c.name << "\", \"" << c.pattern << "\")";
    }
}

// The matcher is checked against the plain recursive definition on every
// short name and pattern over an alphabet that exercises each element,
// results and failures alike.
bool referenceMatch(const std::string& str, size_t sx, const std::string& pattern, size_t px) {
    size_t slen = str.size(), plen = pattern.size();
    // The pattern's end decides: it is a match only if the name is used up at the same moment.
    if (px == plen) return sx == slen;
    if (pattern[px] == '*') {
        // i may equal slen, so that the star can also take everything that is left, or nothing at
        // the end of the name.
        for (size_t i = sx; i <= slen; i++) {
            // An exception from this call ends the whole search. It cannot hide a match, because a
            // match has to read the pattern to its end, and a pattern with an unclosed set has
            // none to offer.
            if (referenceMatch(str, i, pattern, px + 1)) return true;
        }
        return false;
    }
    // Tested before the set is looked at, which is why an unclosed "[" goes unnoticed once the
    // name is used up.
    if (sx == slen) return false;
    char c = str[sx];
    if (pattern[px] == '[') {
        // Steps past the "["; a pattern that ends right there is already an unclosed set.
        if (++px == plen) throw std::runtime_error("missing ]");
        bool inverted = false, found = false;
        if (pattern[px] == '^') {
            px++;
            inverted = true;
        }
        while (px < plen && pattern[px] != ']') {
            // A range needs a character after the "-" within the pattern, and that character may
            // be "]". In "[a-" there is none, so "a" and "-" count as two single members.
            if (px + 2 < plen && pattern[px + 1] == '-') {
                // The bytes are made signed explicitly, so the order is the same on platforms
                // where plain char is unsigned.
                signed char low = pattern[px], high = pattern[px + 2], sc = c;
                // The scan goes on after a hit, since the closing "]" must still be found: "a"
                // against "[a" is an error although "a" is in the set.
                found |= low <= sc && sc <= high;
                px += 3;
            } else {
                found |= pattern[px] == c;
                px++;
            }
        }
        if (px == plen) throw std::runtime_error("missing ]");
        // Equal flags mean no match: either not found in a plain set, or found in an inverted one.
        if (found == inverted) return false;
    } else if (pattern[px] != '?' && pattern[px] != c) {
        return false;
    }
    // px stands on the last character of the element, the "]" in the case of a set, so one step
    // moves past either kind.
    return referenceMatch(str, sx + 1, pattern, px + 1);
}

std::string referenceOutcome(const std::string& name, const std::string& pattern) {
    try {
        return referenceMatch(name, 0, pattern, 0) ? "true" : "false";
    } catch (const std::runtime_error&) {
        // Uses the library's exact message, so that failures can be compared with outcome() as
        // plain strings.
        return "matchFilenamePattern: missing ]";
    }
}

std::string outcome(const std::string& name, const std::string& pattern) {
    std::string answer;
    std::string message = errorOf([&] { answer = matchFilenamePattern(name, pattern) ? "true" : "false"; });
    // An empty message means that nothing was raised, and only then has answer been filled in.
    return message.empty() ? answer : message;
}

// Builds the words by length, using the list as its own queue: each word shorter than maxLength
// appends its one-letter extensions, which the same loop reaches later. With 4 letters and length
// 3 that makes 1 + 4 + 16 + 64 = 85 words.
Strings allWords(const std::string& alphabet, size_t maxLength) {
    Strings words = {""};
    // An index is used because push_back may move the elements, which would invalidate an iterator
    // or a reference into the list.
    for (size_t start = 0; start < words.size(); start++) {
        if (words[start].size() == maxLength) continue;
        for (char ch : alphabet) words.push_back(words[start] + ch);
    }
    return words;
}

TEST(FilelibPatterns, AgreesWithRecursiveDefinitionOnAllShortInputs) {
    Strings names = allWords("ab-]", 3);
    // Seven letters up to length 5 give 19608 patterns; with 85 names that is about 1.67 million
    // comparisons, so adding a letter or a length step makes the test much slower.
    Strings patterns = allWords("a*?[]^-", 5);
    int mismatches = 0;
    for (const auto& pattern : patterns) {
        for (const auto& name : names) {
            std::string expected = referenceOutcome(name, pattern);
            std::string actual = outcome(name, pattern);
            // The counter rises only on a mismatch, and the first ten are printed; the check after
            // the loops reports the total.
            if (expected != actual && ++mismatches <= 10) {
                ADD_FAILURE() << "(\"" << name << "\", \"" << pattern << "\"): expected "
                              << expected << ", got " << actual;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Longer names against patterns with several stars, where a match or the
// "missing ]" failure may only come after the later stars have tried many
// runs: random cases against the recursive definition.
TEST(FilelibPatterns, AgreesWithRecursiveDefinitionOnRandomLongerInputs) {
    // The doubled "a" makes half of the letters "a" on average, so that partial matches are common
    // and the stars have to try again.
    const std::string nameLetters = "aab]";
    // "[b-" leaves a set open on purpose. What follows decides its fate: "a" and then "]" close it
    // as the range "[b-a]", while "]" directly after it becomes the end of the range and leaves
    // the set unclosed.
    const Strings pieces = {"*", "*", "*", "?", "a", "b", "ab", "[ab]", "[^a]", "[b-", "]"};
    // The seed is fixed and the numbers are reduced with "%" rather than a library distribution,
    // so the same cases come up on each run and a failure can be repeated.
    std::mt19937 random(17);
    int mismatches = 0;
    for (int round = 0; round < 20000; round++) {
        std::string name;
        // Gives 0 to 12 letters; the pattern below gets 0 to 7 pieces, small enough for the
        // exponential reference matcher.
        for (int n = int(random() % 13); n > 0; n--) name += nameLetters[random() % nameLetters.size()];
        std::string pattern;
        for (int n = int(random() % 8); n > 0; n--) pattern += pieces[random() % pieces.size()];
        std::string expected = referenceOutcome(name, pattern);
        std::string actual = outcome(name, pattern);
        if (expected != actual && ++mismatches <= 10) {
            ADD_FAILURE() << "(\"" << name << "\", \"" << pattern << "\"): expected " << expected << ", got " << actual;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FilelibPatterns, LongNamesNeedNoDeepRecursion) {
    // A name this long would exhaust the stack if each character cost a frame.
    const std::string longName = std::string(2000000, 'a') + "b";
    struct Case { std::string pattern; bool match; };
    const Case cases[] = {
        {"*b", true},
        {"*a", false},
        {"a*a*a*b", true},
        {"*?b", true},
        {"*[ab]", true},
        {"*c*", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchFilenamePattern(longName, c.pattern), c.match) << c.pattern;
    }
    // Here the pattern is long as well: a million "?" must each take one character, so the depth
    // must not grow with the pattern either.
    EXPECT_EQ(matchFilenamePattern(longName.substr(0, 1000000), std::string(1000000, '?')), true);
}

// ---- File kinds ----

TEST_F(FilelibFolder, FileKindsFollowLinksExceptIsSymbolicLink) {
    writeFile("plain", "x");
    fs::create_directory("folder");
    fs::create_symlink("folder", "linkToFolder");
    fs::create_symlink("plain", "linkToFile");
    // The target is never created, so the name itself can be found as a link while following it
    // leads nowhere.
    fs::create_symlink("nowhere", "dangling");
    struct Case { std::string name; bool exists, file, link, directory; };
    // The rows with a NUL byte all begin with a name that does exist. A function that handed the
    // text to the system as a C string would see just that beginning and answer true.
    const Case cases[] = {
        {"plain", true, true, false, false},
        {"folder", true, false, false, true},
        {"linkToFolder", true, false, true, true},
        {"linkToFile", true, true, true, false},
        {"dangling", false, false, true, false},
        {"missing", false, false, false, false},
        {"", false, false, false, false},
        {"~", false, false, false, false},         // never expanded
        {withNul("plain", ""), false, false, false, false},
        {withNul("folder", "/x"), false, false, false, false},
        {withNul("linkToFile", ""), false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.name), c.exists) << "fileExists(\"" << c.name << "\")";
        EXPECT_EQ(isFile(c.name), c.file) << "isFile(\"" << c.name << "\")";
        EXPECT_EQ(isSymbolicLink(c.name), c.link) << "isSymbolicLink(\"" << c.name << "\")";
        EXPECT_EQ(isDirectory(c.name), c.directory) << "isDirectory(\"" << c.name << "\")";
    }
}

TEST_F(FilelibFolder, TildeIsALiteralNameForFileKinds) {
    fs::create_directory("~");
    // This folder makes the last check below meaningful: an expanded "~/sub" would be found here.
    // The checks on "~" alone could not show the difference, as the home folder exists too.
    fs::create_directory("home/sub");
    EXPECT_TRUE(isDirectory("~"));
    EXPECT_TRUE(fileExists("~"));
    EXPECT_FALSE(isDirectory("~/sub")) << "the home folder must not be consulted";
}

// ---- Folders ----

TEST_F(FilelibFolder, CreateDirectoryMakesOneFolderAndReportsSystemText) {
    // One plain file serves two failures: its own name is taken (EEXIST), and it cannot be the
    // parent of another folder (ENOTDIR).
    writeFile("plainFile", "x");
    fs::create_directory("existing");
    fs::create_symlink("nowhere", "dangling");
    struct Case { std::string path; std::string message; std::string thenFolder; };
    // An existing folder counts as success, but an existing plain file or dangling link does not,
    // though mkdir reports EEXIST for all of them. "/" is expected to fail with ENOENT even though
    // that folder exists.
    const Case cases[] = {
        {"fresh", NO_ERROR, "fresh"},
        {"existing", NO_ERROR, "existing"},
        {"trailing/", NO_ERROR, "trailing"},
        {"plainFile", "createDirectory: " + systemText(EEXIST), ""},
        // mkdir says EEXIST, then the folder test's stat fails with ENOENT:
        // the report must still be the mkdir error.
        {"dangling", "createDirectory: " + systemText(EEXIST), ""},
        {"missingParent/child", "createDirectory: " + systemText(ENOENT), ""},
        {"/", "createDirectory: " + systemText(ENOENT), ""},
        {"plainFile/inner", "createDirectory: " + systemText(ENOTDIR), ""},
        {withNul("cut", "off"), "createDirectory: " + systemText(EINVAL), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { createDirectory(c.path); }), c.message) << c.path;
        // Rows that must fail leave this column empty, as there is no folder to look for.
        if (!c.thenFolder.empty()) {
            EXPECT_TRUE(fs::is_directory(c.thenFolder)) << c.path;
        }
    }
    EXPECT_FALSE(fs::exists("cut")) << "a name with a NUL byte must not create its prefix";
    EXPECT_FALSE(fs::exists("missingParent"));
    EXPECT_FALSE(fs::exists("~")) << "createDirectory takes names as passed, but makes no \"~\" here";
}

TEST_F(FilelibFolder, CreateDirectoryTakesTildeLiterally) {
    createDirectory("~");
    // The folder has to be looked for by its full path: had the name been expanded, the existing
    // home folder would have been accepted without any error.
    EXPECT_TRUE(fs::is_directory(root + "/~"));
}

// The rows share one folder and run in order, so later rows meet what earlier ones made: "a/b/d/"
// needs to add only its last folder. For "blocker/inner" the error is EEXIST, not ENOTDIR, because
// the walk already stops at "blocker" and never tries the inner name.
TEST_F(FilelibFolder, CreateDirectoryPathMakesEveryMissingFolder) {
    writeFile("blocker", "x");
    struct Case { std::string path; std::string message; Strings folders; };
    const Case cases[] = {
        {"a/b/c", NO_ERROR, {"a", "a/b", "a/b/c"}},
        {"a/b/d/", NO_ERROR, {"a/b/d"}},
        {"x//y", NO_ERROR, {"x", "x/y"}},
        {"~/docs/notes", NO_ERROR, {"home/docs", "home/docs/notes"}},
        {"win\\style", NO_ERROR, {"win", "win/style"}},
        {"made/blocker2", NO_ERROR, {"made", "made/blocker2"}},
        {"blocker/inner", "createDirectory: " + systemText(EEXIST), {}},
        {"kept/blocker3", NO_ERROR, {"kept"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { createDirectoryPath(c.path); }), c.message) << c.path;
        for (const auto& folder : c.folders) {
            EXPECT_TRUE(fs::is_directory(folder)) << c.path << " should make " << folder;
        }
    }
}

TEST_F(FilelibFolder, CreateDirectoryPathStopsAtFirstFailureKeepingEarlierFolders) {
    fs::create_directory("outer");
    writeFile("outer/file", "x");
    // The path is walked as written, ".." included: "fresh" and "fresh/inner" are made, the two
    // ".." lead back up, "outer" is already there, and "outer/file" fails because it is a plain
    // file. Nothing after it is tried.
    EXPECT_EQ(messageOf([&] { createDirectoryPath(root + "/fresh/inner/../../outer/file/x/y"); }),
              "createDirectory: " + systemText(EEXIST));
    EXPECT_TRUE(fs::is_directory("fresh/inner")) << "folders made before the failure stay";
    EXPECT_FALSE(fs::exists("outer/file/x"));
    // An empty path has no folder to make and succeeds, whereas "/" passes on the failure of
    // createDirectory.
    EXPECT_EQ(messageOf([] { createDirectoryPath(""); }), NO_ERROR);
    EXPECT_EQ(messageOf([] { createDirectoryPath("/"); }), "createDirectory: " + systemText(ENOENT));
}

TEST_F(FilelibFolder, CreateDirectoryPathWithNulMakesNothing) {
    // The first component "p" has no NUL byte in it, so a check made folder by folder would create
    // it before failing. The whole path has to be refused first.
    EXPECT_EQ(messageOf([] { createDirectoryPath(withNul("p/q", "r/s")); }),
              "createDirectory: " + systemText(EINVAL));
    EXPECT_FALSE(fs::exists("p"));
}

TEST_F(FilelibFolder, CurrentDirectoryMovesExpandsAndReportsFailure) {
    fs::create_directories("sub/inner");
    std::string start = getCurrentDirectory();
    // Both sides are compared in canonical form because the temporary folder's path may itself run
    // through links, which the system resolves when it reports the current folder.
    EXPECT_EQ(fs::path(start), fs::canonical(root));

    setCurrentDirectory("sub\\inner");                // backslashes are expanded to "/"
    EXPECT_EQ(fs::path(getCurrentDirectory()), fs::canonical(root + "/sub/inner"));

    setCurrentDirectory("~");
    EXPECT_EQ(fs::path(getCurrentDirectory()), fs::canonical(homeDir));

    struct Case { std::string path; std::string message; };
    // The second path begins with an existing folder, so a cut at the NUL byte would show up as a
    // successful move there.
    const Case failures[] = {
        {"no/such/folder", "setCurrentDirectory: " + systemText(ENOENT)},
        {withNul(start, "/sub"), "setCurrentDirectory: " + systemText(EINVAL)},
    };
    for (const auto& c : failures) {
        EXPECT_EQ(messageOf([&] { setCurrentDirectory(c.path); }), c.message) << c.path;
        // After a failure the process must still be in the home folder, where the last successful
        // move left it.
        EXPECT_EQ(fs::path(getCurrentDirectory()), fs::canonical(homeDir)) << "after " << c.path;
    }
}

TEST(FilelibSeparators, AreSlashAndColon) {
    EXPECT_EQ(getDirectoryPathSeparator(), "/");
    EXPECT_EQ(getSearchPathSeparator(), ":");
}

// ---- Tilde expansion ----

struct CurrentUser {
    std::string name;
    std::string home;
};

// The entry belongs to the C library and a later lookup may overwrite it, so its texts are copied
// into strings. Without an entry both fields are empty, which callers that depend on them assert
// against.
CurrentUser currentUser() {
    struct passwd* entry = getpwuid(getuid());
    if (entry == nullptr) return {};
    return {entry->pw_name, entry->pw_dir};
}

TEST_F(FilelibFolder, ExpandPathnameReplacesLeadingTildeAndBackslashes) {
    // This folder need not exist, since expansion only rewrites text. A made-up value also
    // separates the two sources: "~" must give HOME, while "~" with the user's name must give the
    // folder of the password entry.
    setenv("HOME", "/h", 1);
    CurrentUser me = currentUser();
    ASSERT_FALSE(me.name.empty()) << "the current user needs a password entry";
    struct Case { std::string name; std::string expanded; };
    const Case cases[] = {
        {"", ""},
        {"~", "/h"},
        {"~/docs", "/h/docs"},
        {"~\\docs\\a", "/h/docs/a"},
        {"x~y", "x~y"},
        {"a/~", "a/~"},
        {"a\\b\\c", "a/b/c"},
        {"./../x//y", "./../x//y"},                // nothing else changes
        {"~" + me.name, me.home},
        {"~" + me.name + "/notes", me.home + "/notes"},
        {"~" + me.name + "\\notes", me.home + "/notes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expandPathname(c.name), c.expanded) << c.name;
    }
}

TEST_F(FilelibFolder, ExpandPathnameWithoutHomeUsesPasswordEntry) {
    CurrentUser me = currentUser();
    ASSERT_FALSE(me.home.empty());
    // TearDown puts HOME back, so removing it here does not reach other tests.
    unsetenv("HOME");
    EXPECT_EQ(expandPathname("~/x"), me.home + "/x");
    EXPECT_EQ(expandPathname("~"), me.home);
}

TEST(FilelibExpand, UnknownUsersFail) {
    CurrentUser me = currentUser();
    const std::string noSuchUser = "expandPathname: No such user";
    const std::string names[] = {
        "~nosuchuser/x",
        "~nosuchuser",
        "~no such user\\x",
        withNul("~" + me.name, "/x"),                // must not be read as the real user
    };
    for (const auto& name : names) {
        EXPECT_EQ(messageOf([&] { expandPathname(name); }), noSuchUser) << name;
    }
}

// The failure must come through even from deleteFile and renameFile, which stay silent when the
// system refuses to remove or rename something. renameFile is tried with the bad name on either
// side, because both of its names are expanded.
TEST_F(FilelibFolder, UnknownUserFailsEveryExpandingFunction) {
    const std::string noSuchUser = "expandPathname: No such user";
    const std::string bad = "~nosuchuser/f";
    std::ifstream in;
    std::ofstream out;
    struct Case { const char* call; std::function<void()> act; };
    const Case cases[] = {
        {"openFile(in, bad)", [&] { openFile(in, bad); }},
        {"openFile(out, bad)", [&] { openFile(out, bad); }},
        {"openOnPath(in, ~nosuchuser, f)", [&] { openOnPath(in, "~nosuchuser", "f"); }},
        {"findOnPath(~nosuchuser, f)", [&] { findOnPath("~nosuchuser", "f"); }},
        {"setCurrentDirectory(bad)", [&] { setCurrentDirectory(bad); }},
        {"createDirectoryPath(bad)", [&] { createDirectoryPath(bad); }},
        {"deleteFile(bad)", [&] { deleteFile(bad); }},
        {"renameFile(bad, x)", [&] { renameFile(bad, "x"); }},
        {"renameFile(x, bad)", [&] { renameFile("x", bad); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf(c.act), noSuchUser) << c.call;
    }
}

// ---- Listing ----

TEST_F(FilelibFolder, ListDirectorySortsByteWiseAndReplacesList) {
    fs::create_directory("listed");
    // Given in no particular order, so that a listing in order of creation would not pass as
    // sorted.
    const Strings names = {"b", "Zeta", "alpha", "a", "ab", ".hidden", "\xc3\xa9t\xc3\xa9", "~"};
    for (const auto& name : names) writeFile("listed/" + name, "");
    fs::create_directory("listed/dir");
    fs::create_symlink("nowhere", "listed/link");
    // Bytes compare as unsigned: "." (0x2E) comes before "Z" (0x5A), then the small letters, "~"
    // (0x7E), and last the name that starts with 0xC3. Folders and dangling links are listed like
    // files, but "." and ".." are left out.
    const Strings sorted = {".hidden", "Zeta", "a", "ab", "alpha", "b", "dir", "link", "~",
                            "\xc3\xa9t\xc3\xa9"};
    // Old content shows whether the list is replaced or appended to; the later listing of an empty
    // folder must clear it as well.
    Strings list = {"old", "content"};
    listDirectory("listed", list);
    EXPECT_EQ(list, sorted);
    Vector<std::string> vector = vectorOf({"old"});
    listDirectory("listed", vector);
    EXPECT_EQ(toStrings(vector), sorted);

    fs::create_directory("empty");
    listDirectory("empty", list);
    EXPECT_TRUE(list.empty());
    listDirectory("empty", vector);
    EXPECT_TRUE(vector.isEmpty());

    setCurrentDirectory("listed/dir");
    writeFile("only", "");
    // An empty name means the current folder, which the move above has made "listed/dir".
    listDirectory("", list);
    EXPECT_EQ(list, Strings{"only"});
}

TEST_F(FilelibFolder, ListDirectoryFailureNamesPathAndKeepsList) {
    writeFile("plain", "");
    fs::create_directory("real");
    struct Case { std::string path; };
    // The home folder exists, so the failure for "~" shows that the name is not expanded here.
    // "real" exists as well, so a name cut at its NUL byte would be listed.
    const Case cases[] = {{"plain"}, {"missing"}, {"~"}, {withNul("real", "")}};
    for (const auto& c : cases) {
        const std::string message = "listDirectory: Can't open " + c.path;
        Strings list = {"kept"};
        EXPECT_EQ(messageOf([&] { listDirectory(c.path, list); }), message) << c.path;
        EXPECT_EQ(list, Strings{"kept"}) << c.path;
        Vector<std::string> vector = vectorOf({"kept"});
        EXPECT_EQ(messageOf([&] { listDirectory(c.path, vector); }), message) << c.path;
        EXPECT_EQ(toStrings(vector), Strings{"kept"}) << c.path;
    }
}

// ---- Removing and renaming ----

TEST_F(FilelibFolder, DeleteAndRenameActOnExpandedNamesAndReportNothing) {
    writeFile("gone", "x");
    fs::create_directory("emptyFolder");
    fs::create_directory("fullFolder");
    writeFile("fullFolder/f", "x");
    writeFile("home/mine", "x");
    writeFile("old", "content");

    deleteFile("gone");
    deleteFile("emptyFolder");
    deleteFile("fullFolder");                      // not empty: stays, silently
    deleteFile("~/mine");
    // A name that is not there is passed over in silence, as is the folder that was not empty;
    // callers who need to know must check afterwards.
    EXPECT_NO_THROW(deleteFile("missing"));
    EXPECT_FALSE(fs::exists("gone"));
    EXPECT_FALSE(fs::exists("emptyFolder"));
    EXPECT_TRUE(fs::exists("fullFolder/f"));
    EXPECT_FALSE(fs::exists("home/mine"));

    renameFile("old", "~\\new");
    EXPECT_FALSE(fs::exists("old"));
    EXPECT_EQ(fileBytes("home/new"), "content");
    EXPECT_NO_THROW(renameFile("missing", "other"));
    EXPECT_FALSE(fs::exists("other"));
}

// "victim" exists and is the part before the NUL byte, so a cut name would delete or move it.
// renameFile is tried with such a name as source and as target, and in the second case "moved"
// must not appear either.
TEST_F(FilelibFolder, DeleteAndRenameIgnoreNamesWithNul) {
    writeFile("victim", "x");
    deleteFile(withNul("victim", ".bak"));
    EXPECT_TRUE(fs::exists("victim"));
    renameFile(withNul("victim", ".bak"), "moved");
    EXPECT_TRUE(fs::exists("victim"));
    EXPECT_FALSE(fs::exists("moved"));
    renameFile("victim", withNul("moved", ".bak"));
    EXPECT_TRUE(fs::exists("victim"));
    EXPECT_FALSE(fs::exists("moved"));
}

// ---- Opening and search paths ----

TEST_F(FilelibFolder, OpenFileExpandsNameAndFailsQuietly) {
    writeFile("data", "first");
    writeFile("home/notes", "home notes");
    struct Case { std::string name; bool opens; std::string firstWord; };
    const Case cases[] = {
        {"data", true, "first"},
        {"~/notes", true, "home"},
        {"~\\notes", true, "home"},
        {"missing", false, ""},
        {"", false, ""},
        {withNul("data", ""), false, ""},
    };
    for (const auto& c : cases) {
        std::ifstream in;
        EXPECT_EQ(openFile(in, c.name), c.opens) << c.name;
        // The stream's state must agree with the returned value, so a caller may test either one.
        EXPECT_EQ(in.fail(), !c.opens) << c.name;
        std::string word;
        if (c.opens) in >> word;
        EXPECT_EQ(word, c.firstWord) << c.name;
    }
}

// A folder cannot be read as a file: the stream is left failed and closed,
// so the same stream then opens a file, and a search goes on past a folder
// of the wanted name.
TEST_F(FilelibFolder, OpenFileRefusesFolders) {
    fs::create_directory("folder");
    fs::create_symlink("folder", "linkToFolder");
    fs::create_directory("first");
    fs::create_directory("first/data");
    fs::create_directory("second");
    writeFile("second/data", "found");
    writeFile("data", "file");
    // "~" is expanded to the home folder and is refused for being a folder, like "." and "/".
    for (const std::string name : {"folder", "linkToFolder", "folder/", ".", "/", "~", "first/data"}) {
        std::ifstream in;
        EXPECT_FALSE(openFile(in, name)) << name;
        EXPECT_TRUE(in.fail()) << name;
        EXPECT_FALSE(in.is_open()) << name;
        // The same stream is used again without a call to clear(), so a successful openFile must
        // also remove the failure left by the attempt before.
        ASSERT_TRUE(openFile(in, "data")) << "after " << name;
        std::string word;
        in >> word;
        EXPECT_EQ(word, "file") << "after " << name;
    }
    std::ifstream in;
    EXPECT_EQ(openOnPath(in, "first:second", "data"), "second/data");
    EXPECT_EQ(findOnPath("first:second", "data"), "second/data");
    // With no further folder to search, a folder of the wanted name counts as not found.
    EXPECT_EQ(findOnPath("first", "data"), "");
}

TEST_F(FilelibFolder, OpenFileOnOpenStreamKeepsEarlierFile) {
    writeFile("one", "1");
    writeFile("two", "2");
    std::ifstream in;
    ASSERT_TRUE(openFile(in, "one"));
    EXPECT_FALSE(openFile(in, "two"));
    // The refused second open sets only the failure state. Once that is cleared, reading goes on
    // in the first file, which was never closed.
    in.clear();
    std::string text;
    in >> text;
    EXPECT_EQ(text, "1");
}

TEST_F(FilelibFolder, OpenFileForWritingCreatesOrEmpties) {
    writeFile("existing", "old text");
    std::ofstream out;
    ASSERT_TRUE(openFile(out, "existing"));
    out << "new";
    out.close();
    EXPECT_EQ(fileBytes("existing"), "new");
    // Closing the stream above is what allows its reuse, as openFile does not succeed on a stream
    // that is still open.
    ASSERT_TRUE(openFile(out, "~/created"));
    out.close();
    EXPECT_TRUE(fs::is_regular_file("home/created"));
    EXPECT_FALSE(openFile(out, "no/such/folder/f"));
    EXPECT_FALSE(openFile(out, withNul("cut", "")));
    EXPECT_FALSE(fs::exists("cut"));
}

TEST_F(FilelibFolder, FindOnPathSplitsOnSemicolonOrColon) {
    // The folder "b:c" has the separator in its name, so it can be reached only through a path
    // that is split on ";".
    for (const std::string folder : {"a", "b", "b:c", "lib", "home/lib"}) fs::create_directory(folder);
    writeFile("b/f", "");
    writeFile("b:c/g", "");
    writeFile("home/lib/h", "");
    writeFile("here", "");
    writeFile(root + "/abs", "");
    struct Case { std::string path; std::string file; std::string found; };
    // Empty pieces are skipped, so "::b::" searches just "b". In "a;b:c" the pieces are "a" and
    // "b:c", while "a:b:c" gives "a", "b" and "c", none of which holds "g".
    const Case cases[] = {
        {"a:b", "f", "b/f"},
        {"a;b", "f", "b/f"},
        {"a;b:c", "g", "b:c/g"},                   // one ";" makes ";" the separator
        {"a:b:c", "g", ""},
        {"::b::", "f", "b/f"},
        {";;b;", "f", "b/f"},
        {"", "here", ""},                          // no folder: the current one is not tried
        {":", "here", ""},
        {".", "here", "./here"},
        {"a:~/lib", "h", "~/lib/h"},                // reported unexpanded
        {"lib", "f", ""},
        {root, "/abs", root + "//abs"},            // an absolute name still goes behind the folder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findOnPath(c.path, c.file), c.found) << "path \"" << c.path << "\", file " << c.file;
    }
}

TEST_F(FilelibFolder, OpenOnPathLeavesStreamOpenOnFirstHit) {
    fs::create_directory("first");
    fs::create_directory("second");
    writeFile("first/f", "one");
    writeFile("second/f", "two");
    std::ifstream in;
    // Both "second" and "first" hold the file, and the order in the path decides, not the order of
    // creation or of names.
    EXPECT_EQ(openOnPath(in, "missing:second:first", "f"), "second/f");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "two");

    std::ifstream untouched;
    EXPECT_EQ(openOnPath(untouched, "", "f"), "");
    EXPECT_FALSE(untouched.fail()) << "an empty path tries nothing";
    EXPECT_EQ(openOnPath(untouched, "missing", "f"), "");
    EXPECT_TRUE(untouched.fail());

    std::ofstream out;
    // With an output stream the search stops at the first folder in which the file can be opened
    // for writing, and creates it there. The folder "missing" is passed over and not made.
    EXPECT_EQ(openOnPath(out, "missing;second", "new"), "second/new");
    out.close();
    EXPECT_TRUE(fs::is_regular_file("second/new"));
    EXPECT_FALSE(fs::exists("missing"));
}

// ---- Prompting ----

// Swaps the standard input and output for string streams while it lives.
class ScriptedConsole {
public:
    // Members are initialized in order of declaration, so both string streams are complete before
    // cin and cout are pointed at their buffers. Moving the saved pointers above them in the class
    // would break that.
    explicit ScriptedConsole(const std::string& input)
        : in(input), oldIn(std::cin.rdbuf(in.rdbuf())), oldOut(std::cout.rdbuf(out.rdbuf())) {
    }
    // This body runs before the members are destroyed, so cin and cout have their own buffers back
    // by the time the string buffers go.
    ~ScriptedConsole() {
        std::cin.rdbuf(oldIn);
        std::cout.rdbuf(oldOut);
        std::cin.clear();
    }
    std::string shown() const { return out.str(); }

private:
    std::istringstream in;
    std::ostringstream out;
    std::streambuf* oldIn;
    std::streambuf* oldOut;
};

// Printed after each name that does not open, before the prompt is shown again.
const std::string RETRY = "Unable to open that file.  Try again.\n";

TEST_F(FilelibFolder, PromptAsksUntilANameOpens) {
    writeFile("real.txt", "r");
    writeFile(" spaced", "s");
    writeFile("home/notes.txt", "n");
    struct Case { std::string prompt; std::string input; std::string answer; std::string shown; };
    // An empty prompt shows nothing at first, but after a failure the default "Input file: " is
    // used. Answers are whole lines with leading blanks kept, so "spaced" fails and " spaced"
    // opens. With "x", "y" and "real.txt" the prompt appears three times and the retry text twice.
    const Case cases[] = {
        {"", "real.txt\n", "real.txt", ""},
        {"", "missing\nreal.txt\n", "real.txt", RETRY + "Input file: "},
        {"Data: ", "x\ny\nreal.txt\n", "real.txt", "Data: " + RETRY + "Data: " + RETRY + "Data: "},
        {"", "~/notes.txt\n", "~/notes.txt", ""},         // returned as typed
        {"? ", "spaced\n spaced\n", " spaced", "? " + RETRY + "? "},
        {"? ", "real.txt", "real.txt", "? "},             // last line without line feed
    };
    for (const auto& c : cases) {
        std::string answer, shown;
        {
            // The console lives only within this block, so the comparisons after it run with the
            // real streams back. The shown text is copied out first because it goes with the
            // console.
            ScriptedConsole console(c.input);
            std::ifstream stream;
            answer = promptUserForFile(stream, c.prompt);
            EXPECT_TRUE(stream.is_open()) << c.input;
            shown = console.shown();
        }
        EXPECT_EQ(answer, c.answer) << c.input;
        EXPECT_EQ(shown, c.shown) << c.input;
    }
}

TEST_F(FilelibFolder, PromptForOutputEmptiesChosenFile) {
    writeFile("out.txt", "old");
    std::string answer, shown;
    {
        // The first name lies in a folder that does not exist, so it cannot be created; the second
        // opens and loses its old text.
        ScriptedConsole console("no/such/dir/f\nout.txt\n");
        std::ofstream stream;
        answer = promptUserForFile(stream);
        stream << "new";
        shown = console.shown();
    }
    EXPECT_EQ(answer, "out.txt");
    EXPECT_EQ(shown, RETRY + "Output file: ");
    // Leaving the block has destroyed the stream, which writes out its buffer and closes the file,
    // so the new text can be read here.
    EXPECT_EQ(fileBytes("out.txt"), "new");
}

TEST_F(FilelibFolder, PromptEndsWithErrorAtEndOfInput) {
    struct Case { std::string input; bool alreadyOpen; std::string shown; };
    // Running out of input must raise an error instead of asking for ever. In the last row the
    // name is good but the stream is already in use, so it is refused once, and the next read
    // finds no more input.
    const Case cases[] = {
        {"", false, "> "},
        {"missing\n", false, "> " + RETRY + "> "},
        {"real.txt\n", true, "> " + RETRY + "> "},     // an open stream refuses every name
    };
    writeFile("real.txt", "");
    for (const auto& c : cases) {
        std::string message, shown;
        {
            ScriptedConsole console(c.input);
            std::ifstream stream;
            if (c.alreadyOpen) {
                // A failed assertion returns from the test here; the console's destructor still
                // puts the standard streams back.
                ASSERT_TRUE(openFile(stream, "real.txt")) << c.input;
            }
            message = messageOf([&] { promptUserForFile(stream, "> "); });
            shown = console.shown();
        }
        EXPECT_EQ(message, "promptUserForFile: end of input") << c.input;
        EXPECT_EQ(shown, c.shown) << c.input;
    }
}

TEST_F(FilelibFolder, PromptPassesOnUnknownUserFailure) {
    ScriptedConsole console("~nosuchuser/f\n");
    std::ifstream stream;
    // A name with an unknown user is not treated as one that merely failed to open: the error
    // leaves the prompt loop instead of asking again.
    EXPECT_EQ(messageOf([&] { promptUserForFile(stream); }), "expandPathname: No such user");
}

// ---- Whole-file reading ----

TEST(FilelibReadLines, SplitsOnLineFeedsOnly) {
    struct Case { std::string text; Strings lines; };
    // A final line feed ends the last line and starts no new one, so "a\nb" and "a\nb\n" give the
    // same two lines, and "\n" alone gives one empty line. Carriage returns and NUL bytes stay
    // part of their line.
    const Case cases[] = {
        {"", {}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {std::string("x\0y\nz", 5), {std::string("x\0y", 3), "z"}},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.text);
        Strings lines = {"old"};
        readEntireFile(stream, lines);
        EXPECT_EQ(lines, c.lines) << c.text;
        // Reading goes on until a read fails, so the stream is left in the failed state and has to
        // be cleared before any further use.
        EXPECT_TRUE(stream.fail()) << c.text;

        std::istringstream again(c.text);
        Vector<std::string> vector = vectorOf({"old"});
        readEntireFile(again, vector);
        EXPECT_EQ(toStrings(vector), c.lines) << c.text;
        EXPECT_TRUE(again.fail()) << c.text;
    }
}

TEST(FilelibReadLines, StartsWhereStreamStandsAndFailedStreamGivesNothing) {
    std::istringstream stream("skip\nkeep\n");
    std::string first;
    std::getline(stream, first);
    Vector<std::string> lines;
    readEntireFile(stream, lines);
    EXPECT_EQ(toStrings(lines), Strings{"keep"});
    // The stream has already failed from the read above, so nothing is read, but the list is still
    // replaced and loses "keep".
    readEntireFile(stream, lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(FilelibFolder, ReadEntireFileKeepsEveryByte) {
    std::string large;
    // As 7 and 256 have no common factor, the values run through all 256 bytes before repeating,
    // line feeds, carriage returns and NUL included.
    for (int i = 0; i < 300000; i++) large += static_cast<char>(i * 7 % 256);
    struct Case { std::string name; std::string bytes; };
    const Case cases[] = {
        {"empty", ""},
        {"nul", std::string("a\0b\0\0", 5)},
        {"crlf", "one\r\ntwo\r\n"},
        {"noFinalLineFeed", "last"},
        {"large", large},
    };
    for (const auto& c : cases) {
        writeFile(c.name, c.bytes);
        std::string out = "old";
        EXPECT_TRUE(readEntireFile(c.name, out)) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        EXPECT_EQ(readEntireFile(c.name), c.bytes) << c.name;
    }
}

TEST_F(FilelibFolder, ReadEntireFileFailureLeavesOutputUntouched) {
    // This file exists, so a "~" that was expanded after all would let the read succeed and fail
    // the test.
    writeFile("home/notes.txt", "home");
    writeFile("real", "bytes");
    fs::create_directory("folder");
    const std::string names[] = {
        "missing",
        "~/notes.txt",                             // never expanded
        "folder",                                  // opens, but cannot be read
        withNul("real", ""),
    };
    for (const auto& name : names) {
        std::string out = "old";
        EXPECT_FALSE(readEntireFile(name, out)) << name;
        // The caller's string must keep its old value on failure, also for the folder, where the
        // trouble shows only once reading starts.
        EXPECT_EQ(out, "old") << name;
        // The form that returns the text has no other way to report failure, so it raises an error
        // with the name as it was passed.
        EXPECT_EQ(messageOf([&] { readEntireFile(name); }),
                  "readEntireFile: file not found or cannot be opened: " + name) << name;
    }
}

}  // namespace
