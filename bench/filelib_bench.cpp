// Speed of the file unit: wildcard matching on ordinary names and patterns
// against fnmatch and on patterns that make a backtracking matcher explode,
// and reading a large file whole, compared with the usual standard-stream
// idiom (rates reported as MB/s).
#include "filelib.h"

#include <benchmark/benchmark.h>

#include <fnmatch.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Eight "*a" groups and a final "c" against a name of 40 "a": no match, and
// a backtracking matcher would try every way of placing the eight stars.
void BM_MatchFilenamePatternStarGroups(benchmark::State& state) {
    const std::string name(40, 'a');
    std::string pattern;
    for (int i = 0; i < 8; i++) pattern += "*a";
    pattern += "c";
    for (auto _ : state) {
        benchmark::DoNotOptimize(matchFilenamePattern(name, pattern));
    }
}
BENCHMARK(BM_MatchFilenamePatternStarGroups)->Unit(benchmark::kMicrosecond);

// Runs one match per iteration, checking its answer.
void timeMatch(benchmark::State& state, const std::string& name, const std::string& pattern, bool expected) {
    for (auto _ : state) {
        if (matchFilenamePattern(name, pattern) != expected) {
            state.SkipWithError("wrong answer");
            return;
        }
    }
}

// 30 "*a" groups and a final "b" against a name of 10,000 "a": no match.
// Goal: under 10 ms.
void BM_MatchFilenamePatternThirtyStars(benchmark::State& state) {
    std::string pattern;
    for (int i = 0; i < 30; i++) pattern += "*a";
    timeMatch(state, std::string(10000, 'a'), pattern + "b", false);
    state.counters["goal_ms"] = 10;  // shown beside the time taken
}
BENCHMARK(BM_MatchFilenamePatternThirtyStars)->Unit(benchmark::kMillisecond);

// 5,000 "*?" groups against a name of 100,000 "a": a match. Goal: under 1 s.
void BM_MatchFilenamePatternManyStarAny(benchmark::State& state) {
    std::string pattern;
    for (int i = 0; i < 5000; i++) pattern += "*?";
    timeMatch(state, std::string(100000, 'a'), pattern, true);
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_MatchFilenamePatternManyStarAny)->Unit(benchmark::kMillisecond);

// The worst case of a matcher that moves only its last star: "*", 300 "a"
// and "b" against 30,000 "a", where every run of the star re-reads the 300
// "a". cells/s is name length times pattern length matched per second.
void BM_MatchFilenamePatternLongStretchAfterStar(benchmark::State& state) {
    const std::string name(30000, 'a');
    const std::string pattern = "*" + std::string(300, 'a') + "b";
    timeMatch(state, name, pattern, false);
    state.counters["cells"] = benchmark::Counter(double(name.size()) * double(pattern.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MatchFilenamePatternLongStretchAfterStar)->Unit(benchmark::kMillisecond);

// Ordinary names and the patterns a program lists a folder with, each
// name against each pattern, against the C library's fnmatch (no flags: a
// "*" takes slashes and leading dots too, as ours does). None of these
// patterns uses what the two read differently ("^" against "!" in a set,
// the backslash), and the answers are checked to agree.
const std::vector<std::string>& ordinaryNames() {
    static const std::vector<std::string> names = {
        "words.txt", "input.txt", "scores-2024.csv", "main.cpp", "checkerboard.cpp", "vector.h",
        "README.md", "photo_0042.png", "notes", "data3.txt", "backup.txt.old", "Makefile",
    };
    return names;
}

const std::vector<std::string>& ordinaryPatterns() {
    static const std::vector<std::string> patterns = {
        "*.txt", "*.cpp", "data?.txt", "[a-m]*", "photo_*.png", "*2024*", "*.[ch]", "README*",
    };
    return patterns;
}

void BM_MatchFilenamePatternOrdinary_Ours(benchmark::State& state) {
    for (auto _ : state) {
        int matches = 0;
        for (const std::string& pattern : ordinaryPatterns()) {
            for (const std::string& name : ordinaryNames()) matches += matchFilenamePattern(name, pattern);
        }
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_MatchFilenamePatternOrdinary_Ours);

void BM_MatchFilenamePatternOrdinary_Std(benchmark::State& state) {
    for (const std::string& pattern : ordinaryPatterns()) {
        for (const std::string& name : ordinaryNames()) {
            if ((fnmatch(pattern.c_str(), name.c_str(), 0) == 0) != matchFilenamePattern(name, pattern)) {
                state.SkipWithError(("the answers differ: " + name + " " + pattern).c_str());
                return;
            }
        }
    }
    for (auto _ : state) {
        int matches = 0;
        for (const std::string& pattern : ordinaryPatterns()) {
            for (const std::string& name : ordinaryNames()) matches += fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
        }
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_MatchFilenamePatternOrdinary_Std);

const size_t LARGE_FILE_BYTES = 100u << 20;

// A 100 MB file of varied bytes (NULs and line feeds included), written once
// per run and removed at exit.
class LargeFile {
public:
    LargeFile() {
        char pattern[] = "/tmp/filelib_bench.XXXXXX";
        int fd = mkstemp(pattern);
        name = pattern;
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); i++) block[i] = static_cast<char>(i * 31 % 251);
        for (size_t written = 0; written < LARGE_FILE_BYTES; written += block.size()) {
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) break;
        }
        close(fd);
    }
    ~LargeFile() { std::remove(name.c_str()); }

    std::string name;
};

const std::string& largeFileName() {
    static LargeFile file;
    return file.name;
}

void BM_ReadEntireFile_Ours(benchmark::State& state) {
    const std::string& name = largeFileName();
    for (auto _ : state) {
        std::string text;
        if (!readEntireFile(name, text)) state.SkipWithError("cannot read the file");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LARGE_FILE_BYTES));
}
BENCHMARK(BM_ReadEntireFile_Ours)->Unit(benchmark::kMillisecond);

// The standard idiom: copy the stream buffer into a string stream.
void BM_ReadEntireFile_Std(benchmark::State& state) {
    const std::string& name = largeFileName();
    for (auto _ : state) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LARGE_FILE_BYTES));
}
BENCHMARK(BM_ReadEntireFile_Std)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
