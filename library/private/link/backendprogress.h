/*
 * backendprogress.h: whether the back end is still at work, seen from
 * outside the line protocol, for the wait at the program's end. Not for
 * student code.
 *
 * The back end counts as working while
 *   - one of its threads is running or ready to run, waiting only for a
 *     processor (its state in /proc/<pid>/task/<thread>/stat: on a crowded
 *     machine a back end at work may get very little processor time),
 *   - it reads or writes anything at all (its counts in /proc/<pid>/io),
 *   - it uses the processor for more than a trickle (/proc/<pid>/stat: an
 *     idle JVM spends about one percent on its housekeeping; one that starts
 *     or draws far more, when it gets a processor), or
 *   - a reader of the program's standard output or error has not yet taken
 *     all the text there (a pipe, socket or terminal still holding text):
 *     the back end may be waiting to write more, as cat would.
 *
 *     BackendProgress progress(pid, nowMs());
 *     while (...) { progress.look(nowMs()); if (progress.idleMs(nowMs()) > limit) ... }
 *
 * Everything here is async-signal-safe (no allocation, no lock, system
 * calls only), so that a program dying of a signal can still wait.
 */
#ifndef _backendprogress_h
#define _backendprogress_h

class BackendProgress {
public:
    BackendProgress(int pid, long long nowMs);

    // Looks again; a sign of work since the last one moves it to now.
    void look(long long nowMs);

    // How long the back end has shown no sign of work.
    long long idleMs(long long nowMs) const;

private:
    int pid;
    long long lastWorkMs;
    long long ioAtLastLook;     // bytes read and written; -1 when unknown
    long long cpuAtLastWork;    // processor time in clock ticks; -1 when unknown
    long long msPerTick;
};

#endif // _backendprogress_h
