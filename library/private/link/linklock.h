/*
 * linklock.h: the one lock that keeps the back-end link whole when several
 * threads use graphics, the console or dialogs. Not for student code.
 *
 * Every library call that talks to the back end holds it for its whole
 * work: its own bookkeeping (a compound's list, a window's data, the id
 * tables, the event queue), its command lines and its reply. So no two
 * threads write into one line, and a query's reply is read by the thread
 * that asked. The lock is recursive: an operation made of others takes it
 * again for each of them.
 *
 * A guard is also the token of its turn. What reaches the back end takes
 * the caller's guard by reference (the send calls of CommandLine and the
 * Platform commands as the library's units reach them; the public members
 * take a turn of their own), and so do the accessors of the shared state
 * that changes without a command (a window's data, a compound's children).
 * Code that holds no guard has none to pass, and a guard made on the spot
 * cannot be passed (a temporary does not bind), so a call that forgets the
 * lock does not compile. The guard is taken where the library call begins,
 * before its bookkeeping, and handed down:
 *
 *     void GObject::setVisible(bool flag) {
 *         LinkGuard hold;
 *         visible = flag;
 *         pp->setVisible(hold, this, flag);
 *     }
 *
 * The compiler sees that a guard is held, not that it was taken early
 * enough: that part is the rule above. The id tables take the lock
 * themselves, and the event queue is reached by the event calls and, while
 * a reply is read, by the receiver of event lines. The event calls and the
 * program's end take their turns themselves: a wait holds the lock for one
 * request at a time and leaves it to the other threads in between. A
 * console read or a dialog holds it until it is answered.
 *
 * A thread that wants it while another holds it waits its turn. Two paths
 * never wait for a thread that is itself waiting for the back end (a typed
 * line, a dialog's answer, an event), since only the end of the link ends
 * such a wait: the report of a fatal signal, which takes the lock not at
 * all, and the program's end (from noteProgramEnding on), which stops
 * waiting for a holder that has been waiting for a reply for a while. Each
 * line goes out in one write, so even then no line is cut into another.
 */
#ifndef _linklock_h
#define _linklock_h

// Takes the lock for as long as it lives (see above for the two paths that
// go on without it). Neither copied nor moved: a reference to it is the
// proof of the turn.
class LinkGuard {
public:
    LinkGuard();
    ~LinkGuard();

    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;

private:
    bool held;
};

// Marks the calling thread, which holds the lock, as reading a reply from
// the back end for as long as the object lives.
class AwaitingReply {
public:
    AwaitingReply();
    ~AwaitingReply();

    AwaitingReply(const AwaitingReply&) = delete;
    AwaitingReply& operator=(const AwaitingReply&) = delete;

private:
    bool marked;
};

// The program has begun to end: from now on a guard stops waiting for a
// holder that waits for the back end, and goes on without the lock.
void noteProgramEnding();

// The calling thread reports a fatal signal: its guards take nothing from
// now on. Safe in a signal handler.
void noteSignalReport();

// True while a thread other than the caller holds the lock (a guard that
// went on without it, at the end, may find it so).
bool linkHeldByAnotherThread();

// In a child of the system's fork, where only the thread that forked goes
// on: a turn another thread held at the fork is never given back there, so
// the child forgets it. Called first thing in the child.
void forgetOtherThreadsTurnAfterFork();

// The calling thread will never return to the guards it holds (it waits
// for the program's end): it lets go of the lock completely.
void releaseLinkLockForGood();

#endif // _linklock_h
