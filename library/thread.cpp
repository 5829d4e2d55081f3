/*
 * thread.cpp: the Thread and Lock handles over the records of the thread
 * layer (tplatform-posix). Every change of a thread handle count happens
 * inside a synchronized block on the thread table lock, so handles may be
 * copied and destroyed on several threads at once.
 */
#include "thread.h"

#include "tplatform-posix.h"

namespace {

// What fork hands the new thread: the user's function. The platform layer
// copies the whole block before fork returns.
struct VoidFunctionBlock {
    void (*fn)();
    void* unused;
};
static_assert(sizeof(VoidFunctionBlock) == THREAD_ARG_BLOCK_SIZE,
              "the platform layer copies two pointer-sized words");

void forkWithVoid(void* block) {
    static_cast<VoidFunctionBlock*>(block)->fn();
}

} // namespace

// ---- Thread ----

Thread::Thread() : id(-1) {
}

Thread::Thread(long id, std::string label, bool forked) : id(id) {
    if (forked) return;
    synchronized (getThreadRefCountLock()) {
        incThreadRefCountForPlatform(int(id), label);
    }
}

Thread::Thread(const Thread& other) : Thread(other.id, "Thread(const Thread&)", false) {
}

// The new reference is taken before the old one goes, so assigning a
// handle of the same thread never lets its count reach 0.
Thread& Thread::operator=(const Thread& other) {
    synchronized (getThreadRefCountLock()) {
        incThreadRefCountForPlatform(int(other.id), "operator=");
        decThreadRefCountForPlatform(int(id));
        id = other.id;
    }
    return *this;
}

Thread::~Thread() {
    synchronized (getThreadRefCountLock()) {
        decThreadRefCountForPlatform(int(id));
    }
}

long Thread::getId() const {
    return id;
}

std::string Thread::toString() const {
    return "Thread" + std::to_string(id);
}

// ---- Free functions ----

Thread fork(void (*fn)()) {
    VoidFunctionBlock block = {fn, nullptr};
    return Thread(forkForPlatform(forkWithVoid, &block), "fork", true);
}

void join(Thread& thread) {
    joinForPlatform(int(thread.getId()));
}

void yield() {
    yieldForPlatform();
}

Thread getCurrentThread() {
    return Thread(getCurrentThreadForPlatform(), "getCurrentThread", false);
}

// Made once, even when two threads ask first at the same moment, and never
// freed: threads may still copy handles while the program ends.
Lock& getThreadRefCountLock() {
    static Lock* const lock = new Lock();
    return *lock;
}

// ---- Lock ----

Lock::Lock() : id(initLockForPlatform()) {
}

Lock::Lock(const Lock& other) : id(other.id) {
    incLockRefCountForPlatform(int(id));
}

Lock& Lock::operator=(const Lock& other) {
    incLockRefCountForPlatform(int(other.id));
    decLockRefCountForPlatform(int(id));
    id = other.id;
    return *this;
}

Lock::~Lock() {
    decLockRefCountForPlatform(int(id));
}

void Lock::wait() {
    waitForPlatform(int(id));
}

void Lock::signal() {
    signalForPlatform(int(id));
}

// ---- Lock_State ----

Lock_State::Lock_State(Lock& lock) : lock(&lock), entered(false) {
}

Lock_State::~Lock_State() {
    if (entered && lock != nullptr) unlockForPlatform(int(lock->id));
}

bool Lock_State::advance() {
    if (lock == nullptr) return false;
    if (!entered) {
        lockForPlatform(int(lock->id));
        entered = true;
        return true;
    }
    unlockForPlatform(int(lock->id));
    lock = nullptr;
    return false;
}
