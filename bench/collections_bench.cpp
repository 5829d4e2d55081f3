// Speed of the collections against the standard library, in pairs
// BM_<Name>_Ours / BM_<Name>_Std that bench/run turns into ratios:
// Vector add/get, Map put/get/iterate, HashMap<string,int> put/get of
// 100,000 keys, Lexicon lookups in a word graph built from a real word
// list, Lexicon prefix searches in the same list read as a text file, and
// a Lexicon read from a text file of 100,000 words (/usr/share/dict/words
// from Debian's wamerican package, installed on first use when possible,
// otherwise the lexicon benchmarks are skipped). The queue has a program of
// its own (queue_bench).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hashmap.h"
#include "lexicon.h"
#include "map.h"
#include "vector.h"

#include "../tests/support/dawg_fixture.h"

namespace {

const int ELEMENTS = 100000;

// 0 .. n-1 in a fixed shuffled order.
std::vector<int> shuffledKeys(int n) {
    std::vector<int> keys(n);
    for (int i = 0; i < n; i++) keys[i] = i;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(2024));
    return keys;
}

const std::vector<int>& intKeys() {
    static const std::vector<int> keys = shuffledKeys(ELEMENTS);
    return keys;
}

// Identifier-like keys of 8 to 14 characters, as the id tables hold.
const std::vector<std::string>& stringKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (int key : intKeys()) made.push_back("0x7f" + std::to_string(1000003LL * key % 999999937));
        return made;
    }();
    return keys;
}

// --- Vector ---

void BM_VectorAddGet_Ours(benchmark::State& state) {
    for (auto _ : state) {
        Vector<int> vec;
        for (int i = 0; i < ELEMENTS; i++) vec.add(i);
        long sum = 0;
        for (int i = 0; i < ELEMENTS; i++) sum += vec.get(i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VectorAddGet_Ours)->Unit(benchmark::kMicrosecond);

void BM_VectorAddGet_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> vec;
        for (int i = 0; i < ELEMENTS; i++) vec.push_back(i);
        long sum = 0;
        for (int i = 0; i < ELEMENTS; i++) sum += vec.at(i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VectorAddGet_Std)->Unit(benchmark::kMicrosecond);

// --- Map ---

void BM_MapPut_Ours(benchmark::State& state) {
    for (auto _ : state) {
        Map<int, int> map;
        for (int key : intKeys()) map.put(key, key);
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_MapPut_Ours)->Unit(benchmark::kMillisecond);

void BM_MapPut_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::map<int, int> map;
        for (int key : intKeys()) map[key] = key;
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_MapPut_Std)->Unit(benchmark::kMillisecond);

void BM_MapGet_Ours(benchmark::State& state) {
    Map<int, int> map;
    for (int key : intKeys()) map.put(key, key);
    for (auto _ : state) {
        long sum = 0;
        for (int key : intKeys()) sum += map.get(key);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapGet_Ours)->Unit(benchmark::kMillisecond);

void BM_MapGet_Std(benchmark::State& state) {
    std::map<int, int> map;
    for (int key : intKeys()) map[key] = key;
    for (auto _ : state) {
        long sum = 0;
        for (int key : intKeys()) {
            auto found = map.find(key);
            sum += found == map.end() ? 0 : found->second;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapGet_Std)->Unit(benchmark::kMillisecond);

void BM_MapStringGet_Ours(benchmark::State& state) {
    Map<std::string, int> map;
    for (const auto& key : stringKeys()) map.put(key, 1);
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : stringKeys()) sum += map.get(key);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapStringGet_Ours)->Unit(benchmark::kMillisecond);

void BM_MapStringGet_Std(benchmark::State& state) {
    std::map<std::string, int> map;
    for (const auto& key : stringKeys()) map[key] = 1;
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : stringKeys()) {
            auto found = map.find(key);
            sum += found == map.end() ? 0 : found->second;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapStringGet_Std)->Unit(benchmark::kMillisecond);

void BM_MapIterate_Ours(benchmark::State& state) {
    Map<int, int> map;
    for (int key : intKeys()) map.put(key, key);
    for (auto _ : state) {
        long sum = 0;
        for (int key : map) sum += key;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapIterate_Ours)->Unit(benchmark::kMicrosecond);

void BM_MapIterate_Std(benchmark::State& state) {
    std::map<int, int> map;
    for (int key : intKeys()) map[key] = key;
    for (auto _ : state) {
        long sum = 0;
        for (const auto& entry : map) sum += entry.first;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MapIterate_Std)->Unit(benchmark::kMicrosecond);

// --- HashMap ---

void BM_HashMapPut_Ours(benchmark::State& state) {
    for (auto _ : state) {
        HashMap<std::string, int> map;
        for (const auto& key : stringKeys()) map.put(key, 1);
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_HashMapPut_Ours)->Unit(benchmark::kMillisecond);

void BM_HashMapPut_Std(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<std::string, int> map;
        for (const auto& key : stringKeys()) map[key] = 1;
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_HashMapPut_Std)->Unit(benchmark::kMillisecond);

void BM_HashMapGet_Ours(benchmark::State& state) {
    HashMap<std::string, int> map;
    for (const auto& key : stringKeys()) map.put(key, 1);
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : stringKeys()) sum += map.get(key);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HashMapGet_Ours)->Unit(benchmark::kMillisecond);

void BM_HashMapGet_Std(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (const auto& key : stringKeys()) map[key] = 1;
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : stringKeys()) {
            auto found = map.find(key);
            sum += found == map.end() ? 0 : found->second;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HashMapGet_Std)->Unit(benchmark::kMillisecond);

// --- Lexicon ---

// TVK_WORD_LIST names another list of one word per line.
const char* wordList() {
    const char* chosen = std::getenv("TVK_WORD_LIST");
    return chosen != nullptr ? chosen : "/usr/share/dict/words";
}

// Installs Debian's wamerican when the word list is missing and apt-get can
// run without a password prompt.
bool wordListPresent() {
    if (access(wordList(), R_OK) == 0) return true;
    const char* install = getuid() == 0
        ? "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq wamerican >/dev/null 2>&1"
        : "sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq wamerican >/dev/null 2>&1";
    if (std::system(install) != 0) return false;
    return access(wordList(), R_OK) == 0;
}

// The list's words that are all a-z once lower-cased (the word graph's
// letters), and as many made-up words that are not in it.
struct WordSample {
    std::vector<std::string> words;
    std::vector<std::string> probes;  // every word, then as many non-words
    std::string graphFile;
    std::size_t graphBytes = 0;
};

const WordSample* wordSample() {
    static WordSample* sample = [] () -> WordSample* {
        if (!wordListPresent()) return nullptr;
        auto* made = new WordSample;
        std::ifstream in(wordList());
        std::string line;
        while (std::getline(in, line)) {
            for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
                made->words.push_back(line);
            }
        }
        std::sort(made->words.begin(), made->words.end());
        made->words.erase(std::unique(made->words.begin(), made->words.end()), made->words.end());
        std::unordered_set<std::string> known(made->words.begin(), made->words.end());
        made->probes = made->words;
        for (const auto& word : made->words) {
            std::string changed = word + "q";
            if (!known.count(changed)) made->probes.push_back(changed);
        }
        std::shuffle(made->probes.begin(), made->probes.end(), std::mt19937(7));

        std::vector<std::uint32_t> edges = dawg::Builder(made->words).edges();
        made->graphBytes = edges.size() * sizeof(std::uint32_t);
        char pattern[] = "/tmp/collections_bench_XXXXXX";
        int fd = mkstemp(pattern);
        close(fd);
        made->graphFile = pattern;
        std::ofstream(made->graphFile, std::ios::binary) << dawg::file(0, edges);
        std::atexit([] { std::remove(wordSample()->graphFile.c_str()); });
        return made;
    }();
    return sample;
}

// The CSV report needs the same counters in every run that follows the
// first one that has them, skipped runs included.
void reportWords(benchmark::State& state, const WordSample* sample, double bytes) {
    double words = sample == nullptr ? 0 : double(sample->words.size());
    state.counters["words"] = words;
    state.counters["bytes_per_word"] = words == 0 ? 0 : bytes / words;
}

// What an unordered_set of the words holds on the heap: the bucket array,
// one node per word (link, string, cached hash, allocator header) and the
// text of every word too long for the string's own buffer.
double unorderedSetBytes(const std::unordered_set<std::string>& set) {
    const double header = 16;
    double bytes = double(set.bucket_count()) * sizeof(void*);
    for (const auto& word : set) {
        bytes += sizeof(void*) + sizeof(std::string) + sizeof(std::size_t) + header;
        if (word.size() > 15) bytes += double(word.size() + 1) + header;
    }
    return bytes;
}

void BM_LexiconContains_Ours(benchmark::State& state) {
    const WordSample* sample = wordSample();
    if (sample == nullptr) {
        reportWords(state, sample, 0);
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    Lexicon lex(sample->graphFile);
    reportWords(state, sample, double(sample->graphBytes));  // the graph's bytes
    if (lex.size() != int(sample->words.size())) {
        state.SkipWithError("the word graph does not hold the word list");
        return;
    }
    for (auto _ : state) {
        int found = 0;
        for (const auto& probe : sample->probes) found += lex.contains(probe);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LexiconContains_Ours)->Unit(benchmark::kMillisecond);

void BM_LexiconContains_Std(benchmark::State& state) {
    const WordSample* sample = wordSample();
    if (sample == nullptr) {
        reportWords(state, sample, 0);
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    std::unordered_set<std::string> lex(sample->words.begin(), sample->words.end());
    reportWords(state, sample, unorderedSetBytes(lex));
    for (auto _ : state) {
        int found = 0;
        for (const auto& probe : sample->probes) {
            std::string lower = probe;  // the lexicon lower-cases its own copy too
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            found += int(lex.count(lower));
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_LexiconContains_Std)->Unit(benchmark::kMillisecond);

void BM_LexiconLoadGraph(benchmark::State& state) {
    const WordSample* sample = wordSample();
    if (sample == nullptr) {
        reportWords(state, sample, 0);
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    reportWords(state, sample, double(sample->graphBytes));
    for (auto _ : state) {
        Lexicon lex(sample->graphFile);
        benchmark::DoNotOptimize(lex.size());
    }
}
BENCHMARK(BM_LexiconLoadGraph)->Unit(benchmark::kMillisecond);

// Every line of the word list lower-cased, as a lexicon read from the text
// file holds it (apostrophes and all), and prefixes to search for: for a
// sample of the words a prefix of random length, and the same prefix with
// its last letter changed, which mostly begins no word.
struct PrefixSample {
    std::vector<std::string> words;
    std::vector<std::string> prefixes;
    std::string textFile;
};

const PrefixSample* prefixSample() {
    static PrefixSample* sample = [] () -> PrefixSample* {
        if (!wordListPresent()) return nullptr;
        auto* made = new PrefixSample;
        std::ifstream in(wordList());
        std::string line;
        std::set<std::string> unique;
        while (std::getline(in, line)) {
            for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
            unique.insert(line);
        }
        made->words.assign(unique.begin(), unique.end());
        std::mt19937 random(11);
        std::vector<std::string> sampled = made->words;
        std::shuffle(sampled.begin(), sampled.end(), random);
        sampled.resize(std::min<std::size_t>(sampled.size(), 10000));
        for (const auto& word : sampled) {
            if (word.empty()) continue;
            std::string prefix = word.substr(0, 1 + random() % word.size());
            made->prefixes.push_back(prefix);
            prefix.back() = char('a' + random() % 26);
            made->prefixes.push_back(prefix);
        }
        char pattern[] = "/tmp/collections_bench_words_XXXXXX";
        int fd = mkstemp(pattern);
        close(fd);
        made->textFile = pattern;
        std::ofstream out(made->textFile);
        for (const auto& word : made->words) out << word << '\n';
        std::atexit([] { std::remove(prefixSample()->textFile.c_str()); });
        return made;
    }();
    return sample;
}

void BM_LexiconContainsPrefix_Ours(benchmark::State& state) {
    const PrefixSample* sample = prefixSample();
    if (sample == nullptr) {
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    Lexicon lex(sample->textFile);
    if (lex.size() != int(sample->words.size())) {
        state.SkipWithError("the lexicon does not hold the word list");
        return;
    }
    for (auto _ : state) {
        int found = 0;
        for (const auto& prefix : sample->prefixes) found += lex.containsPrefix(prefix);
        benchmark::DoNotOptimize(found);
    }
    state.counters["words"] = double(sample->words.size());
    state.SetItemsProcessed(int64_t(state.iterations() * sample->prefixes.size()));
}
BENCHMARK(BM_LexiconContainsPrefix_Ours)->Unit(benchmark::kMillisecond);

// The first word not before the prefix, then whether it begins with it.
void BM_LexiconContainsPrefix_Std(benchmark::State& state) {
    const PrefixSample* sample = prefixSample();
    if (sample == nullptr) {
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    std::set<std::string> lex(sample->words.begin(), sample->words.end());
    for (auto _ : state) {
        int found = 0;
        for (const auto& prefix : sample->prefixes) {
            auto first = lex.lower_bound(prefix);
            found += first != lex.end() && first->compare(0, prefix.size(), prefix) == 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["words"] = double(sample->words.size());
    state.SetItemsProcessed(int64_t(state.iterations() * sample->prefixes.size()));
}
BENCHMARK(BM_LexiconContainsPrefix_Std)->Unit(benchmark::kMillisecond);

// The first 100,000 lines of the word list, as they stand (capitals,
// apostrophes and all), in a text file of their own.
const std::string* wordFileOf100000() {
    static std::string* name = [] () -> std::string* {
        if (!wordListPresent()) return nullptr;
        std::ifstream in(wordList());
        char pattern[] = "/tmp/collections_bench_load_XXXXXX";
        int fd = mkstemp(pattern);
        close(fd);
        auto* made = new std::string(pattern);
        std::ofstream out(*made);
        std::string line;
        for (int n = 0; n < 100000 && std::getline(in, line); n++) out << line << '\n';
        std::atexit([] { std::remove(wordFileOf100000()->c_str()); });
        return made;
    }();
    return name;
}

// A lexicon read from a text file of 100,000 words, against a set of
// strings filled line by line from the same file.
void BM_LexiconLoadText_Ours(benchmark::State& state) {
    const std::string* file = wordFileOf100000();
    if (file == nullptr) {
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    for (auto _ : state) {
        Lexicon lex(*file);
        benchmark::DoNotOptimize(lex.size());
    }
}
BENCHMARK(BM_LexiconLoadText_Ours)->Unit(benchmark::kMillisecond);

void BM_LexiconLoadText_Std(benchmark::State& state) {
    const std::string* file = wordFileOf100000();
    if (file == nullptr) {
        state.SkipWithError("no word list (Debian package wamerican)");
        return;
    }
    for (auto _ : state) {
        std::set<std::string> words;
        std::ifstream in(*file);
        std::string line;
        while (std::getline(in, line)) words.insert(line);
        benchmark::DoNotOptimize(words.size());
    }
}
BENCHMARK(BM_LexiconLoadText_Std)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
