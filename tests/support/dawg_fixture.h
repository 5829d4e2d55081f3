/*
 * dawg_fixture.h: builds binary word-graph ("DAWG") files for the lexicon's
 * tests, benchmark and fuzzer: edge by edge, to craft damaged files, or as a
 * minimal graph of a word list, sharing every repeated sibling list.
 *
 * File layout: "DAWG", a separator, the start index in decimal, a separator,
 * the byte count in decimal, a separator, then one 32-bit word per edge,
 * most significant byte first (bits from the least significant: letter 0-4,
 * last sibling 5, end of word 6, spare 7, first child 8-31).
 */
#ifndef _dawg_fixture_h
#define _dawg_fixture_h

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace dawg {

inline std::uint32_t edge(char letter, bool lastSibling, bool endOfWord, std::uint32_t firstChild = 0) {
    return std::uint32_t(letter - 'a' + 1) | (lastSibling ? 1u << 5 : 0) | (endOfWord ? 1u << 6 : 0)
         | (firstChild << 8);
}

inline std::string bigEndian(const std::vector<std::uint32_t>& edges) {
    std::string bytes;
    for (std::uint32_t word : edges) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((word >> shift) & 0xff);
    }
    return bytes;
}

// A whole file; byteCount < 0 means the true size of the edges.
inline std::string file(long long startIndex, const std::vector<std::uint32_t>& edges, long long byteCount = -1) {
    std::string body = bigEndian(edges);
    if (byteCount < 0) byteCount = (long long) body.size();
    return "DAWG:" + std::to_string(startIndex) + ":" + std::to_string(byteCount) + ":" + body;
}

// The minimal graph of a word list (letters a-z only): sibling lists in
// letter order, every list that occurs twice stored once. The top list
// comes first, at index 0; no word list may be empty.
class Builder {
public:
    explicit Builder(std::vector<std::string> words) : words(std::move(words)) {
        std::sort(this->words.begin(), this->words.end());
        this->words.erase(std::unique(this->words.begin(), this->words.end()), this->words.end());
    }

    std::vector<std::uint32_t> edges() {
        int top = listFor(0, words.size(), 0);
        std::vector<int> start(lists.size(), 0);
        int next = int(lists[top].size());
        for (int id = 0; id < int(lists.size()); id++) {
            if (id == top) continue;
            start[id] = next;
            next += int(lists[id].size());
        }
        std::vector<std::uint32_t> result(next);
        for (int id = 0; id < int(lists.size()); id++) {
            const List& list = lists[id];
            for (int i = 0; i < int(list.size()); i++) {
                char letter;
                bool endOfWord;
                int child;
                std::tie(letter, endOfWord, child) = list[i];
                result[start[id] + i] = edge(letter, i + 1 == int(list.size()), endOfWord,
                                             child < 0 ? 0 : std::uint32_t(start[child]));
            }
        }
        return result;
    }

    std::string file() { return dawg::file(0, edges()); }

private:
    using List = std::vector<std::tuple<char, bool, int>>;  // letter, end of word, child list or -1
    std::vector<std::string> words;
    std::vector<List> lists;
    std::map<List, int> known;

    // The list of letters at position depth of the sorted words [from, to),
    // which all share their first depth letters; -1 when there is none.
    int listFor(std::size_t from, std::size_t to, std::size_t depth) {
        List list;
        std::size_t i = from;
        while (i < to) {
            if (words[i].size() <= depth) {
                i++;
                continue;
            }
            char letter = words[i][depth];
            std::size_t end = i;
            bool endOfWord = false;
            while (end < to && words[end].size() > depth && words[end][depth] == letter) {
                endOfWord = endOfWord || words[end].size() == depth + 1;
                end++;
            }
            list.emplace_back(letter, endOfWord, listFor(i, end, depth + 1));
            i = end;
        }
        if (list.empty()) return -1;
        auto found = known.find(list);
        if (found != known.end()) return found->second;
        lists.push_back(list);
        known[list] = int(lists.size()) - 1;
        return int(lists.size()) - 1;
    }
};

}  // namespace dawg

#endif // _dawg_fixture_h
