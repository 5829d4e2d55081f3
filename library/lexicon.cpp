/*
 * lexicon.cpp: the word list, its two stores and its two file formats.
 *
 * A binary word-graph file is outside input and is trusted in nothing: its
 * header, its size, every index it holds and the shape of its lists are
 * checked before the graph replaces anything, and its words are counted
 * without recursion in time linear in the number of edges.
 */
#include "lexicon.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <vector>

#include "error.h"
#include "hashcode.h"

static_assert(sizeof(Lexicon::Edge) == 4, "an edge is one 32-bit word, as in the file");

namespace {

// Messages, built in one place.
std::string cannotOpenMessage(const std::string& fileName) {
    return "Couldn't open lexicon file " + fileName;
}

std::string malformedMessage(const std::string& fileName) {
    return "Improperly formed lexicon file " + fileName;
}

const char* const NONEMPTY_MESSAGE = "Binary files require an empty lexicon";

const char DAWG_MAGIC[] = "DAWG";
const int DAWG_MAGIC_LENGTH = 4;

// Bytes read per step: the edge array grows only as fast as data really
// arrives, so a header announcing a huge count cannot make us allocate it.
const std::size_t READ_CHUNK = 1 << 20;

// Bytes 128 to 255 pass unchanged (and never reach tolower as negatives).
void toLowerCaseInPlace(std::string& s) {
    for (char& c : s) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
}

// tolower of every byte in the current locale, looked up once for a whole
// file of words instead of once per letter.
class ByteLowering {
public:
    ByteLowering() {
        for (int b = 0; b < 256; b++) lowered[b] = char(std::tolower(b));
    }

    void apply(std::string& s) const {
        for (char& c : s) c = lowered[static_cast<unsigned char>(c)];
    }

private:
    char lowered[256];
};

// The edge words in the file are stored most significant byte first.
std::uint32_t readBigEndianWord(const unsigned char* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
         | (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

// The header: "DAWG", a separator, the start index, a separator, the byte
// count, a separator. False when any part is missing.
bool readHeader(std::istream& in, long long& startIndex, long long& byteCount) {
    char magic[DAWG_MAGIC_LENGTH];
    if (!in.read(magic, DAWG_MAGIC_LENGTH) || std::memcmp(magic, DAWG_MAGIC, DAWG_MAGIC_LENGTH) != 0) {
        return false;
    }
    if (in.get() == EOF) return false;
    if (!(in >> startIndex)) return false;
    if (in.get() == EOF) return false;
    if (!(in >> byteCount)) return false;
    return in.get() != EOF;
}

// Reads exactly count bytes; false when the stream ends first.
bool readBytes(std::istream& in, long long count, std::vector<unsigned char>& bytes) {
    bytes.clear();
    while (bytes.size() < std::size_t(count)) {
        std::size_t want = std::min<std::size_t>(READ_CHUNK, std::size_t(count) - bytes.size());
        std::size_t had = bytes.size();
        bytes.resize(had + want);
        in.read(reinterpret_cast<char*>(bytes.data() + had), std::streamsize(want));
        if (std::size_t(in.gcount()) != want) return false;
    }
    return true;
}

// Every child index inside the array, and the array's last edge closing a
// sibling list, so that no walk along a list or down to a child can leave
// it. Every letter is a-z and no list holds one letter twice: otherwise the
// walk would produce words that contains denies. A list is a suffix of the
// run of edges between two list ends, so checking the runs covers them all.
bool edgesWellFormed(const Lexicon::Edge* edges, int count) {
    std::uint32_t lettersInRun = 0;
    for (int i = 0; i < count; i++) {
        const Lexicon::Edge& edge = edges[i];
        if (edge.firstChild != 0 && int(edge.firstChild) >= count) return false;
        if (edge.letterCode < 1 || edge.letterCode > 26) return false;
        std::uint32_t letter = 1u << edge.letterCode;
        if (lettersInRun & letter) return false;
        lettersInRun = edge.lastSibling ? 0 : lettersInRun | letter;
    }
    return edges[count - 1].lastSibling == 1;
}

// The number of words spelled by paths from the sibling list at start, one
// per path as a walk produces them; -1 when the lists reachable from start
// form a cycle or the count exceeds the int range.
//
// words(i), the words reachable from edge i and its later siblings, is
// endOfWord(i) + words(firstChild(i)) + words(i + 1) (the last two when
// present). Each edge is worked out once, in a depth-first walk kept on an
// explicit stack: lists are shared, so following paths would take time
// exponential in the depth, and a chain of edges may be millions deep.
long long countWordsFrom(const Lexicon::Edge* edges, int count, int start) {
    enum State : unsigned char { UNSEEN, OPEN, DONE };
    std::vector<State> state(count, UNSEEN);
    std::vector<int> words(count, 0);
    std::vector<int> pending(1, start);
    while (!pending.empty()) {
        int i = pending.back();
        const Lexicon::Edge& edge = edges[i];
        int child = int(edge.firstChild);
        int sibling = edge.lastSibling ? 0 : i + 1;
        if (state[i] == DONE) {
            pending.pop_back();
        } else if (state[i] == UNSEEN) {
            state[i] = OPEN;
            for (int next : {child, sibling}) {
                if (next == 0) continue;
                if (state[next] == OPEN) return -1;  // a list that leads back to itself
                if (state[next] == UNSEEN) pending.push_back(next);
            }
        } else {
            long long total = edge.endOfWord;
            if (child != 0) total += words[child];
            if (sibling != 0) total += words[sibling];
            if (total > INT_MAX) return -1;
            words[i] = int(total);
            state[i] = DONE;
            pending.pop_back();
        }
    }
    return words[start];
}

}  // namespace

Lexicon::Lexicon() : edges(nullptr), startEdge(nullptr), edgeCount(0), dawgWordCount(0) {}

Lexicon::Lexicon(std::string fileName) : Lexicon() {
    addWordsFromFile(fileName);
}

Lexicon::Lexicon(const Lexicon& src) : Lexicon() {
    deepCopy(src);
}

Lexicon& Lexicon::operator=(const Lexicon& src) {
    if (this != &src) deepCopy(src);
    return *this;
}

Lexicon::~Lexicon() {
    releaseGraph();
}

void Lexicon::add(std::string word) {
    toLowerCaseInPlace(word);
    addLowerCase(word);
}

void Lexicon::addWordsFromFile(std::string fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) error(cannotOpenMessage(fileName));
    char magic[DAWG_MAGIC_LENGTH];
    in.read(magic, DAWG_MAGIC_LENGTH);
    if (in.bad()) error(cannotOpenMessage(fileName));  // opened but unreadable, such as a folder
    if (in.gcount() == DAWG_MAGIC_LENGTH && std::memcmp(magic, DAWG_MAGIC, DAWG_MAGIC_LENGTH) == 0) {
        if (size() != 0) error(NONEMPTY_MESSAGE);
        readBinaryFile(fileName);
        return;
    }
    in.clear();
    in.seekg(0);
    ByteLowering lowering;
    std::string line;
    while (std::getline(in, line)) {
        // As it stands: a carriage return or blanks stay part of the word.
        lowering.apply(line);
        addLowerCase(line);
    }
}

bool Lexicon::contains(std::string word) const {
    toLowerCaseInPlace(word);
    return graphContains(word) || extraWords.contains(word);
}

bool Lexicon::containsPrefix(std::string prefix) const {
    if (prefix.empty()) return true;
    toLowerCaseInPlace(prefix);
    if (traceToLastEdge(prefix) != nullptr) return true;
    // In ascending order the words that begin with the prefix come in one
    // run that starts where the prefix would stand: the first extra word
    // not before the prefix begins with it, or none does.
    const std::string* first = extraWords.firstNotBefore(prefix);
    return first != nullptr && first->compare(0, prefix.size(), prefix) == 0;
}

int Lexicon::size() const {
    return dawgWordCount + extraWords.size();
}

bool Lexicon::isEmpty() const {
    return size() == 0;
}

void Lexicon::clear() {
    releaseGraph();
    extraWords.clear();
}

bool Lexicon::equals(const Lexicon& other) const {
    if (this == &other) return true;
    if (size() != other.size()) return false;
    for (const std::string& word : *this) {
        if (!other.contains(word)) return false;
    }
    for (const std::string& word : other) {
        if (!contains(word)) return false;
    }
    return true;
}

bool Lexicon::operator==(const Lexicon& other) const {
    return equals(other);
}

bool Lexicon::operator!=(const Lexicon& other) const {
    return !equals(other);
}

void Lexicon::mapAll(void (*fn)(std::string)) const {
    for (const std::string& word : *this) fn(word);
}

void Lexicon::mapAll(void (*fn)(const std::string&)) const {
    for (const std::string& word : *this) fn(word);
}

Lexicon::iterator Lexicon::begin() const {
    return iterator(this, false);
}

Lexicon::iterator Lexicon::end() const {
    return iterator(this, true);
}

// Everything is checked before the lexicon changes: a refused file leaves
// it exactly as it was.
void Lexicon::readBinaryFile(std::string fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) error(cannotOpenMessage(fileName));
    long long startIndex;
    long long byteCount;
    if (!readHeader(in, startIndex, byteCount) || startIndex < 0 || byteCount <= 0
        || byteCount % 4 != 0 || byteCount / 4 > INT_MAX || startIndex >= byteCount / 4) {
        error(malformedMessage(fileName));
    }
    std::vector<unsigned char> bytes;
    if (!readBytes(in, byteCount, bytes)) error(malformedMessage(fileName));

    int count = int(byteCount / 4);
    std::unique_ptr<Edge[]> graph(new Edge[count]);
    for (int i = 0; i < count; i++) {
        std::uint32_t word = readBigEndianWord(&bytes[4 * std::size_t(i)]);
        std::memcpy(&graph[i], &word, sizeof(Edge));
    }
    if (!edgesWellFormed(graph.get(), count)) error(malformedMessage(fileName));
    long long words = countWordsFrom(graph.get(), count, int(startIndex));
    if (words < 0) error(malformedMessage(fileName));

    releaseGraph();
    edges = graph.release();
    startEdge = edges + startIndex;
    edgeCount = count;
    dawgWordCount = int(words);
}

Lexicon::Edge* Lexicon::findEdgeForChar(Edge* first, char c) const {
    int code = charToOrd(c);
    for (Edge* edge = first; ; edge++) {
        if (int(edge->letterCode) == code) return edge;
        if (edge->lastSibling) return nullptr;
    }
}

Lexicon::Edge* Lexicon::traceToLastEdge(const std::string& s) const {
    if (startEdge == nullptr || s.empty()) return nullptr;
    Edge* edge = findEdgeForChar(startEdge, s[0]);
    for (std::size_t i = 1; i < s.size(); i++) {
        if (edge == nullptr || edge->firstChild == 0) return nullptr;
        edge = findEdgeForChar(&edges[edge->firstChild], s[i]);
    }
    return edge;
}

// One search of the extra words: adding a word they hold already changes
// nothing, so only the graph needs asking first.
void Lexicon::addLowerCase(const std::string& word) {
    if (!graphContains(word)) extraWords.add(word);
}

// Whether the word graph spells the word, already lower-cased, to its end.
bool Lexicon::graphContains(const std::string& lowerCaseWord) const {
    Edge* edge = traceToLastEdge(lowerCaseWord);
    return edge != nullptr && edge->endOfWord;
}

int Lexicon::charToOrd(char c) const {
    return std::tolower(static_cast<unsigned char>(c)) - ('a' - 1);
}

char Lexicon::ordToChar(unsigned n) const {
    return char(n + ('a' - 1));
}

// Both stores are copied before either replaces this lexicon's, so a failed
// copy changes nothing.
void Lexicon::deepCopy(const Lexicon& src) {
    std::unique_ptr<Edge[]> graph;
    if (src.edges != nullptr) {
        graph.reset(new Edge[src.edgeCount]);
        std::memcpy(graph.get(), src.edges, sizeof(Edge) * std::size_t(src.edgeCount));
    }
    extraWords = src.extraWords;
    releaseGraph();
    edgeCount = src.edgeCount;
    dawgWordCount = src.dawgWordCount;
    edges = graph.release();
    startEdge = (edges == nullptr) ? nullptr : edges + (src.startEdge - src.edges);
}

void Lexicon::releaseGraph() {
    delete[] edges;
    edges = nullptr;
    startEdge = nullptr;
    edgeCount = 0;
    dawgWordCount = 0;
}

// --- iterator ---

Lexicon::iterator::iterator(const Lexicon* lexicon, bool atEnd)
    : lexicon(lexicon), index(0), setWordValid(false), dawgCursor(nullptr) {
    if (atEnd) {
        index = lexicon->size();  // an end iterator is only compared
        return;
    }
    setCursor = lexicon->extraWords.begin();
    setLimit = lexicon->extraWords.end();
    advanceToNextWordInDawg();
    advanceToNextWordInSet();
}

bool Lexicon::iterator::operator==(const iterator& other) const {
    return lexicon == other.lexicon && index == other.index;
}

bool Lexicon::iterator::operator!=(const iterator& other) const {
    return !(*this == other);
}

std::string Lexicon::iterator::operator*() const {
    return dawgSideChosen() ? currentDawgWord() : setWord;
}

Lexicon::iterator& Lexicon::iterator::operator++() {
    if (dawgSideChosen()) {
        advanceToNextWordInDawg();
    } else {
        advanceToNextWordInSet();
    }
    index++;
    return *this;
}

void Lexicon::iterator::advanceToNextWordInDawg() {
    if (dawgCursor == nullptr) {
        dawgCursor = lexicon->startEdge;
    } else {
        advanceToNextEdge();
    }
    while (dawgCursor != nullptr && !dawgCursor->endOfWord) {
        advanceToNextEdge();
    }
}

void Lexicon::iterator::advanceToNextEdge() {
    Edge* edge = dawgCursor;
    if (edge->firstChild != 0) {
        edgeStack.push(edge);
        dawgPrefix += lexicon->ordToChar(edge->letterCode);
        dawgCursor = &lexicon->edges[edge->firstChild];
        return;
    }
    while (true) {
        if (!edge->lastSibling) {
            dawgCursor = edge + 1;
            return;
        }
        if (edgeStack.isEmpty()) {
            dawgCursor = nullptr;
            return;
        }
        edge = edgeStack.pop();
        dawgPrefix.pop_back();
    }
}

// The end of the added words is marked apart from their content, so an
// added empty word takes its place in ascending order like any other.
void Lexicon::iterator::advanceToNextWordInSet() {
    setWordValid = (setCursor != setLimit);
    if (setWordValid) {
        setWord = *setCursor;
        ++setCursor;
    } else {
        setWord.clear();
    }
}

// Whether the current graph word sorts strictly before setWord, worked out
// without building the word: the prefix can be a million letters long.
bool Lexicon::iterator::dawgSideChosen() const {
    if (dawgCursor == nullptr) return false;
    if (!setWordValid) return true;
    std::size_t n = dawgPrefix.size();
    int order = dawgPrefix.compare(0, n, setWord, 0, std::min(n, setWord.size()));
    if (order != 0) return order < 0;
    if (setWord.size() <= n) return false;  // setWord is a prefix of the graph word
    unsigned char letter = static_cast<unsigned char>(lexicon->ordToChar(dawgCursor->letterCode));
    unsigned char other = static_cast<unsigned char>(setWord[n]);
    if (letter != other) return letter < other;
    return setWord.size() > n + 1;
}

std::string Lexicon::iterator::currentDawgWord() const {
    return dawgPrefix + lexicon->ordToChar(dawgCursor->letterCode);
}

std::ostream& operator<<(std::ostream& os, const Lexicon& lex) {
    os << "{";
    bool first = true;
    for (const std::string& word : lex) {
        if (!first) os << ", ";
        os << word;
        first = false;
    }
    return os << "}";
}

int hashCode(const Lexicon& lex) {
    // Unsigned arithmetic gives the 32-bit wrap-around without overflow.
    unsigned int code = HASH_SEED;
    for (const std::string& word : lex) {
        code = code * unsigned(HASH_MULTIPLIER) + unsigned(hashCode(word));
    }
    return int(code & unsigned(HASH_MASK));
}
