/*
 * Exercises a word set filled from single words, from text files and from binary word graphs. The
 * file tests write their content through the fixture's write, load it, and compare the words the
 * iterator produces with an expected list, so content and order are checked together. ABB_FILE
 * serves as the small graph known to load; larger and damaged graphs are put together with the
 * dawg helpers. A graph can be read only into an empty lexicon, while words and text files may be
 * added on top of it, so tests that mix the two load the graph first.
 */
#include "lexicon.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "hashcode.h"
#include "support/dawg_fixture.h"
#include "support/error_of.h"
#include "support/temp_folder.h"

namespace {

using dawg::edge;
using Words = std::vector<std::string>;

// The words "a", "ab" and "b": 'a' (end of word, children at 2), 'b' (end of
// word, last), and the child list 'b' (end of word, last).
const std::string ABB_FILE = std::string("DAWG:0:12:") + std::string("\0\0\x02\x41\0\0\0\x62\0\0\0\x62", 12);

// Keeps the words in the order the iterator gives them, without sorting, so a comparison with a
// literal list also fails on a wrong order or a repeated word.
Words wordsOf(const Lexicon& lex) {
    Words words;
    for (const std::string& word : lex) words.push_back(word);
    return words;
}

std::string textOf(const Lexicon& lex) {
    std::ostringstream out;
    out << lex;
    return out.str();
}

// Files written into a private folder that goes away with the test.
class LexiconFiles : public ::testing::Test {
protected:
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path goes back to a caller that will read it. Binary mode keeps the zero
    // bytes of graphs and the "\r\n" of text cases as given.
    std::string write(const std::string& name, const std::string& content) {
        std::string path = temp.file(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    TempFolder temp{"lexicon_test"};
    // Members are initialised in the order they are declared, so temp has to stay above folder,
    // which reads its path.
    std::string folder = temp.path;
};

TEST(Lexicon, NewLexiconIsEmpty) {
    Lexicon lex;
    EXPECT_EQ(lex.size(), 0);
    EXPECT_TRUE(lex.isEmpty());
    // The empty string is a word only once it has been added, yet it is a prefix even when there
    // are no words at all.
    EXPECT_FALSE(lex.contains(""));
    EXPECT_TRUE(lex.containsPrefix(""));
    EXPECT_TRUE(lex.begin() == lex.end());
    EXPECT_EQ(textOf(lex), "{}");
    EXPECT_EQ(hashCode(lex), 5381);
}

TEST(Lexicon, AddIgnoresCase) {
    Lexicon lex;
    lex.add("Hello");
    EXPECT_TRUE(lex.contains("hello"));
    EXPECT_TRUE(lex.contains("HELLO"));
    // Folds to the "hello" already stored, so the size stays 1; the empty word added next raises
    // it to 2.
    lex.add("HELLO");
    EXPECT_EQ(lex.size(), 1);
    lex.add("");
    EXPECT_TRUE(lex.contains(""));
    EXPECT_EQ(lex.size(), 2);
    lex.add("\xC9t\xC9");  // bytes above 127 pass lower-casing unchanged
    EXPECT_TRUE(lex.contains("\xC9T\xC9"));
    // 0xE9 is the Latin-1 small form of 0xC9, but the two bytes stay distinct here; only the ASCII
    // letter between them folds.
    EXPECT_FALSE(lex.contains("\xE9t\xE9"));
    EXPECT_EQ(wordsOf(lex), (Words{"", "hello", "\xC9t\xC9"}));
}

TEST(Lexicon, PrefixesOfAddedWords) {
    Lexicon lex;
    lex.add("apple");
    lex.add("banana");
    struct Case { std::string prefix; bool expected; };
    // The misses fall at different places in the order: "0" before both words, "aq" between them,
    // "c" after them, and "apples" runs one letter past a stored word.
    const Case cases[] = {
        {"app", true}, {"Ban", true}, {"banana", true}, {"", true}, {"a", true},
        {"c", false}, {"apples", false}, {"b c", false}, {"aq", false}, {"0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(lex.containsPrefix(c.prefix), c.expected) << '"' << c.prefix << '"';
}

// The prefix search against a walk over the words in ascending order, on
// many small random lexicons and every short prefix over their alphabet:
// upper case folds, and the byte 0xE9 sorts after the letters.
bool walkFindsPrefix(const std::set<std::string>& words, std::string prefix) {
    if (prefix.empty()) return true;
    // tolower is undefined for negative values other than EOF, and the byte 0xE9 is negative where
    // char is signed, hence the cast.
    for (char& c : prefix) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& word : words) {
        if (word.compare(0, prefix.size(), prefix) == 0) return true;
        // Words that start with the prefix sort directly after it in one run, so the first greater
        // word that lacks it ends the search. For "ab" in {"a", "b"}, "a" is smaller and is passed
        // over, then "b" is greater and the answer is false.
        if (prefix < word) return false;
    }
    return false;
}

TEST(Lexicon, PrefixSearchAgreesWithAscendingWalk) {
    const std::string wordLetters = "ab\xE9";
    const std::string prefixLetters = "aBb\xE9";
    std::vector<std::string> prefixes = {""};
    // The list grows while it is being walked: each entry shorter than three letters appends its
    // four extensions. Lengths never decrease along the list, so the first three-letter entry can
    // end the loop, leaving 1 + 4 + 16 + 64 = 85 prefixes.
    for (std::size_t i = 0; i < prefixes.size() && prefixes[i].size() < 3; i++) {
        for (char c : prefixLetters) prefixes.push_back(prefixes[i] + c);
    }
    // The fixed seed gives the same lexicons on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 400; round++) {
        Lexicon lex;
        std::set<std::string> words;
        // Between 0 and 8 words of 0 to 4 letters each: empty lexicons, empty words and duplicates
        // all can occur, and the set absorbs duplicates just as the lexicon must.
        int count = int(random() % 9);
        for (int w = 0; w < count; w++) {
            std::string word;
            for (int n = int(random() % 5); n > 0; n--) word += wordLetters[random() % wordLetters.size()];
            lex.add(word);
            words.insert(word);
        }
        for (const auto& prefix : prefixes) {
            ASSERT_EQ(lex.containsPrefix(prefix), walkFindsPrefix(words, prefix))
                << "prefix " << ::testing::PrintToString(prefix) << " in " << ::testing::PrintToString(words);
        }
    }
}

TEST_F(LexiconFiles, TextFilesAreReadLineByLine) {
    struct Case { std::string content; Words words; };
    // A line ends at "\n" alone, so "\r" and spaces stay part of the word. A blank line is the
    // empty word, a last line without "\n" still counts, and an empty file holds no lines. "DAW"
    // shares three letters with the graph header but is read as text.
    const Case cases[] = {
        {"Cat\ndog\n\nbird", {"", "bird", "cat", "dog"}},
        {"cat\r\ndog\r\n", {"cat\r", "dog\r"}},
        {"ox\n", {"ox"}},
        {"DAW\n", {"daw"}},
        {" a b \n", {" a b "}},
        {"", {}},
        {"\n", {""}},
    };
    int n = 0;
    for (const auto& c : cases) {
        Lexicon lex(write("words" + std::to_string(n++) + ".txt", c.content));
        EXPECT_EQ(wordsOf(lex), c.words) << ::testing::PrintToString(c.content);
        EXPECT_EQ(lex.size(), int(c.words.size())) << ::testing::PrintToString(c.content);
    }
    Lexicon crlf(write("crlf.txt", "cat\r\n"));
    EXPECT_FALSE(crlf.contains("cat"));
}

TEST_F(LexiconFiles, TextFilesAccumulate) {
    Lexicon lex(write("one.txt", "one\ntwo\n"));
    lex.addWordsFromFile(write("two.txt", "TWO\nthree\n"));
    EXPECT_EQ(wordsOf(lex), (Words{"one", "three", "two"}));
}

TEST_F(LexiconFiles, SmallGraphFileLoads) {
    Lexicon lex(write("abb.dawg", ABB_FILE));
    EXPECT_EQ(lex.size(), 3);
    EXPECT_EQ(wordsOf(lex), (Words{"a", "ab", "b"}));
    // "ba" fails because 'b' has no child list, and "abb" because the 'b' below 'a' has none
    // either. The backquote is the character just before 'a', so it must not be taken for a letter
    // of the graph.
    struct Case { std::string word; bool isWord; bool isPrefix; };
    const Case cases[] = {
        {"a", true, true}, {"AB", true, true}, {"b", true, true}, {"ba", false, false},
        {"abb", false, false}, {"", false, true}, {"c", false, false}, {"`", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lex.contains(c.word), c.isWord) << '"' << c.word << '"';
        EXPECT_EQ(lex.containsPrefix(c.word), c.isPrefix) << '"' << c.word << '"';
    }
    // Stored beside the three graph words, for a size of 4, and the walk has to place it between
    // the graph's "a" and "ab".
    lex.add("aa");
    lex.add("Ab");  // already in the graph
    EXPECT_EQ(lex.size(), 4);
    EXPECT_EQ(wordsOf(lex), (Words{"a", "aa", "ab", "b"}));
    EXPECT_EQ(textOf(lex), "{a, aa, ab, b}");
}

// A word list read after a graph stores only the words the graph lacks,
// whatever their case, so no word is counted twice.
TEST_F(LexiconFiles, TextFileAfterAGraphAddsOnlyItsNewWords) {
    Lexicon lex(write("abb.dawg", ABB_FILE));
    lex.addWordsFromFile(write("more.txt", "AB\nb\nBa\nba\n"));
    EXPECT_EQ(lex.size(), 4);
    EXPECT_EQ(wordsOf(lex), (Words{"a", "ab", "b", "ba"}));
}

TEST_F(LexiconFiles, GraphEqualsTheSameAddedWords) {
    Lexicon graph(write("abb.dawg", ABB_FILE));
    Lexicon added;
    for (const char* word : {"b", "ab", "a"}) added.add(word);
    EXPECT_TRUE(graph == added);
    EXPECT_TRUE(added.equals(graph));
    EXPECT_EQ(hashCode(graph), hashCode(added));
    // The expected hash folds the words in ascending order as hash * 33 + hash of the word,
    // masking once at the end. The arithmetic is unsigned because signed overflow would be
    // undefined. The graph and the added words must agree on it since they compare equal.
    int expected = HASH_SEED;
    for (const char* word : {"a", "ab", "b"}) expected = int(unsigned(expected) * 33u + unsigned(hashCode(std::string(word))));
    EXPECT_EQ(hashCode(graph), expected & HASH_MASK);

    struct Case { Words words; };
    // In turn a subset, a set of the same size that differs in its last word, and a superset, so
    // neither comparing sizes nor comparing only the shared words is enough.
    const Case others[] = {{{"a", "ab"}}, {{"a", "ab", "c"}}, {{"a", "ab", "b", "c"}}};
    for (const auto& c : others) {
        Lexicon other;
        for (const auto& word : c.words) other.add(word);
        EXPECT_TRUE(graph != other) << ::testing::PrintToString(c.words);
        EXPECT_FALSE(other == graph) << ::testing::PrintToString(c.words);
    }
}

TEST_F(LexiconFiles, AddedEmptyWordComesFirst) {
    Lexicon lex(write("abb.dawg", ABB_FILE));
    lex.add("");
    lex.add("zz");
    EXPECT_EQ(wordsOf(lex), (Words{"", "a", "ab", "b", "zz"}));
    Lexicon added;
    for (const char* word : {"", "a", "ab", "b", "zz"}) added.add(word);
    EXPECT_EQ(hashCode(lex), hashCode(added));
}

// The graph's words and the added ones merge into one ascending walk,
// whichever is a prefix of the other.
TEST_F(LexiconFiles, MergedWalkIsAscending) {
    const Words graphWords = {"a", "ab", "abd", "b", "bb", "m", "zz"};
    // The added words fall before, between and after the graph's: "abc" lies between "ab" and
    // "abd", while "abda" extends "abd". "zzz" is added before "zza", so the ascending order
    // cannot come from the order of adding.
    const Words added = {"", "aa", "abc", "abda", "abdz", "az", "ba", "bba", "c", "z", "zzz", "zza"};
    Lexicon lex(write("merge.dawg", dawg::Builder(graphWords).file()));
    for (const auto& word : added) lex.add(word);
    std::set<std::string> expected(graphWords.begin(), graphWords.end());
    expected.insert(added.begin(), added.end());
    EXPECT_EQ(wordsOf(lex), Words(expected.begin(), expected.end()));
}

TEST_F(LexiconFiles, GraphNeedsAnEmptyLexicon) {
    std::string path = write("abb.dawg", ABB_FILE);
    Lexicon lex;
    lex.add("zebra");
    EXPECT_EQ(errorOf([&] { lex.addWordsFromFile(path); }), "Binary files require an empty lexicon");
    // The refusal comes before any change: the word added earlier is still there.
    EXPECT_EQ(wordsOf(lex), (Words{"zebra"}));
    // Clearing makes the lexicon empty enough to take the same graph; the second clear below shows
    // that graph words are dropped too.
    lex.clear();
    EXPECT_TRUE(lex.isEmpty());
    lex.addWordsFromFile(path);
    EXPECT_EQ(wordsOf(lex), (Words{"a", "ab", "b"}));
    lex.clear();
    EXPECT_FALSE(lex.contains("a"));
    EXPECT_TRUE(lex.begin() == lex.end());
}

TEST_F(LexiconFiles, MissingOrUnreadableFileIsReported) {
    std::string path = folder + "/absent.txt";
    EXPECT_EQ(errorOf([&] { Lexicon lex(path); }), "Couldn't open lexicon file " + path);
    Lexicon lex;
    lex.add("kept");
    // On Linux a folder can be opened for reading although reads from it fail, so this must be
    // reported like a missing file and not taken for an empty word list.
    EXPECT_EQ(errorOf([&] { lex.addWordsFromFile(folder); }), "Couldn't open lexicon file " + folder);
    EXPECT_EQ(wordsOf(lex), (Words{"kept"}));
}

TEST_F(LexiconFiles, BuiltGraphHoldsExactlyItsWords) {
    // Many words share beginnings or endings and the list is not sorted, so the graph has to keep
    // exact words apart from mere paths: "do" and "dog" are both words, while "ban" is only a
    // prefix.
    const Words words = {"a", "an", "and", "ant", "ants", "bat", "bats", "cat", "cats", "dog", "dogs", "do",
                         "zebra", "zebras", "z", "antsy", "bandana", "banana", "cabana"};
    std::set<std::string> expected(words.begin(), words.end());
    Lexicon lex(write("built.dawg", dawg::Builder(words).file()));
    EXPECT_EQ(lex.size(), int(expected.size()));
    EXPECT_EQ(wordsOf(lex), Words(expected.begin(), expected.end()));
    std::set<std::string> prefixes;
    for (const auto& word : words) {
        // Running n up to and including the word's size puts the empty prefix and the whole word
        // into the set, matching what containsPrefix accepts.
        for (std::size_t n = 0; n <= word.size(); n++) prefixes.insert(word.substr(0, n));
    }
    for (const auto& probe : {"ba", "ban", "bandanas", "ca", "cab", "dogss", "zebr", "q", "antsyy", "xyz", "b"}) {
        EXPECT_EQ(lex.contains(probe), expected.count(probe) == 1) << probe;
        EXPECT_EQ(lex.containsPrefix(probe), prefixes.count(probe) == 1) << probe;
    }
    for (const auto& word : words) EXPECT_TRUE(lex.contains(word)) << word;
}

TEST_F(LexiconFiles, CopiesAreDeep) {
    Lexicon source(write("abb.dawg", ABB_FILE));
    source.add("extra");
    Lexicon copied(source);
    Lexicon assigned;
    assigned.add("stale");
    assigned = source;
    // Changing one copy and then clearing the source would show up in the other lists if they
    // shared a graph or a word set. "stale" must be gone, as assignment replaces the old words.
    copied.add("new");
    source.clear();
    EXPECT_EQ(wordsOf(copied), (Words{"a", "ab", "b", "extra", "new"}));
    EXPECT_EQ(wordsOf(assigned), (Words{"a", "ab", "b", "extra"}));
    EXPECT_TRUE(source.isEmpty());
    // Self-assignment must keep the four words; releasing the target's storage before copying
    // would destroy the source as well.
    assigned = assigned;
    EXPECT_EQ(assigned.size(), 4);
    EXPECT_TRUE(assigned.contains("ab"));
}

// Global because mapAll is handed plain functions, which have no other place to collect into. It
// outlives a test, so it is cleared before use.
Words mapped;
void collectCopy(std::string word) {
    mapped.push_back(word);
}
// Takes its word by reference where collectCopy takes it by value; the "&" shows in the result
// which of the two was called.
void collectReference(const std::string& word) {
    mapped.push_back("&" + word);
}

TEST_F(LexiconFiles, MapAllVisitsInOrder) {
    Lexicon lex(write("abb.dawg", ABB_FILE));
    lex.add("c");
    mapped.clear();
    lex.mapAll(collectCopy);
    lex.mapAll(collectReference);
    EXPECT_EQ(mapped, (Words{"a", "ab", "b", "c", "&a", "&ab", "&b", "&c"}));
}

// Headers that cannot be read, or files whose graph could not be walked
// safely, are refused; the lexicon stays as it was and still loads a good file.
TEST_F(LexiconFiles, DamagedGraphFilesAreRefused) {
    // One valid edge, four bytes long. The header cases put it after a bad header, so that the
    // edge itself gives no reason for the refusal.
    const std::string good = dawg::bigEndian({edge('a', true, true)});
    std::vector<std::uint32_t> twoLevels = {edge('a', true, true, 1), edge('b', true, true)};
    struct Case { std::string name; std::string content; };
    // Checks reach edges no walk would visit: the unreachable case has a good first list and a bad
    // child index behind it. The letter sits in the low five bits, so clearing them with ~31u
    // gives code 0 and adding 27 gives one past 'z', which is 26.
    std::vector<Case> cases = {
        {"magic only", "DAWG"},
        {"no start index", "DAWG:"},
        {"letters for a number", "DAWG:x:4:" + good},
        {"negative start index", "DAWG:-1:4:" + good},
        {"negative byte count", "DAWG:0:-4:" + good},
        {"no separator after the count", "DAWG:0:4"},
        {"start index past the int64 range", "DAWG:99999999999999999999:4:" + good},
        {"byte count of zero", "DAWG:0:0:"},
        {"byte count not a multiple of four", "DAWG:0:3:" + good},
        {"byte count one short of two edges", "DAWG:0:7:" + good + good},
        {"byte count longer than the data", "DAWG:0:8:" + good},
        {"byte count past any file", "DAWG:0:4000000000000:" + good},
        {"start index past the edges", "DAWG:1:4:" + good},
        {"child index past the edges", dawg::file(0, {edge('a', true, true, 2), edge('b', true, true)})},
        {"unreachable child index past the edges",
         dawg::file(0, {edge('a', true, true), edge('b', true, true, 9)})},
        {"last edge ends no list", dawg::file(0, {edge('a', true, true, 1), edge('b', false, true)})},
        {"list that is its own child", dawg::file(0, {edge('a', true, true, 1), edge('b', true, true, 1)})},
        {"two lists that lead to each other",
         dawg::file(0, {edge('a', true, false, 1), edge('b', true, true, 2), edge('c', true, true, 1)})},
        {"sibling whose child leads back into its list",
         dawg::file(0, {edge('a', true, true, 1), edge('b', false, true), edge('c', true, true, 1)})},
        {"letter code 0", dawg::file(0, {edge('a', true, true) & ~31u})},
        {"letter code past z", dawg::file(0, {edge('a', false, true), (edge('a', true, true) & ~31u) | 27})},
        {"one letter twice in a list",
         dawg::file(0, {edge('a', false, false, 2), edge('a', true, true), edge('b', true, true)})},
        {"truncated edges", dawg::file(0, twoLevels).substr(0, 14)},
    };
    // 31 levels of two words each, every level shared by both edges above it:
    // 2^32 - 2 paths, past the int range.
    std::vector<std::uint32_t> doubling;
    // The list of a level starts at index 2 * level, and both its edges lead to the next one at 2
    // * level + 2: edges 0 and 1 both point to 2. The last level uses child 0, which means no
    // children. The paths add up to 2 + 4 + ... + 2^31.
    for (int level = 0; level < 31; level++) {
        std::uint32_t child = level < 30 ? std::uint32_t(2 * level + 2) : 0;
        doubling.push_back(edge('a', false, true, child));
        doubling.push_back(edge('b', true, true, child));
    }
    cases.push_back({"word count past the int range", dawg::file(0, doubling)});

    int n = 0;
    for (const auto& c : cases) {
        std::string path = write("damaged" + std::to_string(n++) + ".dawg", c.content);
        Lexicon lex;
        EXPECT_EQ(errorOf([&] { lex.addWordsFromFile(path); }), "Improperly formed lexicon file " + path) << c.name;
        EXPECT_EQ(lex.size(), 0) << c.name;
        EXPECT_FALSE(lex.contains("a")) << c.name;
        EXPECT_FALSE(lex.containsPrefix("a")) << c.name;
        EXPECT_TRUE(lex.begin() == lex.end()) << c.name;
        // A graph needs an empty lexicon, so this load succeeds only if the refused one left
        // nothing behind. n has already moved on, which gives each round its own file name.
        lex.addWordsFromFile(write("after" + std::to_string(n) + ".dawg", ABB_FILE));
        EXPECT_EQ(wordsOf(lex), (Words{"a", "ab", "b"})) << c.name;
    }
}

// Lists shared by many parents are counted once each: 30 levels of two words
// spell 2^31 - 2 words, the most that still fit in an int.
TEST_F(LexiconFiles, SharedListsAreCountedOnce) {
    std::vector<std::uint32_t> doubling;
    for (int level = 0; level < 30; level++) {
        std::uint32_t child = level < 29 ? std::uint32_t(2 * level + 2) : 0;
        doubling.push_back(edge('a', false, true, child));
        doubling.push_back(edge('b', true, true, child));
    }
    Lexicon lex(write("doubling.dawg", dawg::file(0, doubling)));
    // 2 + 4 + ... + 2^30 is 2^31 - 2, one below INT_MAX. Counting word by word would take two
    // billion steps, so the total has to come from per-list counts.
    EXPECT_EQ(lex.size(), INT_MAX - 1);
    EXPECT_TRUE(lex.contains(std::string(30, 'b')));
    EXPECT_FALSE(lex.contains(std::string(31, 'a')));
    // Looks at the first three words only, since a full walk would produce over two billion.
    auto it = lex.begin();
    for (const char* expected : {"a", "aa", "aaa"}) {
        EXPECT_EQ(*it, expected);
        ++it;
    }
}

// A chain far deeper than any call stack: one word per level.
TEST_F(LexiconFiles, DeepChainsLoadWithoutRecursion) {
    // Each edge is a list of its own and ends a word, so the words are "a", "ab", "abc" and so on,
    // one per level. A million edges still fit the 24 bits that hold a child index.
    const int depth = 1000000;
    std::vector<std::uint32_t> chain;
    for (int i = 0; i < depth; i++) {
        chain.push_back(edge('a' + i % 26, true, true, i + 1 < depth ? std::uint32_t(i + 1) : 0));
    }
    Lexicon lex(write("chain.dawg", dawg::file(0, chain)));
    lex.add("zz");  // the walk compares every graph word with this one
    EXPECT_EQ(lex.size(), depth + 1);
    std::string longest;
    for (int i = 0; i < depth; i++) longest += char('a' + i % 26);
    EXPECT_TRUE(lex.contains(longest));
    EXPECT_FALSE(lex.contains(longest + "a"));
    // Counts without collecting: the words together have about 5 * 10^11 letters, far too many for
    // wordsOf to store.
    int produced = 0;
    for (auto it = lex.begin(); it != lex.end(); ++it) produced++;
    EXPECT_EQ(produced, depth + 1);
}

TEST_F(LexiconFiles, TrailingBytesAfterTheEdgesAreIgnored) {
    // The header's byte count ends the graph after 12 bytes; what follows is read neither as edges
    // nor as a line of text.
    Lexicon lex(write("trailing.dawg", ABB_FILE + "\nextra"));
    EXPECT_EQ(wordsOf(lex), (Words{"a", "ab", "b"}));
}

}  // namespace
