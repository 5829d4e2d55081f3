/*
 * objects_client.cpp: the program side of the object-deletion benchmark.
 * Adds rectangles to a window, TVK_OBJECTS_BENCH_COUNT at a time, and then
 * deletes them in the order they were added, until 100,000 have come and
 * gone; writes the time per object on standard error. The time runs from
 * the first add to the answer of a query sent after the last delete, so it
 * holds the program's work and the back end's together. A warm-up round
 * of 2,000 objects comes first, so the figures compare steady states.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "gobjects.h"
#include "gwindow.h"

namespace {

const int TOTAL = 100000;
const int WARM_UP = 2000;

void addThenDelete(GWindow& window, int count) {
    std::vector<GRect*> made;
    made.reserve(count);
    for (int i = 0; i < count; i++) {
        GRect* rect = new GRect(i % 800, i % 600, 10, 10);
        window.add(rect);
        made.push_back(rect);
    }
    for (GRect* rect : made) delete rect;
}

} // namespace

int Main() {
    const char* countText = std::getenv("TVK_OBJECTS_BENCH_COUNT");
    int count = countText != nullptr ? std::atoi(countText) : 1000;
    if (count <= 0 || TOTAL % count != 0) count = 1000;

    GWindow window(800, 600);
    addThenDelete(window, WARM_UP);
    double check = window.getCanvasWidth();     // the back end has caught up

    auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < TOTAL; done += count) addThenDelete(window, count);
    check += window.getCanvasWidth();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // cerr goes to the console: the figure goes straight to descriptor 2.
    char line[200];
    int n = std::snprintf(line, sizeof line, "%d %.4f (check %g)\n", count, 1e6 * elapsed.count() / TOTAL, check);
    ssize_t ignored = ::write(2, line, size_t(n));
    (void) ignored;
    return 0;
}
