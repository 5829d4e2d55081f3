/*
 * thread.h: threads and locks for concurrent programs.
 *
 * fork starts a function on a thread of its own and gives a Thread handle
 * to join it by; a Lock is taken in a synchronized block, inside which a
 * thread may wait for another to signal the lock:
 *
 *     Lock lock;
 *     Thread worker = fork(work);      // void work() { ... }
 *     synchronized (lock) { while (!done) lock.wait(); }
 *     join(worker);
 *
 * Thread and Lock are copyable handles: copies name the same thread or
 * lock, and its record goes with the last handle. A thread whose handles
 * are all gone without a join runs on to its end by itself.
 *
 * Locks are recursive: a thread inside a synchronized block may enter
 * another on the same lock. wait() must be called inside a synchronized
 * block on its lock; it releases the lock completely while it waits.
 * signal() wakes every thread waiting on the lock.
 *
 * An ErrorException that escapes a thread's function prints "Error: " and
 * its message on cerr and ends the whole program with status 1.
 *
 * Graphics, the console and dialogs from several threads: each library
 * call that talks to the back end is done whole, one at a time; a thread
 * that calls while another's call runs waits its turn. So threads may
 * draw, create, change and delete objects, add them to and remove them
 * from one window or compound, ask the back end, and print, all at once.
 * Each insertion into cout or cerr arrives whole: build a line first and
 * insert it in one piece, or another thread's text may come between its
 * parts. What threads cannot share:
 *   - Taking events: while one thread is in waitForEvent or waitForClick,
 *     a call of either, or of getNextEvent, in another thread raises an
 *     ErrorException.
 *   - Reading the console: while one thread reads, getLine, getInteger or
 *     getReal in another raises an ErrorException (a plain cin read waits
 *     until the other read is done).
 *   - Reading an object's own values (getX, getColor, getBounds, ...)
 *     while another thread changes that object: guard such an object with
 *     a Lock of your own.
 * While a thread waits for an event, the main thread and the threads
 * started with fork go on drawing: the wait asks the back end in short
 * turns, so a timer that another thread starts still reaches it. Only
 * when no other thread can run (all have ended or wait in join) does it
 * wait in one piece; threads started otherwise than with fork are not
 * counted, and one of them that draws then waits for that event. A pause
 * while another thread can run pauses the calling thread alone. A console
 * read or a dialog keeps the back end busy until it is answered: other
 * threads' calls wait until then.
 */
#ifndef _thread_h
#define _thread_h

#include <string>

class Lock;

class Thread {
public:
    // An empty handle (id -1), naming no thread.
    Thread();

    // A handle of the thread with the given id. A forked handle adopts
    // the reference that starting the thread made; any other takes one.
    // The label names the calling operation and is not used.
    Thread(long id, std::string label, bool forked);

    Thread(const Thread& other);
    Thread& operator=(const Thread& other);
    virtual ~Thread();

    long getId() const;

    // "Thread" and the id: "Thread1", "Thread0" for the main thread.
    std::string toString() const;

private:
    long id;
};

// Starts fn on a new thread.
Thread fork(void (*fn)());

// Waits until the thread has ended.
void join(Thread& thread);

// Offers the processor to other threads.
void yield();

// A handle of the calling thread (id 0 for the main thread).
Thread getCurrentThread();

// The lock that guards the thread table and every thread handle count.
Lock& getThreadRefCountLock();

class Lock {
public:
    Lock();
    Lock(const Lock& other);
    Lock& operator=(const Lock& other);
    ~Lock();

    // Call inside a synchronized block on this lock: releases it until
    // another thread signals, then holds it again.
    void wait();

    // Wakes every thread waiting on this lock.
    void signal();

private:
    long id;

    friend class Lock_State;
};

// The state of one synchronized block. The block's loop calls advance()
// before each pass: the first call takes the lock and lets the body run,
// the second releases it and ends the loop. Leaving the body by an
// exception or a jump releases the lock as the state ends.
class Lock_State {
public:
    explicit Lock_State(Lock& lock);
    ~Lock_State();

    Lock_State(const Lock_State&) = delete;
    Lock_State& operator=(const Lock_State&) = delete;

    bool advance();

private:
    Lock* lock;     // null once released
    bool entered;
};

#define synchronized(lock) \
    for (Lock_State synchronizedLockState(lock); synchronizedLockState.advance();)

#endif // _thread_h
