/*
 * tplatform-posix.cpp: thread and lock records over POSIX threads.
 *
 * A thread record lives while a Thread handle names it or its thread still
 * runs: the running thread holds it too, so it never reaches a freed
 * record. Joins wait for the record's end mark, so a thread may be joined
 * again and from several threads at once; the system thread is joined by
 * the first of them, or detached when its last handle goes without a join.
 *
 * Thread records change only under the thread table lock (a Lock of this
 * unit's lock table, see thread.h). The lock table has a guard of its
 * own; a lock's nesting count changes only while its mutex is held.
 */
#include "tplatform-posix.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <utility>

#include <pthread.h>
#include <sched.h>

#include "error.h"
#include "private/link/backendlink.h" // the back end finishes before the error ends the program
#include "private/link/linklock.h"    // the error line does not wait for a thread stuck on the link
#include "private/freeids.h"
#include "private/threadactivity.h"
#include "private/threadrecords.h"
#include "strlib.h"
#include "thread.h"

Map<void*, MemInfo> chunks;

namespace {

// What has become of the system thread; it is joined or detached once.
enum class SystemThread { UNCLAIMED, JOINED, DETACHED };

struct ThreadData {
    int id;
    pthread_t handle;
    void (*fn)(void*);
    void* arg;                  // the record's own copy of the argument block
    int refCount;               // Thread handles naming the id
    bool handleKnown = false;   // handle filled in after creation
    bool ended = false;         // fn has returned; until then the thread holds the record
    int parkedJoiners = 0;      // joins waiting for this thread's end, counted as parked
    SystemThread system = SystemThread::UNCLAIMED;

    ThreadData(void (*fn)(void*), const void* block)
        : id(0), handle(), fn(fn), arg(new char[THREAD_ARG_BLOCK_SIZE]), refCount(1) {
        std::memcpy(arg, block, THREAD_ARG_BLOCK_SIZE);
    }

    ~ThreadData() {
        delete[] static_cast<char*>(arg);
    }

    ThreadData(const ThreadData&) = delete;
    ThreadData& operator=(const ThreadData&) = delete;
};

struct LockData {
    pthread_mutex_t mutex;      // recursive
    pthread_cond_t condition;
    int lockCount = 0;          // how often the holder holds the mutex
    int owner = -1;             // the holder's thread id, -1 while free
    int refCount = 1;           // Lock handles naming the id

    LockData() {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        pthread_cond_init(&condition, nullptr);
    }

    ~LockData() {
        pthread_cond_destroy(&condition);
        pthread_mutex_destroy(&mutex);
    }

    LockData(const LockData&) = delete;
    LockData& operator=(const LockData&) = delete;
};

// ---- Which threads can run (anotherThreadCanRun) ----
// A thread counts as parked while it waits in the join of a thread that
// still runs. The thread that ends un-parks its joiners before it stops
// counting as running itself, so a reader that takes the running count
// first never sees too few threads able to run.

std::atomic<int> threadsRunning{0};     // started here and not ended
std::atomic<int> threadsParked{0};

// ---- Thread table (guarded by the thread table lock) ----

int nextThread = 1;

// Made on first use and never freed, like the table lock itself: threads
// may still end while the program's statics are destroyed.
Map<int, ThreadData*>& getThreadDataMap() {
    static Map<int, ThreadData*>* const table = new Map<int, ThreadData*>();
    return *table;
}

int getNextFreeThread() {
    int id = 0;
    synchronized (getThreadRefCountLock()) {
        id = chooseFreeId(nextThread, getThreadDataMap());
    }
    return id;
}

// Removes and frees a record that neither a handle nor its thread holds.
void forgetThread(ThreadData* record) {
    getThreadDataMap().remove(record->id);
    delete record;
}

// ---- Thread-specific data: each started thread's own record ----

pthread_key_t createThreadDataKey() {
    pthread_key_t key;
    pthread_key_create(&key, nullptr);
    return key;
}

pthread_key_t getThreadDataKey() {
    static const pthread_key_t key = createThreadDataKey();
    return key;
}

// The calling thread's record, or null for a thread not started here.
ThreadData* currentRecord() {
    return static_cast<ThreadData*>(pthread_getspecific(getThreadDataKey()));
}

// ---- A thread's life ----

// What the program wrote before goes out first, as ordinary output: in the
// console window cerr shares cout's buffer, and a cerr untied from cout
// would send that text along with the error line, marked as error output.
[[noreturn]] void endProgramWithError(const ErrorException& ex) {
    noteProgramEnding();
    std::cout.flush();
    std::cerr << "Error: " << ex.getMessage() << std::endl;
    std::exit(finishBackend(1));
}

// The thread lets go of its record; a record whose handles are all gone
// goes with it (its system thread was detached then).
void endThread(ThreadData* record) {
    pthread_setspecific(getThreadDataKey(), nullptr);
    Lock& tableLock = getThreadRefCountLock();
    synchronized (tableLock) {
        threadsParked -= record->parkedJoiners;
        record->parkedJoiners = 0;
        record->ended = true;
        if (record->refCount == 0) {
            forgetThread(record);
        } else {
            tableLock.signal();     // joiners wait for the end mark
        }
    }
    threadsRunning--;
}

void* startThread(void* data) {
    ThreadData* record = static_cast<ThreadData*>(data);
    pthread_setspecific(getThreadDataKey(), record);
    try {
        record->fn(record->arg);
    } catch (const ErrorException& ex) {
        endProgramWithError(ex);
    }
    endThread(record);
    return nullptr;
}

[[noreturn]] void joinFailure(int code) {
    error("join: Can't join thread: " + std::string(std::strerror(code)));
}

// ---- Lock table (guarded by lockTableGuard) ----

std::mutex lockTableGuard;
int nextLock = 1;

Map<int, LockData*>& getLockDataMap() {
    static Map<int, LockData*>* const table = new Map<int, LockData*>();
    return *table;
}

int getNextFreeLock() {
    return chooseFreeId(nextLock, getLockDataMap());
}

// The record stays valid after the guard is released: the caller's own
// handle holds a reference to it.
LockData* findLock(int id) {
    std::lock_guard<std::mutex> guard(lockTableGuard);
    return getLockDataMap().get(id);
}

// Whether the calling thread holds the lock. The nesting count is read
// only once the mutex is ours: it is above 0 then only when we held the
// mutex before this test took it once more.
bool heldByCaller(LockData* lock) {
    if (pthread_mutex_trylock(&lock->mutex) != 0) return false;
    bool held = lock->lockCount > 0;
    pthread_mutex_unlock(&lock->mutex);
    return held;
}

} // namespace

// ---- Threads ----

int forkForPlatform(void (*fn)(void*), void* arg) {
    std::unique_ptr<ThreadData> made(new ThreadData(fn, arg));
    ThreadData* record = made.get();
    int id = 0;
    synchronized (getThreadRefCountLock()) {
        id = getNextFreeThread();
        record->id = id;
        getThreadDataMap().put(id, record);
        made.release();
    }

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);
    pthread_t handle;
    threadsRunning++;       // from now on: a wait in another thread must leave it the link
    int code = pthread_create(&handle, &attributes, startThread, record);
    pthread_attr_destroy(&attributes);
    if (code != 0) threadsRunning--;

    Lock& tableLock = getThreadRefCountLock();
    synchronized (tableLock) {
        if (code != 0) {
            forgetThread(record);
        } else {
            record->handle = handle;
            record->handleKnown = true;
            tableLock.signal();     // a join may already wait for it
        }
    }
    if (code != 0) error("fork: Can't create new thread");
    return id;
}

void joinForPlatform(int id) {
    Lock& tableLock = getThreadRefCountLock();
    bool mustJoin = false;
    pthread_t handle{};
    synchronized (tableLock) {
        ThreadData* record = getThreadDataMap().get(id);
        if (record == nullptr) error("join: bad id: " + integerToString(id));
        // Waiting for its own end would never return.
        if (record == currentRecord()) joinFailure(EDEADLK);
        if (!record->ended) {
            record->parkedJoiners++;    // the end of the thread un-parks this join
            threadsParked++;
        }
        while (!record->ended || !record->handleKnown) tableLock.wait();
        if (record->system == SystemThread::UNCLAIMED) {
            record->system = SystemThread::JOINED;
            handle = record->handle;
            mustJoin = true;
        }
    }
    if (!mustJoin) return;
    int code = pthread_join(handle, nullptr);
    if (code != 0) joinFailure(code);
}

// The main thread and the running threads started here, less the caller,
// less the parked ones: the running count is read first (see above).
bool anotherThreadCanRun() {
    int running = threadsRunning.load();
    return running - threadsParked.load() > 0;
}

int getCurrentThreadForPlatform() {
    ThreadData* record = currentRecord();
    return record == nullptr ? 0 : record->id;
}

void yieldForPlatform() {
    sched_yield();
}

void incThreadRefCountForPlatform(int id, std::string) {
    ThreadData* record = getThreadDataMap().get(id);
    if (record != nullptr) record->refCount++;
}

// Handles exist only after creation, so the handle is known when the last
// of them goes.
void decThreadRefCountForPlatform(int id) {
    ThreadData* record = getThreadDataMap().get(id);
    if (record == nullptr || --record->refCount > 0) return;
    if (record->system == SystemThread::UNCLAIMED) {
        pthread_detach(record->handle);
        record->system = SystemThread::DETACHED;
    }
    if (record->ended) forgetThread(record);
}

int countThreadRecords() {
    int count = 0;
    synchronized (getThreadRefCountLock()) {
        count = getThreadDataMap().size();
    }
    return count;
}

// ---- Locks ----

int initLockForPlatform() {
    std::unique_ptr<LockData> record(new LockData());
    std::lock_guard<std::mutex> guard(lockTableGuard);
    int id = getNextFreeLock();
    getLockDataMap().put(id, record.get());
    record.release();
    return id;
}

void incLockRefCountForPlatform(int id) {
    std::lock_guard<std::mutex> guard(lockTableGuard);
    getLockDataMap().get(id)->refCount++;
}

void decLockRefCountForPlatform(int id) {
    std::lock_guard<std::mutex> guard(lockTableGuard);
    LockData* record = getLockDataMap().get(id);
    if (--record->refCount > 0) return;
    getLockDataMap().remove(id);
    delete record;
}

void lockForPlatform(int id) {
    LockData* lock = findLock(id);
    pthread_mutex_lock(&lock->mutex);
    if (lock->lockCount++ == 0) lock->owner = getCurrentThreadForPlatform();
}

void unlockForPlatform(int id) {
    LockData* lock = findLock(id);
    if (--lock->lockCount == 0) lock->owner = -1;
    pthread_mutex_unlock(&lock->mutex);
}

// A condition wait releases a recursive mutex only once, so a waiter inside
// nested blocks would keep the lock from every thread that could wake it:
// all but one level are released first, and the count is restored after.
void waitForPlatform(int id) {
    LockData* lock = findLock(id);
    if (!heldByCaller(lock)) {
        error("Lock::wait: wait must be called inside a synchronized block on this lock");
    }
    int depth = lock->lockCount;
    lock->lockCount = 0;
    lock->owner = -1;
    for (int level = 1; level < depth; level++) pthread_mutex_unlock(&lock->mutex);
    pthread_cond_wait(&lock->condition, &lock->mutex);
    for (int level = 1; level < depth; level++) pthread_mutex_lock(&lock->mutex);
    lock->lockCount = depth;
    lock->owner = getCurrentThreadForPlatform();
}

void signalForPlatform(int id) {
    pthread_cond_broadcast(&findLock(id)->condition);
}

// ---- Allocation-tracking store ----

MemInfo::MemInfo() : count(0) {
}

MemInfo::~MemInfo() = default;

MemInfo& MemInfo::operator=(const MemInfo& other) {
    count = other.count;
    caller = other.caller;
    return *this;
}

MemInfo& MemInfo::operator=(MemInfo&& other) {
    if (this == &other) return *this;
    count = other.count;
    caller = std::move(other.caller);
    other.caller.clear();
    return *this;
}

void store(void* address, std::string caller) {
    if (chunks.containsKey(address)) {
        chunks[address].count++;
    } else {
        MemInfo& info = chunks[address];
        info.count = 1;
        info.caller = caller;
    }
}

void storeDel(void* address) {
    chunks[address].count--;
}
