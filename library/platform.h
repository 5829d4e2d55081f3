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
