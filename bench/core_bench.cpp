// Core utilities against their standard-library counterparts.
// Pairs named BM_<Name>_Ours / BM_<Name>_Std are compared by bench/run.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base64.h"
#include "hashcode.h"
#include "strlib.h"

namespace {

// Numbers as they arrive in back-end replies.
const std::vector<std::string> INTEGER_TEXTS = {"0", "800", "-45", "1234567", "75", "600", "-1", "2147483647"};
// Each text is also in a form std::from_chars reads in full, exponents included ("-3.5E2" gives
// -350). It takes a minus sign but no leading plus, so a text such as "+7" would leave the Std
// loop's value at 0.
const std::vector<std::string> REAL_TEXTS = {"12.5", "-3.5E2", "800", "0.333333", "1e-05", "100.25", "7", "-0.5"};

// std::from_chars does not skip white space itself. The loop needs no end check: an empty or
// all-blank text stops it at the string's terminating NUL. The pointer returned points into text,
// so it is good only as long as that string is.
const char* skipLeadingBlanks(const std::string& text) {
    const char* p = text.data();
    while (*p == ' ') p++;
    return p;
}

void BM_StringToInteger_Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : INTEGER_TEXTS) benchmark::DoNotOptimize(stringToInteger(text));
    }
    // An item is one text converted, so each pass of the outer loop counts 8.
    state.SetItemsProcessed(state.iterations() * INTEGER_TEXTS.size());
}
BENCHMARK(BM_StringToInteger_Ours);

void BM_StringToInteger_Std(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : INTEGER_TEXTS) {
            // from_chars leaves value untouched when it fails and its error code is not looked at,
            // so a text it cannot read counts as 0.
            int value = 0;
            std::from_chars(skipLeadingBlanks(text), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * INTEGER_TEXTS.size());
}
BENCHMARK(BM_StringToInteger_Std);

void BM_StringToReal_Ours(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : REAL_TEXTS) benchmark::DoNotOptimize(stringToReal(text));
    }
    state.SetItemsProcessed(state.iterations() * REAL_TEXTS.size());
}
BENCHMARK(BM_StringToReal_Ours);

void BM_StringToReal_Std(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& text : REAL_TEXTS) {
            double value = 0;
            std::from_chars(skipLeadingBlanks(text), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * REAL_TEXTS.size());
}
BENCHMARK(BM_StringToReal_Std);

void BM_HashString_Ours(benchmark::State& state) {
    std::string key = "0x55d0c2a4b6f0";   // an id text, as the id tables hash them
    for (auto _ : state) benchmark::DoNotOptimize(hashCode(key));
}
BENCHMARK(BM_HashString_Ours);

void BM_HashString_Std(benchmark::State& state) {
    std::string key = "0x55d0c2a4b6f0";
    std::hash<std::string> hasher;
    for (auto _ : state) benchmark::DoNotOptimize(hasher(key));
}
BENCHMARK(BM_HashString_Std);

// The size is that of the raw bytes; the text returned is about a third longer. The bytes run
// through 1 to 255 and are never 0: i = 0, 1, 2 give 1, 132, 8. As 131 and 255 share no factor,
// all 255 values come up before the pattern repeats.
std::string payload(std::size_t bytes) {
    std::string raw(bytes, '\0');
    for (std::size_t i = 0; i < bytes; i++) raw[i] = static_cast<char>(1 + (i * 131) % 255);
    return Base64::encode(raw);
}

// Goal: at least 1 GB/s of Base64 text on a 16 MB pixel payload. The
// baseline copies the same text once, the least any decoder must do.
void BM_Base64Decode_Ours(benchmark::State& state) {
    std::string text = payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Base64::decode(text));
    // The rate counts the Base64 text read, not the bytes decoded from it, and the Std twin counts
    // the same length, so the two compare directly.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Base64Decode_Ours)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_Base64Decode_Std(benchmark::State& state) {
    std::string text = payload(static_cast<std::size_t>(state.range(0)));
    // Builds and frees a new string in each iteration, so the allocation is timed along with the
    // copy.
    for (auto _ : state) benchmark::DoNotOptimize(std::string(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Base64Decode_Std)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
