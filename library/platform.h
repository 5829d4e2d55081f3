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
struct GWindowData;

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

private:
    // The address that names a window on the wire; the event classes build
    // their events from it.
    static GWindowData* windowDataOf(const GWindow& gw);
    friend class GWindowEvent;
    friend class GMouseEvent;
    friend class GKeyEvent;

public:

    // ---- Back-end operations ----

    // ---- Operating-system file services (no back end involved) ----
    // Names are handed to the system exactly as passed: nothing here expands
    // "~" or turns a backslash into "/" except expandPathname itself. A name
    // holding a NUL byte names no file: the tests answer false and the other
    // services fail as for any name that cannot be used.

    bool fileExists(std::string filename);      // stat succeeds; links followed
    bool isFile(std::string filename);          // a regular file; links followed
    bool isSymbolicLink(std::string filename);  // the last component itself is a link
    bool isDirectory(std::string filename);     // a folder; links followed

    // Raise "setCurrentDirectory: " or "getCurrentDirectory: " followed by
    // the system's error text.
    void setCurrentDirectory(std::string path);
    std::string getCurrentDirectory();

    // Creates one folder (a single trailing "/" is dropped first); an existing
    // folder is no error. Raises "createDirectory: " and the system's error text.
    void createDirectory(std::string path);

    std::string getDirectoryPathSeparator();    // "/"
    std::string getSearchPathSeparator();       // ":"

    // A leading "~" or "~user" becomes that home folder, then every backslash
    // becomes "/". Raises "expandPathname: No such user" for an unknown user.
    std::string expandPathname(std::string filename);

    // Replaces list with the folder's entry names but "." and "..", sorted
    // byte-wise; "" means the current folder. Raises "listDirectory: Can't
    // open " followed by the path, leaving list untouched.
    void listDirectory(std::string path, std::vector<std::string>& list);

    // The system's error text for the current errno.
    std::string os_getLastError();
};

// The single Platform object, built on first use and destroyed at exit.
Platform* getPlatform();

#endif // _platform_h
