/*
 * thread_test.cpp: threads and their handles, joins, locks with
 * synchronized blocks, wait and signal.
 *
 * Every test that can block in the library runs under a watchdog, so a
 * deadlock fails the run with a message instead of hanging it. Threads
 * started by the tests share state through the globals next to them; the
 * test's join (or the lock named) orders every read after the writes.
 */
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pthread.h>

#include "error.h"
#include "map.h"
#include "private/freeids.h"
#include "private/threadrecords.h"
#include "support/error_of.h"
#include "support/scripted_backend.h"
#include "thread.h"
#include "tplatform-posix.h"

// The test program is linked with --wrap=pthread_create (tests/thread.cmake):
// the library's thread creations pass through here, and a test can make
// the system refuse the next one.
std::atomic<bool> refuseNextThreadCreation{false};

extern "C" int __real_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                     void* (*start)(void*), void* arg) {
    if (refuseNextThreadCreation.exchange(false)) return EAGAIN;
    return __real_pthread_create(thread, attributes, start, arg);
}

namespace {

// ---- Helpers ----

// Ends the test program with a message when a test outlives its limit.
class Watchdog {
public:
    explicit Watchdog(int seconds) : guard([this, seconds] { watch(seconds); }) {}

    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            finished = true;
        }
        woken.notify_one();
        guard.join();
    }

private:
    void watch(int seconds) {
        std::unique_lock<std::mutex> hold(mutex);
        if (woken.wait_for(hold, std::chrono::seconds(seconds), [this] { return finished; })) return;
        std::fprintf(stderr, "%s: still running after %d seconds: a thread is stuck\n",
                     ::testing::UnitTest::GetInstance()->current_test_info()->name(), seconds);
        std::fflush(stderr);
        std::_Exit(3);
    }

    std::mutex mutex;
    std::condition_variable woken;
    bool finished = false;
    std::thread guard;   // last: it starts once the members it uses exist
};

class Bounded : public ::testing::Test {
protected:
    Watchdog watchdog{120};
};

class ThreadHandles : public Bounded {};
class ThreadJoins : public Bounded {};
class Locks : public Bounded {};
class WaitAndSignal : public Bounded {};

// Polls until the condition holds, for at most 30 seconds.
bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void napBriefly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string badId(long id) {
    return "join: bad id: " + std::to_string(id);
}

// Whether the thread table no longer holds the id: a new handle of it then
// names nothing and joining it fails. The thread must have ended (or end
// soon), since a join of a live record waits for that.
bool recordFreed(long id) {
    Thread probe(id, "probe", false);
    return errorOf([&] { join(probe); }) == badId(id);
}

void doNothing() {
}

// A thread that runs until the test lets it end.
std::atomic<bool> subjectMayEnd{false};

void runUntilReleased() {
    while (!subjectMayEnd) napBriefly();
}

// ---- Ids ----

// Ids count from 1 in a fresh program: this one runs in a new process.
TEST(ThreadIds, TheFirstThreadsOfAProgramAreThread1AndThread2) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Thread first = fork(doNothing);
            Thread second = fork(doNothing);
            join(first);
            join(second);
            std::fprintf(stderr, "%s %s\n", first.toString().c_str(), second.toString().c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "Thread1 Thread2");
}

TEST(ThreadIds, ChoosingSkipsIdsInUseAndWrapsAfterTheLast) {
    struct Case {
        const char* what;
        int next;
        std::vector<int> inUse;
        int chosen;
        int nextAfter;
    };
    const Case cases[] = {
        {"free counter", 1, {}, 1, 2},
        {"ids in use skipped", 1, {1, 2, 4}, 3, 4},
        {"the last id", 2147483646, {}, 2147483646, 1},
        {"after the last id comes 1", 2147483646, {2147483646}, 1, 2},
        {"wrapped, skipping ids in use", 2147483645, {2147483645, 2147483646, 1}, 2, 3},
    };
    for (const Case& c : cases) {
        Map<int, int> table;
        for (int id : c.inUse) table.put(id, 0);
        int next = c.next;
        EXPECT_EQ(c.chosen, chooseFreeId(next, table)) << c.what;
        EXPECT_EQ(c.nextAfter, next) << c.what;
    }
}

// ---- Fork, join, handles ----

const int PARTS = 3;
const long PART_LENGTH = 100000;
std::atomic<int> nextPart{0};
long partSums[PARTS];
long idSeenByPart[PARTS];

// Adds up its own part of 1..PARTS*PART_LENGTH and notes its own id.
void sumOnePart() {
    int part = nextPart++;
    long sum = 0;
    for (long n = part * PART_LENGTH + 1; n <= (part + 1) * PART_LENGTH; n++) sum += n;
    partSums[part] = sum;
    idSeenByPart[part] = getCurrentThread().getId();
}

TEST_F(ThreadJoins, ForkedThreadsComputeResultsThatJoinHandsOver) {
    nextPart = 0;
    std::vector<Thread> threads;
    for (int i = 0; i < PARTS; i++) threads.push_back(fork(sumOnePart));
    std::set<long> handleIds;
    for (Thread& t : threads) {
        join(t);
        handleIds.insert(t.getId());
        EXPECT_EQ("Thread" + std::to_string(t.getId()), t.toString());
    }
    const long n = PARTS * PART_LENGTH;
    EXPECT_EQ(n * (n + 1) / 2, partSums[0] + partSums[1] + partSums[2]);
    EXPECT_EQ(handleIds, std::set<long>(idSeenByPart, idSeenByPart + PARTS))
        << "each thread's own id is its handle's";
    EXPECT_EQ(size_t(PARTS), handleIds.size());
}

std::atomic<bool> nestedForkJoined{false};

void forkAndJoinOne() {
    Thread inner = fork(doNothing);
    join(inner);
    nestedForkJoined = true;
}

TEST_F(ThreadJoins, JoiningAThreadWithoutRecordFailsAndLeavesTheTableFree) {
    Thread empty;
    Thread mainThread = getCurrentThread();
    EXPECT_EQ("Thread-1", empty.toString());
    EXPECT_EQ(0, mainThread.getId());
    EXPECT_EQ(0, getCurrentThread().getId()) << "the same id every time";
    EXPECT_EQ("Thread0", mainThread.toString());
    struct Case {
        Thread handle;
        std::string message;
    };
    const std::vector<Case> cases = {
        {empty, "join: bad id: -1"},
        {mainThread, "join: bad id: 0"},
        {Thread(987654, "never started", false), "join: bad id: 987654"},
    };
    for (Case c : cases) EXPECT_EQ(c.message, errorOf([&] { join(c.handle); }));

    // The failed joins left the thread table lock free for every thread.
    Thread outer = fork(forkAndJoinOne);
    join(outer);
    EXPECT_TRUE(nestedForkJoined.load());
}

TEST_F(ThreadHandles, ARecordGoesWithItsLastHandle) {
    Thread t = fork(doNothing);
    long id = t.getId();
    join(t);
    Thread copy = t;
    Thread& same = t;
    t = same;                       // self-assignment keeps the count
    t = copy;                       // so does a handle of the same thread
    t = Thread();
    EXPECT_FALSE(recordFreed(id)) << "the copy still names it";
    copy = getCurrentThread();      // another thread's handle: one reference dropped
    EXPECT_TRUE(recordFreed(id));
}

std::atomic<bool> gateOpen{false};
std::atomic<long> idSeenAfterHandlesWent{-2};

void waitAtGateThenCopyOwnHandle() {
    while (!gateOpen) napBriefly();
    Thread me = getCurrentThread();
    Thread copy = me;
    idSeenAfterHandlesWent = copy.getId();
}

TEST_F(ThreadHandles, ARunningThreadKeepsItsRecordAfterItsHandlesAreGone) {
    gateOpen = false;
    long id = fork(waitAtGateThenCopyOwnHandle).getId();   // the only handle goes at once
    Thread again(id, "again", false);
    gateOpen = true;
    EXPECT_EQ("", errorOf([&] { join(again); })) << "the record must still be there";
    EXPECT_EQ(id, idSeenAfterHandlesWent.load());
    again = Thread();
    EXPECT_TRUE(recordFreed(id));
}

Thread joinSubject;
std::atomic<int> joinsReturned{0};
std::mutex joinFailuresGuard;
std::vector<std::string> joinFailures;

void joinTheSubject() {
    Thread mine = joinSubject;
    std::string failure = errorOf([&] { join(mine); });
    if (!failure.empty()) {
        std::lock_guard<std::mutex> hold(joinFailuresGuard);
        joinFailures.push_back(failure);
    }
    joinsReturned++;
}

TEST_F(ThreadJoins, ConcurrentAndRepeatedJoinsReturnOnceTheThreadHasEnded) {
    subjectMayEnd = false;
    joinSubject = fork(runUntilReleased);
    std::vector<Thread> joiners;
    for (int i = 0; i < 3; i++) joiners.push_back(fork(joinTheSubject));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, joinsReturned.load()) << "a join returned before the thread ended";
    subjectMayEnd = true;
    for (Thread& joiner : joiners) join(joiner);
    EXPECT_EQ(3, joinsReturned.load());
    EXPECT_THAT(joinFailures, ::testing::IsEmpty());
    EXPECT_EQ("", errorOf([] { join(joinSubject); })) << "a later join returns at once";
    EXPECT_EQ("", errorOf([] { join(joinSubject); }));
    joinSubject = Thread();
}

std::string selfJoinFailure;

void joinMyself() {
    Thread me = getCurrentThread();
    selfJoinFailure = errorOf([&] { join(me); });
}

TEST_F(ThreadJoins, AThreadJoiningItselfGetsTheSystemsDeadlockText) {
    Thread t = fork(joinMyself);
    join(t);
    EXPECT_EQ("join: Can't join thread: " + std::string(std::strerror(EDEADLK)), selfJoinFailure);
}

TEST_F(ThreadHandles, ARefusedThreadLeavesNoRecord) {
    int before = countThreadRecords();
    refuseNextThreadCreation = true;
    EXPECT_EQ("fork: Can't create new thread", errorOf([] { fork(doNothing); }));
    EXPECT_EQ(before, countThreadRecords());
    Thread t = fork(doNothing);
    EXPECT_EQ("", errorOf([&] { join(t); })) << "the next creation works";
}

// Every worker copies, assigns and drops handles of a thread that runs
// all along and of itself, while the test drops or joins the workers.
Thread sharedSubject;
std::atomic<int> workersDone{0};
std::atomic<int> workersMisnamed{0};

void churnHandles() {
    Thread subject = sharedSubject;
    Thread me = getCurrentThread();
    Thread other;
    other = subject;
    other = me;
    subject = other;
    Thread& same = me;
    me = same;
    Thread last(subject);
    if (last.getId() != getCurrentThread().getId() || sharedSubject.getId() == me.getId()) {
        workersMisnamed++;
    }
    workersDone++;
}

TEST_F(ThreadHandles, AThousandShortThreadsCopyAndDropHandles) {
    const int WORKERS = 1000;
    int before = countThreadRecords();
    workersDone = 0;
    subjectMayEnd = false;
    sharedSubject = fork(runUntilReleased);
    std::vector<Thread> kept;
    for (int i = 0; i < WORKERS; i++) {
        Thread worker = fork(churnHandles);
        if (i % 2 == 0) kept.push_back(worker);     // the others go unjoined
    }
    for (size_t i = 0; i < kept.size(); i++) {
        join(kept[i]);
        if (i % 4 == 0) join(kept[i]);
    }
    EXPECT_TRUE(eventually([] { return workersDone == WORKERS; })) << workersDone.load() << " done";
    EXPECT_EQ(0, workersMisnamed.load());
    subjectMayEnd = true;
    join(sharedSubject);
    kept.clear();
    sharedSubject = Thread();
    EXPECT_TRUE(eventually([&] { return countThreadRecords() == before; }))
        << countThreadRecords() - before << " records kept";
}

// ---- Locks and synchronized blocks ----

Lock* lockToTake = nullptr;
std::atomic<bool> lockTaken{false};

void takeTheLock() {
    synchronized (*lockToTake) {
        lockTaken = true;
    }
}

// Whether another thread can take the lock now (a stuck one trips the
// watchdog).
bool anotherThreadCanTake(Lock& lock) {
    lockToTake = &lock;
    lockTaken = false;
    Thread taker = fork(takeTheLock);
    join(taker);
    return lockTaken;
}

TEST_F(Locks, NestedBlocksOnOneLockRunOnceAndReleaseIt) {
    Lock lock;
    Lock copy = lock;
    int passes = 0;
    synchronized (lock) {
        synchronized (copy) {
            synchronized (lock) {
                passes++;
            }
        }
    }
    EXPECT_EQ(1, passes);
    EXPECT_TRUE(anotherThreadCanTake(lock));
}

TEST_F(Locks, LeavingABlockEarlyReleasesTheLock) {
    Lock lock;
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"error", [&] { synchronized (lock) { error("inside"); } }},
        {"break", [&] { synchronized (lock) { break; } }},
        {"continue", [&] { synchronized (lock) { continue; } }},
        {"return", [&] { synchronized (lock) { return; } }},
    };
    for (const Case& c : cases) {
        std::string failure = errorOf(c.leave);
        EXPECT_EQ(std::string(c.how) == "error" ? "inside" : "", failure) << c.how;
        EXPECT_TRUE(anotherThreadCanTake(lock)) << c.how;
    }
}

// Many threads count under copies of one lock, making, copying and
// dropping lock handles all the while.
Lock counterLock;
long counter = 0;
const int COUNTERS = 8;
const int INCREMENTS = 2000;

void countUnderCopies() {
    for (int i = 0; i < INCREMENTS; i++) {
        Lock copy = counterLock;
        Lock other;
        other = copy;
        Lock& same = other;
        other = same;
        synchronized (other) {
            counter++;
        }
    }
}

TEST_F(Locks, CopiesOfALockExcludeEachOtherAcrossThreads) {
    counter = 0;
    std::vector<Thread> threads;
    for (int i = 0; i < COUNTERS; i++) threads.push_back(fork(countUnderCopies));
    for (Thread& t : threads) join(t);
    EXPECT_EQ(long(COUNTERS) * INCREMENTS, counter);
}

// ---- wait and signal ----

Lock waitLock;
int waiting = 0;      // guarded by waitLock
int woken = 0;        // guarded by waitLock

void waitForOneSignal() {
    synchronized (waitLock) {
        waiting++;
        waitLock.wait();
        woken++;
    }
}

int readUnder(Lock& lock, const int& value) {
    int copy = 0;
    synchronized (lock) {
        copy = value;
    }
    return copy;
}

TEST_F(WaitAndSignal, OneSignalWakesEveryWaiter) {
    waiting = woken = 0;
    std::vector<Thread> waiters;
    for (int i = 0; i < 3; i++) waiters.push_back(fork(waitForOneSignal));
    // Each waiter counts itself and waits in one hold of the lock: once all
    // three are counted, all three are waiting.
    ASSERT_TRUE(eventually([] { return readUnder(waitLock, waiting) == 3; }));
    synchronized (waitLock) {
        waitLock.signal();
    }
    EXPECT_TRUE(eventually([] { return readUnder(waitLock, woken) == 3; }))
        << readUnder(waitLock, woken) << " of 3 woken";
    while (readUnder(waitLock, woken) < 3) waitLock.signal();   // lets a failed run end
    for (Thread& t : waiters) join(t);
}

TEST_F(WaitAndSignal, SignalWithoutWaitersDoesNothing) {
    Lock lock;
    lock.signal();
    synchronized (lock) {
        lock.signal();
    }
    EXPECT_TRUE(anotherThreadCanTake(lock));
}

// A waiter inside two blocks on one lock must let the waking thread in,
// and hold the lock as deeply as before when it wakes.
Lock nestedLock;
int nestedPhase = 0;       // guarded by nestedLock: 1 and 2 let the waiter go on
int nestedWaiterAt = 0;    // guarded by nestedLock: 1 waiting inside, 2 waiting outside
std::string nestedFailure;

void waitInsideTwoBlocks() {
    nestedFailure = errorOf([] {
        synchronized (nestedLock) {
            synchronized (nestedLock) {
                nestedWaiterAt = 1;
                while (nestedPhase < 1) nestedLock.wait();
            }
            nestedWaiterAt = 2;      // still held once here
            while (nestedPhase < 2) nestedLock.wait();
        }
    });
}

void moveNestedWaiterOn(int phase) {
    synchronized (nestedLock) {
        nestedPhase = phase;
        nestedLock.signal();
    }
}

TEST_F(WaitAndSignal, WaitingInsideNestedBlocksReleasesTheLockCompletely) {
    nestedPhase = nestedWaiterAt = 0;
    Thread waiter = fork(waitInsideTwoBlocks);
    ASSERT_TRUE(eventually([] { return readUnder(nestedLock, nestedWaiterAt) == 1; }));
    moveNestedWaiterOn(1);
    ASSERT_TRUE(eventually([] { return readUnder(nestedLock, nestedWaiterAt) == 2; }));
    moveNestedWaiterOn(2);
    join(waiter);
    EXPECT_EQ("", nestedFailure);
    EXPECT_TRUE(anotherThreadCanTake(nestedLock));
}

Lock heldElsewhere;
std::atomic<bool> holderInside{false};
std::atomic<bool> holderMayLeave{false};

void holdUntilReleased() {
    synchronized (heldElsewhere) {
        holderInside = true;
        while (!holderMayLeave) napBriefly();
    }
}

TEST_F(WaitAndSignal, WaitingOnALockNotHeldIsAnError) {
    const std::string message = "Lock::wait: wait must be called inside a synchronized block on this lock";
    Lock never;
    EXPECT_EQ(message, errorOf([&] { never.wait(); })) << "never taken";
    synchronized (never) {
    }
    EXPECT_EQ(message, errorOf([&] { never.wait(); })) << "after its block";

    holderInside = holderMayLeave = false;
    Thread holder = fork(holdUntilReleased);
    ASSERT_TRUE(eventually([] { return bool(holderInside); }));
    EXPECT_EQ(message, errorOf([] { heldElsewhere.wait(); })) << "held by another thread";
    holderMayLeave = true;
    join(holder);
}

// ---- An error escaping a thread ----

void failInThread() {
    error("m");
}

TEST(ThreadErrors, AnErrorEscapingAThreadEndsTheProgramWithStatus1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Thread t = fork(failInThread);
            join(t);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Error: m\n");
}

// The console window's text as the back end received it (each print
// command's quoted text, each println as a newline), and the part of it
// that came as error output.
struct ConsoleText {
    std::string all;
    std::string errorOutput;
};

ConsoleText consoleText(const std::vector<std::string>& received) {
    const std::string print = "QVRConsole.print(\"";
    ConsoleText text;
    for (const std::string& line : received) {
        if (line == "QVRConsole.println()") {
            text.all += "\n";
        } else if (line.rfind(print, 0) == 0) {
            size_t close = line.rfind("\",");
            std::string piece = line.substr(print.size(), close - print.size());
            text.all += piece;
            if (line.compare(close, std::string::npos, "\",true)") == 0) text.errorOutput += piece;
        }
    }
    return text;
}

// Through the console window, the program's earlier output sits in the
// console's buffer. With cerr untied from cout (as a program may make it)
// only the thread layer's own flush sends it out as output, before the
// error line, instead of with the error line as error output.
TEST(ThreadErrors, EarlierOutputAndTheErrorLineReachTheConsoleWindow) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        std::cerr.tie(nullptr);
        std::cout << "before the thread";   // no flush
        Thread t = fork(failInThread);
        join(t);
        return 0;
    });
    EXPECT_EQ(1, out.status) << out.stderrText;
    ConsoleText text = consoleText(out.received);
    EXPECT_EQ("before the threadError: m\n", text.all);
    EXPECT_EQ("Error: m", text.errorOutput);
}

// ---- The allocation-tracking store ----

TEST(AllocationStore, CountsPerAddressAndKeepsTheFirstCaller) {
    int stored = 0;
    int neverStored = 0;
    store(&stored, "first");
    store(&stored, "second");
    storeDel(&neverStored);
    EXPECT_EQ(2, chunks[&stored].count);
    EXPECT_EQ("first", chunks[&stored].caller);
    EXPECT_EQ(-1, chunks[&neverStored].count);
    EXPECT_EQ("", chunks[&neverStored].caller);
    storeDel(&stored);
    storeDel(&stored);
    EXPECT_TRUE(chunks.containsKey(&stored)) << "kept at 0";
    EXPECT_EQ(0, chunks[&stored].count);
    chunks.clear();

    MemInfo source;
    source.count = 3;
    source.caller = "maker";
    MemInfo target;
    target = std::move(source);
    EXPECT_EQ(3, target.count);
    EXPECT_EQ("maker", target.caller);
    EXPECT_EQ("", source.caller);
}

} // namespace
