/*
 * compounds_client.cpp: the program side of the nested-compounds benchmark.
 * Builds nests of TVK_COMPOUNDS_BENCH_DEPTH compounds, each held by the one
 * before it, until 100,000 compounds have been nested: from the outside in
 * (the outermost in the window first, each new one added to the deepest so
 * far) or, with TVK_COMPOUNDS_BENCH_ORDER=inside-out, from the inside in
 * reverse (each new one takes the nest built so far). Writes two figures in
 * microseconds per level on standard error: the time from the first
 * compound to the answer of a query sent after the last add, which holds
 * the program's work and the back end's together, and the processor time
 * of the program alone, the library's side. A warm-up nest of 2,000 comes
 * first, so the figures compare steady states.
 *
 * With TVK_COMPOUNDS_BENCH_WALK=1 it builds one nest of that depth instead,
 * from the outside in with a rectangle in the innermost, and times the
 * library's walks through it, which send nothing: getBounds and a contains
 * that finds the rectangle, each repeated until 2,000,000 levels have been
 * walked. Writes "walk", the depth and the nanoseconds of processor time
 * per level of each.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "gobjects.h"
#include "gwindow.h"

namespace {

const int TOTAL = 100000;
const int WARM_UP = 2000;

void nest(GWindow& window, int depth, bool outsideIn) {
    std::vector<GCompound*> compounds;
    compounds.reserve(depth);
    for (int i = 0; i < depth; i++) compounds.push_back(new GCompound());
    if (outsideIn) {
        window.add(compounds[0]);
        for (int i = 1; i < depth; i++) compounds[i - 1]->add(compounds[i]);
    } else {
        for (int i = depth - 1; i > 0; i--) compounds[i - 1]->add(compounds[i]);
        window.add(compounds[0]);
    }
}

// The processor time of this thread: a walk sends nothing, and on a busy
// machine its wall time would hold the time it waited for a processor.
double threadSeconds() {
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Nanoseconds of processor time per level of walk() repeated over a nest
// of depth levels.
template <typename Walk>
double nanosecondsPerLevel(int depth, Walk walk) {
    const long WALKED = 2000000;
    long repeats = std::max(1L, WALKED / depth);
    walk();     // the nest in the caches as far as it fits, as in the runs after
    double start = threadSeconds();
    for (long r = 0; r < repeats; r++) walk();
    return 1e9 * (threadSeconds() - start) / double(repeats * depth);
}

void timeWalks(GWindow& window, int depth) {
    std::vector<GCompound*> compounds;
    for (int i = 0; i < depth; i++) compounds.push_back(new GCompound());
    window.add(compounds[0]);
    for (int i = 1; i < depth; i++) compounds[i - 1]->add(compounds[i]);
    GRect* shape = new GRect(3, 4, 10, 5);
    compounds.back()->add(shape);
    GCompound* top = compounds[0];
    double found = 0;
    double bounds = nanosecondsPerLevel(depth, [&] { found += top->getBounds().getWidth(); });
    double hits = nanosecondsPerLevel(depth, [&] { found += top->contains(8, 6) ? 1 : 0; });
    char line[200];
    int n = std::snprintf(line, sizeof line, "walk %d %.2f %.2f (check %g)\n", depth, bounds, hits, found);
    ssize_t ignored = ::write(2, line, size_t(n));
    (void) ignored;
}

double processorSeconds() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int Main() {
    const char* depthText = std::getenv("TVK_COMPOUNDS_BENCH_DEPTH");
    const char* orderText = std::getenv("TVK_COMPOUNDS_BENCH_ORDER");
    int depth = depthText != nullptr ? std::atoi(depthText) : 1000;
    if (depth <= 0 || TOTAL % depth != 0) depth = 1000;
    bool outsideIn = orderText == nullptr || std::string(orderText) != "inside-out";

    GWindow window(200, 100);
    const char* walkText = std::getenv("TVK_COMPOUNDS_BENCH_WALK");
    if (walkText != nullptr && std::string(walkText) == "1") {
        timeWalks(window, depth);
        return 0;
    }
    nest(window, WARM_UP, outsideIn);
    double check = window.getCanvasWidth();     // the back end has caught up

    auto start = std::chrono::steady_clock::now();
    double processorStart = processorSeconds();
    for (int done = 0; done < TOTAL; done += depth) nest(window, depth, outsideIn);
    double processor = processorSeconds() - processorStart;
    check += window.getCanvasWidth();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // cerr goes to the console: the figures go straight to descriptor 2.
    char line[200];
    int n = std::snprintf(line, sizeof line, "%d %.4f %.4f (check %g)\n", depth, 1e6 * elapsed.count() / TOTAL,
                          1e6 * processor / TOTAL, check);
    ssize_t ignored = ::write(2, line, size_t(n));
    (void) ignored;
    return 0;
}
