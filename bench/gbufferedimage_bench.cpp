// Reading a pixel payload, the reply of a buffered image's load or scale:
// Base64 decoding and parsing, with no back end involved.
// Pairs named BM_<Name>_Ours / BM_<Name>_Std are compared by bench/run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "base64.h"
#include "grid.h"
#include "private/link/pixelpayload.h"

namespace {

// A picture as the back end sends it: the width, the height and one
// "#RRGGBB" line per pixel, in Base64. 1500 by 1000 pixels is 16 MB.
std::string encodedPicture(int width, int height) {
    std::string text = std::to_string(width) + "\n" + std::to_string(height) + "\n";
    char colour[16];
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            std::snprintf(colour, sizeof colour, "#%06X\n", (x * 2654435761u + y * 40503u) & 0xFFFFFF);
            text += colour;
        }
    }
    return Base64::encode(text);
}

// Goal: at least 200 MB/s of Base64 text. The baseline reads the same
// decoded text the plain standard-library way: getline and stoul per line.
void BM_PixelPayload_Ours(benchmark::State& state) {
    std::string reply = encodedPicture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        PixelPayload picture = readPixelPayload(reply, "load");
        benchmark::DoNotOptimize(picture.pixels[picture.height - 1][picture.width - 1]);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_PixelPayload_Ours)->Args({1500, 1000})->Unit(benchmark::kMillisecond);

void BM_PixelPayload_Std(benchmark::State& state) {
    std::string reply = encodedPicture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        std::istringstream in(Base64::decode(reply));
        std::string line;
        std::getline(in, line);
        int width = std::stoi(line);
        std::getline(in, line);
        int height = std::stoi(line);
        Grid<int> pixels;
        pixels.resize(height, width, false);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                std::getline(in, line);
                pixels[y][x] = int(std::stoul(line.substr(1), nullptr, 16) & 0xFFFFFF);
            }
        }
        benchmark::DoNotOptimize(pixels[height - 1][width - 1]);
    }
    state.SetBytesProcessed(state.iterations() * reply.size());
}
BENCHMARK(BM_PixelPayload_Std)->Args({1500, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
