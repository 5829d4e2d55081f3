// Queue against std::queue, in pairs BM_<Name>_Ours / BM_<Name>_Std that
// bench/run turns into ratios: 1,000,000 ints queued, then all taken out,
// so the ring passes every doubling point on the way up.
//
// Both sides run under one allocator regime, set for the whole program:
// freed memory stays in the process. Otherwise the figures hang on which
// side ran first, since glibc adapts its thresholds to the large blocks it
// has seen freed, and on the cost of fresh pages, which on a loaded virtual
// machine outweighs the queues' own work many times over. The ColdHeap pair
// shows that cost: every iteration starts with the free memory given back.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <queue>

#include "queue.h"

namespace {

const int QUEUED = 1000000;

long queueThenDrainOurs() {
    Queue<int> queue;
    for (int i = 0; i < QUEUED; i++) queue.enqueue(i);
    long sum = 0;
    while (!queue.isEmpty()) sum += queue.dequeue();
    return sum;
}

long queueThenDrainStd() {
    std::queue<int> queue;
    for (int i = 0; i < QUEUED; i++) queue.push(i);
    long sum = 0;
    while (!queue.empty()) {
        sum += queue.front();
        queue.pop();
    }
    return sum;
}

void BM_QueueEnqueueDequeue_Ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(queueThenDrainOurs());
}
BENCHMARK(BM_QueueEnqueueDequeue_Ours)->Unit(benchmark::kMillisecond);

void BM_QueueEnqueueDequeue_Std(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(queueThenDrainStd());
}
BENCHMARK(BM_QueueEnqueueDequeue_Std)->Unit(benchmark::kMillisecond);

// Every page the queue touches is a fresh one, as in a program's first run.
void returnFreeMemory(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void BM_QueueEnqueueDequeueColdHeap_Ours(benchmark::State& state) {
    for (auto _ : state) {
        returnFreeMemory(state);
        benchmark::DoNotOptimize(queueThenDrainOurs());
    }
}
BENCHMARK(BM_QueueEnqueueDequeueColdHeap_Ours)->Unit(benchmark::kMillisecond);

void BM_QueueEnqueueDequeueColdHeap_Std(benchmark::State& state) {
    for (auto _ : state) {
        returnFreeMemory(state);
        benchmark::DoNotOptimize(queueThenDrainStd());
    }
}
BENCHMARK(BM_QueueEnqueueDequeueColdHeap_Std)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Large blocks from the heap, and nothing given back to the system
    // unless a benchmark asks for it.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
