/*
 * gtimer.h: a timer that lives in the back end and reports each tick as a
 * timer event. GTimer is a copyable handle: all copies name the same timer.
 *
 *     GTimer timer(1000);          // delay in milliseconds
 *     timer.start();
 *     GEvent e = waitForEvent(TIMER_CLASS);
 *
 * When the last handle of a timer goes, the timer is retired: its id leaves
 * the library's timer table and the back end is told to delete it, so no
 * later tick can reach the freed shared record.
 */
#ifndef _gtimer_h
#define _gtimer_h

class Platform;

// The shared record of one timer; its address is the timer's id.
class GTimerData {
public:
    int refCount;   // live GTimer handles pointing here
};

class GTimer {
public:
    explicit GTimer(double delay);

    // A handle sharing data; a null pointer gives a handle that names no
    // timer and touches no count.
    GTimer(GTimerData* data);

    GTimer(const GTimer& src);
    GTimer& operator=(const GTimer& src);
    virtual ~GTimer();

    void start();
    void stop();

    bool operator==(GTimer t2);
    bool operator!=(GTimer t2);

private:
    void release();

    GTimerData* timerData;

    friend class PlatformLink;     // the platform's commands name it by its data on the wire
    friend class GTimerEvent;
};

#endif // _gtimer_h
