/*
 * tplatform-posix.h: the operating-system side of threads and locks, over
 * POSIX threads. Student programs use the handles of thread.h; these
 * functions are theirs.
 *
 * Threads and locks are named by small integer ids. Each thread started
 * here and each lock has a record that counts the handles naming it and
 * goes with the last of them. The thread table is guarded by the thread
 * table lock (getThreadRefCountLock() in thread.h); the lock table guards
 * itself.
 */
#ifndef _tplatform_posix_h
#define _tplatform_posix_h

#include <cstddef>
#include <string>

#include "map.h"

// The argument block of a new thread: two pointer-sized words, copied.
const size_t THREAD_ARG_BLOCK_SIZE = 2 * sizeof(void*);

// ---- Threads ----

// Starts a thread running fn on a copy of the block at arg and returns its
// id; the record's one handle reference belongs to the caller. Fails with
// "fork: Can't create new thread".
int forkForPlatform(void (*fn)(void*), void* arg);

// Waits until the thread has ended; joining it again, or from several
// threads at once, returns once it has ended. Fails with "join: bad id: "
// for an id the table does not hold, or "join: Can't join thread: " and
// the system's text (a thread joining itself).
void joinForPlatform(int id);

// The calling thread's id; 0 for a thread not started by forkForPlatform.
int getCurrentThreadForPlatform();

void yieldForPlatform();

// Count one handle more or fewer; ids the table does not hold are ignored.
// Called with the thread table lock held. The label names the caller.
void incThreadRefCountForPlatform(int id, std::string label);
void decThreadRefCountForPlatform(int id);

// ---- Locks (recursive, each with a condition to wait on) ----

int initLockForPlatform();
void incLockRefCountForPlatform(int id);
void decLockRefCountForPlatform(int id);
void lockForPlatform(int id);
void unlockForPlatform(int id);

// Releases the lock however often the caller holds it, waits for a
// signal, and holds it again as often as before. Fails when the caller
// does not hold the lock.
void waitForPlatform(int id);

// Wakes every thread waiting on the lock.
void signalForPlatform(int id);

// ---- Allocation-tracking store (kept for debugging; takes no lock) ----

struct MemInfo {
    int count;             // live allocations recorded at one address
    std::string caller;    // who made the first of them

    MemInfo();
    MemInfo(const MemInfo& other) = default;
    ~MemInfo();
    MemInfo& operator=(const MemInfo& other);
    MemInfo& operator=(MemInfo&& other);   // leaves other's caller empty
};

extern Map<void*, MemInfo> chunks;

void store(void* address, std::string caller);
void storeDel(void* address);

#endif // _tplatform_posix_h
