/*
 * backendprogress.h: whether the back end is still at work, seen from
 * outside the line protocol, for the wait at the program's end. Not for
 * student code.
 *
 * The back end counts as working while
 *   - one of its threads stays running or ready to run, waiting only for a
 *     processor, at every look for a second without sleeping in between
 *     (its state in /proc/<pid>/task/<thread>/stat, its sleeps in
 *     .../status): on a crowded machine a back end at work may get very
 *     little processor time, while an idle JVM's service threads, woken by
 *     their timers, are caught waiting for a processor now and then, for
 *     half a second at most,
 *   - it reads or writes anything at all (its counts in /proc/<pid>/io; an
 *     idle JVM reads and writes nothing),
 *   - it uses the processor for more than its housekeeping (/proc/<pid>/stat:
 *     an idle JVM spends about one percent on it; one that starts or draws
 *     far more, when it gets a processor), or
 *   - a reader of the program's standard output or error has not yet taken
 *     all the text there (a pipe, socket or terminal still holding text):
 *     the back end may be waiting to write more, as cat would.
 *
 *     BackendProgress progress(pid, nowMs());
 *     while (...) { progress.look(nowMs()); if (progress.idleMs(nowMs()) > limit) ... }
 *
 * Each look is taken in two steps: lookAtBackend reads what there is to
 * see, and BackendProgress::take judges it against the looks before, so
 * that the judging can be given looks recorded elsewhere.
 *
 * Everything here is async-signal-safe (no allocation, no lock, system
 * calls only), so that a program dying of a signal can still wait.
 */
#ifndef _backendprogress_h
#define _backendprogress_h

// A thread of the back end found running or ready to run.
struct RunnableThread {
    int id;                 // its thread id
    long long sleeps;       // how often it has gone to sleep so far (its
                            // voluntary context switches); -1 when unknown
};

// What one look at the back end found; -1 for a count that could not be read.
struct BackendLook {
    // The most runnable threads one look keeps; more are left out.
    static const int MOST_RUNNABLE = 32;

    long long ioBytes = -1;         // read and written so far, files, pipes and sockets alike
    long long cpuTicks = -1;        // processor time of all its threads so far, in clock ticks
    int runnableCount = 0;
    RunnableThread runnable[MOST_RUNNABLE];
    bool readerBehind = false;      // the program's standard output or error holds text not yet read
};

// Looks at the back end with process id pid in /proc, and at the program's
// own standard output and error.
BackendLook lookAtBackend(int pid);

class BackendProgress {
public:
    // Takes its first look at the back end now.
    BackendProgress(int pid, long long nowMs);

    // Starts from a first look taken otherwise, whose clock ticks last
    // msEachTick milliseconds; look() then has no back end to look at.
    BackendProgress(const BackendLook& first, long long nowMs, long long msEachTick);

    // Looks again (take(lookAtBackend(pid), nowMs)).
    void look(long long nowMs);

    // Judges a new look; a sign of work since the last one moves the last
    // work to now.
    void take(const BackendLook& found, long long nowMs);

    // How long the back end has shown no sign of work.
    long long idleMs(long long nowMs) const;

private:
    // A thread runnable at every look since sinceMs, with as many sleeps.
    struct Stretch {
        int thread;
        long long sleeps;
        long long sinceMs;
    };

    // Whether a thread of found has stayed runnable long enough to be at
    // work; keeps the stretches of found's runnable threads for the next look.
    bool runnableForLong(const BackendLook& found, long long nowMs);

    int pid;
    long long lastWorkMs;
    long long ioAtLastLook;     // -1 when unknown
    long long cpuAtLastWork;    // -1 when unknown
    long long msPerTick;
    int stretchCount;           // the threads runnable at the last look
    Stretch stretches[BackendLook::MOST_RUNNABLE];
};

#endif // _backendprogress_h
