/*
 * linklock.cpp: the link lock, a recursive mutex that knows its holder, how
 * many guards the holder has, and since when the holder waits for a reply.
 */
#include "private/link/linklock.h"

#include <atomic>
#include <cstring>      // a fresh mutex is copied over the one a vanished thread held
#include <ctime>

#include <pthread.h>

namespace {

// Ready from its initialiser and never destroyed: static objects of user
// code may draw before main runs and while the program ends.
pthread_mutex_t linkMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

// Written only by the holder, read by threads that decide whether to wait.
std::atomic<bool> holderKnown{false};
std::atomic<pthread_t> holderThread{pthread_t()};
int depth = 0;      // guards the holder has; only the holder touches it

// When the holder began to read its current reply (monotonic
// milliseconds), 0 while it reads none.
std::atomic<long long> replyAwaitedSince{0};

std::atomic<bool> ending{false};
std::atomic<bool> signalReportRunning{false};
std::atomic<pthread_t> signalReporter{pthread_t()};

// While the program ends, a holder that has waited this long for its reply
// waits for the user or for an event: the end does not wait for it.
const long long HOLDER_REPLY_PATIENCE_MS = 100;

long long monotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long) now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void napOneMillisecond() {
    timespec pause = {0, 1000 * 1000};
    nanosleep(&pause, nullptr);
}

bool heldByCaller() {
    return holderKnown.load() && pthread_equal(holderThread.load(), pthread_self());
}

bool isSignalReporter() {
    return signalReportRunning.load() && pthread_equal(signalReporter.load(), pthread_self());
}

// The mutex has just been taken by the calling thread.
void enter() {
    if (depth++ == 0) {
        holderThread.store(pthread_self());
        holderKnown.store(true);
    }
}

void leave() {
    if (--depth == 0) holderKnown.store(false);
    pthread_mutex_unlock(&linkMutex);
}

// False when the holder waits for the back end: its wait ends only with
// the link, which the end is about to close.
bool lockUnlessHolderWaitsForReply() {
    while (true) {
        if (pthread_mutex_trylock(&linkMutex) == 0) {
            enter();
            return true;
        }
        long long since = replyAwaitedSince.load();
        if (since != 0 && monotonicMs() - since >= HOLDER_REPLY_PATIENCE_MS) return false;
        napOneMillisecond();
    }
}

} // namespace

LinkGuard::LinkGuard() : held(false) {
    if (isSignalReporter()) return;
    if (ending.load()) {
        held = lockUnlessHolderWaitsForReply();
        return;
    }
    pthread_mutex_lock(&linkMutex);
    enter();
    held = true;
}

LinkGuard::~LinkGuard() {
    if (held) leave();
}


AwaitingReply::AwaitingReply() : marked(heldByCaller()) {
    if (marked) {
        long long now = monotonicMs();
        replyAwaitedSince.store(now != 0 ? now : 1);
    }
}

AwaitingReply::~AwaitingReply() {
    if (marked) replyAwaitedSince.store(0);
}

void noteProgramEnding() {
    ending.store(true);
}

void noteSignalReport() {
    signalReporter.store(pthread_self());
    signalReportRunning.store(true);
}

bool linkHeldByAnotherThread() {
    return holderKnown.load() && !pthread_equal(holderThread.load(), pthread_self());
}

void forgetOtherThreadsTurnAfterFork() {
    if (heldByCaller()) return;     // the forking thread's own call goes on in the child
    const pthread_mutex_t fresh = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
    std::memcpy(&linkMutex, &fresh, sizeof fresh);
    depth = 0;
    holderKnown.store(false);
    replyAwaitedSince.store(0);
}

void releaseLinkLockForGood() {
    if (!heldByCaller()) return;
    int levels = depth;
    depth = 0;
    holderKnown.store(false);
    replyAwaitedSince.store(0);
    for (int level = 0; level < levels; level++) pthread_mutex_unlock(&linkMutex);
}
