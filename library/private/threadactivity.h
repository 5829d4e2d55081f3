/*
 * threadactivity.h: whether another thread of the program can still run,
 * as the thread layer sees it. Not for student code. A thread that waits
 * for an event, or pauses, leaves the link to the others meanwhile only
 * when one of them can still use it.
 */
#ifndef _threadactivity_h
#define _threadactivity_h

// True while some thread besides the caller can run on: the main thread,
// or a thread started by fork that has not ended, unless it is parked in
// the join of a thread that has not ended either. Threads started
// otherwise than by fork are not known here (a caller of their own counts
// as the main thread).
bool anotherThreadCanRun();

#endif // _threadactivity_h
