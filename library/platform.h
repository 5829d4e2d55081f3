/*
 * platform.h: the one object through which the library reaches the Java back
 * end (windows, objects, console, dialogs, timers, sounds) and the operating
 * system's file services. Library units call getPlatform() once and keep the
 * pointer; student programs use the classes built on top of it instead.
 */
#ifndef _platform_h
#define _platform_h

// Types the link's own commands name.
class GEvent;
class GObject;
class GTimer;
class GWindow;

#include <string>
#include <vector>

class Platform {
public:
    Platform();
    virtual ~Platform();

    // ---- Back-end link: console, events, end, and the id-table commands ----
    // Before the link is open (and always in the no-console mode) every
    // back-end operation raises an ErrorException and writes nothing.

    void clearConsole();
    void setConsoleFont(const std::string& font);
    void setConsoleLocation(int x, int y);
    void setConsoleSize(double width, double height);

    // True while the console stream buffer waits for a typed line.
    bool isBlockedForConsoleIO();

    // Ends the back end and the program with status 0; never returns. During
    // a console read the back end is sent SIGTERM, otherwise the exit command.
    [[noreturn]] void exitGraphics();

    // The oldest queued event; the mask only tells the back end what to report.
    GEvent getNextEvent(int eventMask);     // the empty event when there is none
    GEvent waitForEvent(int eventMask);

    // Each enters or removes its id-table entry before its line is written,
    // so an event the back end sends before any reply already finds it.
    void createGWindow(const GWindow& gw, double width, double height, GObject* topCompound);
    void close(const GWindow& gw);
    void deleteGWindow(const GWindow& gw);
    void createTimer(const GTimer& timer, double delay);
    void deleteTimer(const GTimer& timer);
    void createGButton(GObject* gobj, std::string label);
    void createGCheckBox(GObject* gobj, std::string label);
    void createGSlider(GObject* gobj, int min, int max, int value);
    void createGTextField(GObject* gobj, int nChars);
    void createGChooser(GObject* gobj);
    void gbufferedimage_constructor(GObject* gobj, double x, double y,
                                    double width, double height, int rgb);

    // ---- Back-end operations ----

    // ---- Operating-system file services (no back end involved) ----
};

// The single Platform object, built on first use and destroyed at exit.
Platform* getPlatform();

#endif // _platform_h
