/*
 * backendprogress_test.cpp: what counts as the back end's work at the
 * program's end. Recorded looks are judged as the wait takes them, one
 * every 50 milliseconds: an idle back end is stopped 5 seconds after the
 * program's end, one at work never. And one look at this test's own
 * process: a busy thread is seen runnable, a sleeping one not.
 */
#include "private/link/backendprogress.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The wait's own figures: a look every 50 milliseconds, a stop after 5
// seconds without a sign of work; clock ticks of 10 milliseconds.
const long long LOOK_MS = 50;
const long long STALL_MS = 5000;
const long long MS_PER_TICK = 10;

// What the back end shows at the look taken n looks after the program's
// end (look 0 starts the wait).
using Recording = std::function<BackendLook(int n)>;

// When the wait would stop the back end: the time of the first look at
// which it has shown no work for STALL_MS; -1 when that never comes in
// twice that time.
long long stopTimeMs(const Recording& recording) {
    BackendProgress progress(recording(0), 0, MS_PER_TICK);
    for (int n = 1; n * LOOK_MS <= 2 * STALL_MS; n++) {
        long long now = n * LOOK_MS;
        progress.take(recording(n), now);
        if (progress.idleMs(now) >= STALL_MS) return now;
    }
    return -1;
}

// An idle back end: counters at rest, no thread runnable.
BackendLook idleLook() {
    BackendLook look;
    look.ioBytes = 52000;
    look.cpuTicks = 160;
    return look;
}

BackendLook withRunnable(BackendLook look, int thread, long long sleeps) {
    look.runnable[look.runnableCount++] = {thread, sleeps};
    return look;
}

// The processor time of an idle JVM's housekeeping, as measured on a
// processor shared with busy loops: 2 ticks at once now and then, right
// after the program's end here, and 1 tick every second and a half.
long long housekeepingTicks(int n) {
    return (n >= 5 ? 2 : 0) + n * LOOK_MS / 1500;
}

TEST(BackendProgress, AnIdleBackEndIsStoppedFiveSecondsAfterTheProgramsEnd) {
    struct Case {
        const char* how;
        Recording recording;
    };
    const std::vector<Case> cases = {
        {"nothing moves", [](int) { return idleLook(); }},
        // A service thread of the JVM, woken by its timer, caught while it
        // waits for a processor on a crowded machine.
        {"a thread runnable at one look in twenty, asleep at the others",
         [](int n) { return n % 20 == 7 ? withRunnable(idleLook(), 4021, n) : idleLook(); }},
        // The JVM's own sampler wakes every 50 milliseconds, as the looks
        // come: caught at each of many looks, it has slept between them.
        {"a thread runnable at every look, asleep between each two",
         [](int n) { return withRunnable(idleLook(), 4021, 300 + n); }},
        // A wakeup that waited 450 milliseconds for a processor, about as
        // long as the idle JVM's threads were seen to stay runnable.
        {"a thread runnable at ten looks in a row without sleeping, every two seconds",
         [](int n) { return n % 40 < 10 ? withRunnable(idleLook(), 4021, n / 40) : idleLook(); }},
        // Some thread at every look, never the same at two in a row.
        {"two threads runnable at looks by turns",
         [](int n) { return withRunnable(idleLook(), 4021 + n % 2, 300 + n / 2); }},
        {"processor time moving as housekeeping does",
         [](int n) {
             BackendLook look = idleLook();
             look.cpuTicks += housekeepingTicks(n);
             return look;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(STALL_MS, stopTimeMs(c.recording)) << c.how;
    }
}

TEST(BackendProgress, ABackEndAtWorkIsNeverStopped) {
    struct Case {
        const char* how;
        Recording recording;
    };
    const std::vector<Case> cases = {
        // Starved of processor time: ready to run all along.
        {"a thread runnable at every look without sleeping",
         [](int) { return withRunnable(idleLook(), 4030, 12); }},
        // A thread at work that waits now and then, for a lock or its
        // collector, and is starved again when it may go on.
        {"a thread runnable at every look, asleep once in two seconds",
         [](int n) { return withRunnable(idleLook(), 4030, 12 + n / 40); }},
        {"a thread runnable without sleeping among others caught by chance",
         [](int n) { return withRunnable(withRunnable(idleLook(), 4021, 300 + n), 4030, 12); }},
        {"processor time moving by a tick at each look",
         [](int n) {
             BackendLook look = idleLook();
             look.cpuTicks += n;
             return look;
         }},
        {"processor time moving by 4 ticks a second",
         [](int n) {
             BackendLook look = idleLook();
             look.cpuTicks += n * LOOK_MS * 4 / 1000;
             return look;
         }},
        {"bytes read or written once in four seconds",
         [](int n) {
             BackendLook look = idleLook();
             look.ioBytes += n / 80;
             return look;
         }},
        {"the program's output waiting for its reader",
         [](int) {
             BackendLook look = idleLook();
             look.readerBehind = true;
             return look;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(-1, stopTimeMs(c.recording)) << c.how;
    }
}

// ---- One look at a real process: this test's own ----

bool listsRunnable(const BackendLook& look, int thread) {
    for (int i = 0; i < look.runnableCount; i++) {
        if (look.runnable[i].id == thread) return true;
    }
    return false;
}

long long sleepsIn(const BackendLook& look, int thread) {
    for (int i = 0; i < look.runnableCount; i++) {
        if (look.runnable[i].id == thread) return look.runnable[i].sleeps;
    }
    return -2;
}

TEST(LookAtBackend, ABusyThreadIsSeenRunnableWithItsSleepsAndASleepingOneIsNot) {
    std::atomic<bool> stop(false);
    std::atomic<int> busyId(0), sleepingId(0);
    std::thread busy([&] {
        busyId = int(::gettid());
        while (!stop) {
        }
    });
    int wake[2];
    ASSERT_EQ(0, ::pipe(wake));
    std::thread sleeping([&] {
        sleepingId = int(::gettid());
        char byte;
        ssize_t ignored = ::read(wake[0], &byte, 1);
        (void) ignored;
    });
    while (busyId == 0 || sleepingId == 0) std::this_thread::yield();
    usleep(100000);     // the sleeping thread has reached its read

    BackendLook first = lookAtBackend(int(::getpid()));
    char file[] = "/tmp/backendprogress_testXXXXXX";
    int fd = ::mkstemp(file);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(5, ::write(fd, "bytes", 5));
    ::close(fd);
    ::unlink(file);
    BackendLook second = lookAtBackend(int(::getpid()));

    EXPECT_TRUE(listsRunnable(first, busyId));
    EXPECT_TRUE(listsRunnable(second, busyId));
    EXPECT_GE(sleepsIn(first, busyId), 0);
    EXPECT_EQ(sleepsIn(first, busyId), sleepsIn(second, busyId));   // it never slept
    EXPECT_FALSE(listsRunnable(first, sleepingId));
    EXPECT_GE(second.ioBytes, first.ioBytes + 5);
    EXPECT_GE(first.cpuTicks, 0);

    stop = true;
    busy.join();
    ASSERT_EQ(1, ::write(wake[1], "x", 1));
    sleeping.join();
    ::close(wake[0]);
    ::close(wake[1]);
}

} // namespace
