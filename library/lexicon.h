/*
 * lexicon.h: a word list that answers "is this a word?" and "does any word
 * begin with this?", ignoring letter case.
 *
 *     Lexicon english("words.dawg");
 *     if (english.contains("Hello")) ...
 *     if (!english.containsPrefix("xq")) ...   // prune a word search early
 *
 * Words come from a text file (one word per line), from a compact binary
 * word graph ("DAWG" file), or one at a time through add. Every word is
 * stored lower-cased. A damaged binary file is refused with an
 * ErrorException and leaves the lexicon as it was. Copies are deep.
 */
#ifndef _lexicon_h
#define _lexicon_h

#include <cstdint>
#include <iosfwd>
#include <string>

#include "set.h"
#include "stack.h"

class Lexicon {
public:
    // One edge of the word graph, exactly one 32-bit word (bits from the
    // least significant: letter 0-4, last sibling 5, end of word 6, spare 7,
    // first child 8-31). A sibling list is a run of edges up to and
    // including the first one marked lastSibling.
    struct Edge {
        unsigned int letterCode : 5;   // 1 for 'a' up to 26 for 'z'
        unsigned int lastSibling : 1;
        unsigned int endOfWord : 1;    // the path down to this edge spells a word
        unsigned int spareBit : 1;
        unsigned int firstChild : 24;  // index of the first child edge; 0 for none
    };

    Lexicon();
    explicit Lexicon(std::string fileName);
    Lexicon(const Lexicon& src);
    Lexicon& operator=(const Lexicon& src);
    virtual ~Lexicon();

    // Stores the lower-cased word unless it is already a word.
    void add(std::string word);

    // Reads a binary word graph (only into an empty lexicon) or a text file
    // of one word per line, taken as it stands (no trimming).
    void addWordsFromFile(std::string fileName);

    bool contains(std::string word) const;
    bool containsPrefix(std::string prefix) const;

    int size() const;
    bool isEmpty() const;
    void clear();

    // Same words, whichever store holds them.
    bool equals(const Lexicon& other) const;
    bool operator==(const Lexicon& other) const;
    bool operator!=(const Lexicon& other) const;

    // Calls fn once for every word, in iteration order.
    void mapAll(void (*fn)(std::string)) const;
    void mapAll(void (*fn)(const std::string&)) const;

    // Produces every word once: the graph's words depth-first in stored
    // order merged with the added words in ascending order, so the whole
    // walk is ascending when the graph's sibling lists are in letter order.
    // It stays valid while its lexicon is neither changed nor destroyed.
    class iterator {
    public:
        iterator(const Lexicon* lexicon, bool atEnd);

        bool operator==(const iterator& other) const;
        bool operator!=(const iterator& other) const;
        std::string operator*() const;
        iterator& operator++();

    private:
        const Lexicon* lexicon;
        int index;                 // words produced before the current one
        std::string dawgPrefix;    // the letters of the edges on edgeStack, bottom first
        std::string setWord;       // the current added word, valid while setWordValid
        bool setWordValid;         // false once the added words are used up
        Edge* dawgCursor;          // an end-of-word edge between steps; null when the graph is used up
        Stack<Edge*> edgeStack;    // the edges whose child lists the walk is in
        Set<std::string>::iterator setCursor;
        Set<std::string>::iterator setLimit;

        void advanceToNextWordInDawg();
        void advanceToNextEdge();
        void advanceToNextWordInSet();
        bool dawgSideChosen() const;
        std::string currentDawgWord() const;
    };

    iterator begin() const;
    iterator end() const;

private:
    Edge* edges;          // the word graph, one owned array; null without one
    Edge* startEdge;      // first edge of the top sibling list, inside edges
    int edgeCount;
    int dawgWordCount;    // counted once at load time
    Set<std::string> extraWords;  // every word not in the graph

    void readBinaryFile(std::string fileName);
    Edge* findEdgeForChar(Edge* first, char c) const;
    Edge* traceToLastEdge(const std::string& s) const;
    void addLowerCase(const std::string& word);
    bool graphContains(const std::string& lowerCaseWord) const;
    int charToOrd(char c) const;
    char ordToChar(unsigned n) const;
    void deepCopy(const Lexicon& src);
    void releaseGraph();

    friend class iterator;
};

// "{", the words in iteration order separated by ", ", then "}".
std::ostream& operator<<(std::ostream& os, const Lexicon& lex);

// Combines the words' hash codes in iteration order.
int hashCode(const Lexicon& lex);

#endif // _lexicon_h
