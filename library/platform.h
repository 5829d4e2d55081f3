/*
 * platform.h: the one object through which the library reaches the Java back
 * end (windows, objects, console, dialogs, timers, sounds) and the operating
 * system's file services. Library units call getPlatform() once and keep the
 * pointer; student programs use the classes built on top of it instead.
 */
#ifndef _platform_h
#define _platform_h

#include <string>
#include <vector>

class Platform {
public:
    Platform();
    virtual ~Platform();

    // ---- Back-end operations ----

    // ---- Operating-system file services (no back end involved) ----
};

// The single Platform object, built on first use and destroyed at exit.
Platform* getPlatform();

#endif // _platform_h
