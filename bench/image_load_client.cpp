/*
 * image_load_client.cpp: the program side of the image-load benchmark, run
 * by bench/image_load_run.sh against the real back end. It saves a picture
 * of 1500 by 1000 pixels, then times
 *   - GBufferedImage::load of that file through the back end: the back end
 *     reads the file and answers with one reply line of about 16 MB, which
 *     the link reads one byte per call, and the payload is decoded;
 *   - the same reply bytes read through a plain pipe, one byte per call
 *     (the link's own way) and 64 KiB per call (a plain read).
 * Each figure is the median of several runs; MB/s counts reply bytes.
 *
 * Environment: TVK_IMAGE_BENCH_FILE (the picture's path) and
 * TVK_IMAGE_BENCH_RUNS (how many runs of each, default 3).
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base64.h"
#include "gbufferedimage.h"

namespace {

const int WIDTH = 1500;
const int HEIGHT = 1000;

// Median seconds of runs of the action.
double medianSeconds(int runs, const std::function<void()>& action) {
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        auto start = std::chrono::steady_clock::now();
        action();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The reply line that the back end sends for the image's pixels.
std::string replyLine(const GBufferedImage& image) {
    std::string text = std::to_string(int(image.getWidth())) + "\n" + std::to_string(int(image.getHeight())) + "\n";
    for (int y = 0; y < image.getHeight(); y++) {
        for (int x = 0; x < image.getWidth(); x++) text += image.getRGBString(x, y) + "\n";
    }
    return "result:" + Base64::encode(text) + "\n";
}

// Sends the bytes through a pipe and reads them back, chunk bytes per read call.
void throughPipe(const std::string& bytes, size_t chunk) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    std::thread writer([&] {
        for (size_t done = 0; done < bytes.size();) {
            ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(ends[1]);
    });
    std::vector<char> buffer(chunk);
    size_t total = 0;
    for (ssize_t n; (n = read(ends[0], buffer.data(), chunk)) > 0;) total += size_t(n);
    writer.join();
    close(ends[0]);
    if (total != bytes.size()) std::abort();
}

// cout and cerr go to the back end's console: the figures go straight to descriptor 2.
void report(const char* what, double seconds, size_t bytes) {
    char line[200];
    int n = std::snprintf(line, sizeof line, "%-34s %8.3f s  %8.1f MB/s\n", what, seconds, bytes / seconds / 1e6);
    ssize_t ignored = ::write(2, line, size_t(n));
    (void) ignored;
}

} // namespace

int Main() {
    const char* fileText = std::getenv("TVK_IMAGE_BENCH_FILE");
    const char* runsText = std::getenv("TVK_IMAGE_BENCH_RUNS");
    std::string file = fileText != nullptr ? fileText : "image_load_bench.png";
    int runs = std::max(1, runsText != nullptr ? std::atoi(runsText) : 3);

    // Bands of colour, so that the file is a picture rather than one colour.
    GBufferedImage picture(WIDTH, HEIGHT, 0xFFFFFF);
    for (int band = 0; band < 100; band++) {
        picture.fillRegion(band * 15, 0, 15, HEIGHT, (band * 2654435761u) & 0xFFFFFF);
        picture.fillRegion(0, band * 10, WIDTH, 3, (band * 40503u) & 0xFFFFFF);
    }
    picture.save(file);

    GBufferedImage loaded;
    double load = medianSeconds(runs, [&] { loaded.load(file); });
    if (loaded.countDiffPixels(picture) != 0) {
        ssize_t ignored = ::write(2, "image_load_client: the loaded picture differs\n", 46);
        (void) ignored;
        return 1;
    }
    std::string reply = replyLine(loaded);
    double byteReads = medianSeconds(runs, [&] { throughPipe(reply, 1); });
    double blockReads = medianSeconds(runs, [&] { throughPipe(reply, 65536); });

    char title[100];
    int n = std::snprintf(title, sizeof title, "reply of %zu bytes (%d by %d pixels)\n", reply.size(), WIDTH, HEIGHT);
    ssize_t ignored = ::write(2, title, size_t(n));
    (void) ignored;
    report("load through the back end", load, reply.size());
    report("pipe, one byte per read call", byteReads, reply.size());
    report("pipe, 64 KiB per read call", blockReads, reply.size());
    return 0;
}
