/*
 * filelib.cpp: path names, opening, search paths, patterns, prompting and
 * whole-file reading. Every file-system query and change except removing
 * and renaming goes through the Platform object's file services.
 */
#include "filelib.h"

#include <fcntl.h>      // open: whole files are read in bulk with read(2)
#include <sys/mman.h>   // madvise
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>       // remove, rename
#include <iostream>
#include <utility>

#include "error.h"
#include "platform.h"
#include "private/filenames.h"
#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};

const char* const DEFAULT_INPUT_PROMPT = "Input file: ";
const char* const DEFAULT_OUTPUT_PROMPT = "Output file: ";
const char* const DEFAULT_OPEN_TITLE = "Open File";
const char* const DEFAULT_SAVE_TITLE = "Save file";
const char* const OPEN_MODE = "load";
const char* const SAVE_MODE = "save";
const char* const RETRY_MESSAGE = "Unable to open that file.  Try again.";
const char* const END_OF_INPUT_MESSAGE = "promptUserForFile: end of input";
const char* const MISSING_BRACKET_MESSAGE = "matchFilenamePattern: missing ]";
const char* const CANNOT_READ_MESSAGE = "readEntireFile: file not found or cannot be opened: ";

// Both separators count in path names, so names typed in either style
// are taken apart alike.
const char* const SEPARATORS = "/\\";

// Index of the last separator, or npos.
size_t lastSeparator(const std::string& filename) {
    return filename.find_last_of(SEPARATORS);
}

// Index of the dot that starts the extension of the last component, or
// npos: a dot in a folder name starts none.
size_t extensionDot(const std::string& filename) {
    size_t dot = filename.find_last_of('.');
    size_t sep = lastSeparator(filename);
    return dot != std::string::npos && (sep == std::string::npos || dot > sep) ? dot : std::string::npos;
}

}  // namespace

// ---- Path names ----

std::string getRoot(std::string filename) {
    return filename.substr(0, extensionDot(filename));
}

std::string getExtension(std::string filename) {
    size_t dot = extensionDot(filename);
    return dot == std::string::npos ? "" : filename.substr(dot);
}

std::string getHead(std::string filename) {
    size_t sep = lastSeparator(filename);
    if (sep == std::string::npos) return "";
    if (sep == 0) return "/";
    return filename.substr(0, sep);
}

std::string getTail(std::string filename) {
    size_t sep = lastSeparator(filename);
    return sep == std::string::npos ? filename : filename.substr(sep + 1);
}

std::string defaultExtension(std::string filename, std::string ext) {
    bool forced = !ext.empty() && ext[0] == '*';
    if (forced) ext.erase(0, 1);
    size_t dot = extensionDot(filename);
    if (dot == std::string::npos) return filename + ext;   // no extension: always add
    return forced ? filename.substr(0, dot) + ext : filename;
}

// ---- Opening and search paths ----

std::string expandPathname(std::string filename) {
    return pp->expandPathname(filename);
}

namespace {

// A folder opens for reading here like a file and then yields nothing, so a
// stream opened for reading refuses one as it refuses any name that cannot
// be read (writing to a folder fails to open anyway).
template <typename FileStream>
bool openExpanded(FileStream& stream, const std::string& filename, bool refuseFolder) {
    stream.clear();
    std::string expanded = expandPathname(filename);
    if (holdsNul(expanded) || (refuseFolder && pp->isDirectory(expanded))) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    stream.open(expanded.c_str());
    return !stream.fail();
}

// Appends the folders of a search path to list.
void splitPath(std::string path, std::vector<std::string>& list) {
    char separator = path.find(';') != std::string::npos ? ';' : ':';
    path += separator;
    size_t start = 0;
    for (;;) {
        size_t end = path.find(separator, start);
        if (end == std::string::npos) break;
        if (end > start) list.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

template <typename FileStream>
std::string openFirstOnPath(FileStream& stream, const std::string& path,
                            const std::string& filename) {
    std::vector<std::string> folders;
    splitPath(path, folders);
    for (const std::string& folder : folders) {
        // Always "/", and the name goes behind the folder even when absolute.
        std::string candidate = folder + "/" + filename;
        if (openFile(stream, candidate)) return candidate;
    }
    return "";
}

}  // namespace

bool openFile(std::ifstream& stream, std::string filename) {
    return openExpanded(stream, filename, true);
}

bool openFile(std::ofstream& stream, std::string filename) {
    return openExpanded(stream, filename, false);
}

std::string openOnPath(std::ifstream& stream, std::string path, std::string filename) {
    return openFirstOnPath(stream, path, filename);
}

std::string openOnPath(std::ofstream& stream, std::string path, std::string filename) {
    return openFirstOnPath(stream, path, filename);
}

std::string findOnPath(std::string path, std::string filename) {
    std::ifstream stream;
    std::string result = openOnPath(stream, path, filename);
    if (!result.empty()) stream.close();
    return result;
}

// ---- Patterns ----

namespace {

const size_t NO_INDEX = std::string::npos;

// The set whose "[" stands at index open of the pattern: where its closing
// "]" stands (NO_INDEX when the pattern ends first, an unclosed set) and
// whether ch belongs to it. Members are read up to the first "]" that does
// not end a range, so in "[a-]" the "]" is the range's upper end; bounds
// compare as signed bytes, so 0x80..0xFF sort below ASCII. The set is read
// from the pattern each time it is tried: nothing is kept or allocated.
struct SetReading {
    size_t close;
    bool holds;
};

SetReading readSet(const std::string& pattern, size_t open, char ch) {
    const size_t n = pattern.size();
    const signed char c = static_cast<signed char>(ch);
    size_t p = open + 1;
    bool inverted = false;
    if (p < n && pattern[p] == '^') {
        inverted = true;
        p++;
    }
    bool found = false;
    while (p < n && pattern[p] != ']') {
        signed char low = static_cast<signed char>(pattern[p]);
        if (p + 2 < n && pattern[p + 1] == '-') {
            signed char high = static_cast<signed char>(pattern[p + 2]);
            if (low <= c && c <= high) found = true;
            p += 3;
        } else {
            if (c == low) found = true;
            p++;
        }
    }
    if (p == n) return {NO_INDEX, false};
    return {p, found != inverted};
}

// Matches left to right on the pattern text itself and keeps only the last
// "*" passed. When an element fails, that star's run takes one more
// character and the elements after it are tried again; earlier stars are
// never moved. This is the search of the plain recursive definition (runs
// of a "*" shortest first) without the states it would visit only to find
// them false once more: each stretch of elements between two stars is first
// matched at its earliest place in the name, so the later star, once
// reached, has already tried every position that moving an earlier one
// could reach it at. The answer, and whether the unclosed-"[" failure comes
// before a match, are therefore the definition's. Each character the last
// star takes re-reads at most the pattern up to the next star, so the work
// is at most name length times pattern length, and nothing is allocated.
bool matchesPattern(const std::string& name, const std::string& pattern) {
    const size_t nameEnd = name.size();
    const size_t patternEnd = pattern.size();
    size_t sx = 0;
    size_t px = 0;
    size_t afterStar = NO_INDEX;   // the pattern index after the last star passed
    size_t starRunEnd = 0;         // where that star's run ends for now
    for (;;) {
        if (px == patternEnd) {
            if (sx == nameEnd) return true;
        } else if (pattern[px] == '*') {
            afterStar = ++px;
            starRunEnd = sx;       // the empty run first
            continue;
        } else if (sx < nameEnd) {
            char element = pattern[px];
            size_t next = px + 1;
            bool matched;
            if (element == '[') {
                SetReading set = readSet(pattern, px, name[sx]);
                if (set.close == NO_INDEX) error(MISSING_BRACKET_MESSAGE);
                matched = set.holds;
                next = set.close + 1;
            } else {
                matched = element == '?' || element == name[sx];
            }
            if (matched) {
                sx++;
                px = next;
                continue;
            }
        }
        if (afterStar == NO_INDEX || starRunEnd == nameEnd) return false;
        sx = ++starRunEnd;
        px = afterStar;
    }
}

}  // namespace

bool matchFilenamePattern(std::string filename, std::string pattern) {
    return matchesPattern(filename, pattern);
}

// ---- Files and folders ----

bool fileExists(std::string filename) {
    return pp->fileExists(filename);
}

bool isFile(std::string filename) {
    return pp->isFile(filename);
}

bool isSymbolicLink(std::string filename) {
    return pp->isSymbolicLink(filename);
}

bool isDirectory(std::string filename) {
    return pp->isDirectory(filename);
}

void setCurrentDirectory(std::string path) {
    pp->setCurrentDirectory(expandPathname(path));
}

std::string getCurrentDirectory() {
    return pp->getCurrentDirectory();
}

std::string getDirectoryPathSeparator() {
    return pp->getDirectoryPathSeparator();
}

std::string getSearchPathSeparator() {
    return pp->getSearchPathSeparator();
}

void createDirectory(std::string path) {
    pp->createDirectory(path);
}

void createDirectoryPath(std::string path) {
    if (path.empty()) return;
    path = expandPathname(path);
    // Refuse the whole path up front so no folder before the NUL is made.
    if (holdsNul(path)) {
        pp->createDirectory(path);
        return;
    }
    char separator = getDirectoryPathSeparator()[0];
    // A separator at index 0 is the root of an absolute name, never a cut.
    for (size_t cut = path.find(separator, 1); cut != std::string::npos;
         cut = path.find(separator, cut + 1)) {
        createDirectory(path.substr(0, cut));
    }
    createDirectory(path);
}

void deleteFile(std::string filename) {
    std::string expanded = expandPathname(filename);
    if (holdsNul(expanded)) return;
    std::remove(expanded.c_str());
}

void renameFile(std::string oldname, std::string newname) {
    std::string from = expandPathname(oldname);
    std::string to = expandPathname(newname);
    if (holdsNul(from) || holdsNul(to)) return;
    std::rename(from.c_str(), to.c_str());
}

void listDirectory(std::string path, std::vector<std::string>& list) {
    pp->listDirectory(path, list);
}

void listDirectory(std::string path, Vector<std::string>& list) {
    std::vector<std::string> names;
    pp->listDirectory(path, names);     // a failure leaves list as it was
    list.clear();
    for (const std::string& name : names) list.add(name);
}

// ---- Prompting and whole-file reading ----

namespace {

const char* defaultPrompt(const std::ifstream&) {
    return DEFAULT_INPUT_PROMPT;
}

const char* defaultPrompt(const std::ofstream&) {
    return DEFAULT_OUTPUT_PROMPT;
}

template <typename FileStream>
std::string promptUntilOpen(FileStream& stream, std::string prompt) {
    for (;;) {
        std::cout << prompt;
        std::string answer;
        // At the end of the input no answer can ever open: stop asking.
        if (!std::getline(std::cin, answer)) error(END_OF_INPUT_MESSAGE);
        if (openFile(stream, answer)) return answer;
        stream.clear();
        std::cout << RETRY_MESSAGE << std::endl;
        if (prompt.empty()) prompt = defaultPrompt(stream);
    }
}

void appendLine(std::vector<std::string>& lines, std::string& line) {
    lines.push_back(std::move(line));
}

void appendLine(Vector<std::string>& lines, std::string& line) {
    lines.add(std::move(line));
}

template <typename LineList>
void readLines(std::istream& stream, LineList& lines) {
    lines.clear();
    for (;;) {
        std::string line;
        if (!std::getline(stream, line)) break;
        appendLine(lines, line);
    }
}

// Asks for huge pages under a large fresh buffer before it is first
// touched: faulting in 4 KB pages one by one costs more than reading a
// cached file. Only a hint; the buffer works the same without it.
void preferHugePages(std::string& text, size_t bytes) {
    const uintptr_t HUGE_PAGE = uintptr_t(2) << 20;
    if (bytes < 4 * HUGE_PAGE) return;
    text.reserve(bytes);
    uintptr_t begin = reinterpret_cast<uintptr_t>(text.data());
    uintptr_t end = begin + bytes;
    begin = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    end &= ~(HUGE_PAGE - 1);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Reads the whole open descriptor into text; false on a read error (a
// folder opened as a file reports EISDIR here).
bool readAll(int fd, std::string& text) {
    const size_t CHUNK = 1 << 16;
    struct stat info;
    size_t expected = fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        ? static_cast<size_t>(info.st_size) : 0;
    size_t used = 0;
    preferHugePages(text, expected + CHUNK);
    text.resize(expected + CHUNK);
    for (;;) {
        if (used == text.size()) text.resize(text.size() * 2);
        ssize_t count = read(fd, &text[used], text.size() - used);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        used += static_cast<size_t>(count);
    }
    text.resize(used);
    return true;
}

}  // namespace

std::string promptUserForFile(std::ifstream& stream, std::string prompt) {
    return promptUntilOpen(stream, prompt);
}

std::string promptUserForFile(std::ofstream& stream, std::string prompt) {
    return promptUntilOpen(stream, prompt);
}

std::string openFileDialog() {
    return openFileDialog(DEFAULT_OPEN_TITLE);
}

std::string openFileDialog(std::string title) {
    return openFileDialog(title, "", "");
}

std::string openFileDialog(std::string title, std::string path, std::string filter) {
    LinkGuard hold;
    return pp->openFileDialog(hold, title, OPEN_MODE, expandPathname(path), filter);
}

std::string saveFileDialog() {
    return saveFileDialog(DEFAULT_SAVE_TITLE);
}

std::string saveFileDialog(std::string title) {
    return saveFileDialog(title, "", "");
}

std::string saveFileDialog(std::string title, std::string path, std::string filter) {
    LinkGuard hold;
    return pp->openFileDialog(hold, title, SAVE_MODE, expandPathname(path), filter);
}

void readEntireFile(std::istream& stream, std::vector<std::string>& lines) {
    readLines(stream, lines);
}

void readEntireFile(std::istream& stream, Vector<std::string>& lines) {
    readLines(stream, lines);
}

bool readEntireFile(std::string filename, std::string& out) {
    if (holdsNul(filename)) return false;
    int fd = open(filename.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    bool complete = readAll(fd, text);
    close(fd);
    if (!complete) return false;
    out.swap(text);
    return true;
}

std::string readEntireFile(std::string filename) {
    std::string text;
    if (!readEntireFile(filename, text)) error(CANNOT_READ_MESSAGE + filename);
    return text;
}
