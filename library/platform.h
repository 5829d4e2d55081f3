/*
 * platform.h: the one object through which the library reaches the Java back
 * end (windows, objects, console, dialogs, timers, sounds) and the operating
 * system's file services. Each library unit that talks to the back end keeps
 * its own pointer to it (private/platformpointer.h); student programs use the
 * classes built on top of it instead.
 */
#ifndef _platform_h
#define _platform_h

#include <string>
#include <vector>

// Types the commands name.
class GEvent;
class GObject;
class GTimer;
class GWindow;
class GDimension;
class LinkGuard;
class GRectangle;
class Sound;
template <typename ValueType> class Vector;

class Platform {
public:
    Platform();
    virtual ~Platform();

    // ---- Back-end commands ----
    // Each sends one command line; the ones returning a value wait for the
    // back end's reply. Windows are named by their data's address, timers by
    // their shared record's, every other object by its own. Before the link
    // is open (and always in the no-console mode) every back-end operation
    // raises an ErrorException and writes nothing.
    //
    // Each takes the guard of the caller's turn on the link
    // (private/link/linklock.h). A library call takes its guard where it
    // begins, so that its own bookkeeping, its lines and their replies are
    // one turn; code that holds no guard has none to pass and does not
    // compile. The event calls and the program's end take their turns
    // themselves: the event wait leaves the link to the others between
    // its turns.
    //
    // The creators of windows, timers, interactors and buffered images enter
    // their id in its table before their line is written, so an event the
    // back end sends before any reply already finds it; deleting a window or
    // a timer removes the entry first.

    // Console
    void clearConsole(LinkGuard&);
    void setConsoleFont(LinkGuard&, const std::string& font);
    void setConsoleLocation(LinkGuard&, int x, int y);
    void setConsoleSize(LinkGuard&, double width, double height);

    // True while the console stream buffer waits for a typed line.
    bool isBlockedForConsoleIO();

    // Ends the back end and the program with status 0; never returns. During
    // a console read the back end is sent SIGTERM, otherwise the exit command.
    [[noreturn]] void exitGraphics();

    // Events: the oldest queued event; the mask only tells the back end what
    // to report.
    GEvent getNextEvent(int eventMask);     // the empty event when there is none
    GEvent waitForEvent(int eventMask);

    // Windows
    void createGWindow(LinkGuard&, const GWindow& gw, double width, double height, GObject* topCompound);
    void close(LinkGuard&, const GWindow& gw);
    void deleteGWindow(LinkGuard&, const GWindow& gw);
    void requestFocus(LinkGuard&, const GWindow& gw);
    void clear(LinkGuard&, const GWindow& gw);
    void repaint(LinkGuard&, const GWindow& gw);
    void setVisible(LinkGuard&, const GWindow& gw, bool flag);
    void setWindowTitle(LinkGuard&, const GWindow& gw, std::string title);
    double getCanvasWidth(LinkGuard&, const GWindow& gw);
    double getCanvasHeight(LinkGuard&, const GWindow& gw);
    double getScreenWidth(LinkGuard&);
    double getScreenHeight(LinkGuard&);
    void setRegionAlignment(LinkGuard&, const GWindow& gw, std::string region, std::string align);
    void addToRegion(LinkGuard&, const GWindow& gw, GObject* gobj, std::string region);
    void removeFromRegion(LinkGuard&, const GWindow& gw, GObject* gobj, std::string region);
    void draw(LinkGuard&, const GWindow& gw, const GObject* gobj);

    // Any drawable
    void deleteGObject(LinkGuard&, GObject* gobj);
    void add(LinkGuard&, GObject* compound, GObject* gobj);
    void remove(LinkGuard&, GObject* gobj);
    void sendForward(LinkGuard&, GObject* gobj);
    void sendToFront(LinkGuard&, GObject* gobj);
    void sendBackward(LinkGuard&, GObject* gobj);
    void sendToBack(LinkGuard&, GObject* gobj);
    void setVisible(LinkGuard&, GObject* gobj, bool flag);
    void setColor(LinkGuard&, GObject* gobj, std::string color);
    void scale(LinkGuard&, GObject* gobj, double sx, double sy);
    void rotate(LinkGuard&, GObject* gobj, double theta);
    bool contains(LinkGuard&, const GObject* gobj, double x, double y);
    GRectangle getBounds(LinkGuard&, const GObject* gobj);
    void setLineWidth(LinkGuard&, GObject* gobj, double lineWidth);
    void setLocation(LinkGuard&, GObject* gobj, double x, double y);
    void setSize(LinkGuard&, GObject* gobj, double width, double height);
    void setFrameRectangle(LinkGuard&, GObject* gobj, double x, double y, double width, double height);
    void setFilled(LinkGuard&, GObject* gobj, bool flag);
    void setFillColor(LinkGuard&, GObject* gobj, std::string color);

    // Shapes, labels and images
    void createGRect(LinkGuard&, GObject* gobj, double width, double height);
    void createGRoundRect(LinkGuard&, GObject* gobj, double width, double height, double corner);
    void createG3DRect(LinkGuard&, GObject* gobj, double width, double height, bool raised);
    void setRaised(LinkGuard&, GObject* gobj, bool raised);
    void createGOval(LinkGuard&, GObject* gobj, double width, double height);
    void createGArc(LinkGuard&, GObject* gobj, double width, double height, double start, double sweep);
    void setStartAngle(LinkGuard&, GObject* gobj, double angle);
    void setSweepAngle(LinkGuard&, GObject* gobj, double angle);
    void createGLine(LinkGuard&, GObject* gobj, double x0, double y0, double x1, double y1);
    void setStartPoint(LinkGuard&, GObject* gobj, double x, double y);
    void setEndPoint(LinkGuard&, GObject* gobj, double x, double y);
    void createGPolygon(LinkGuard&, GObject* gobj);
    void addVertex(LinkGuard&, GObject* gobj, double x, double y);
    GDimension createGImage(LinkGuard&, GObject* gobj, std::string filename);
    void createGLabel(LinkGuard&, GObject* gobj, std::string label);
    void setFont(LinkGuard&, GObject* gobj, std::string font);
    void setLabel(LinkGuard&, GObject* gobj, std::string label);
    double getFontAscent(LinkGuard&, const GObject* gobj);
    double getFontDescent(LinkGuard&, const GObject* gobj);
    GDimension getGLabelSize(LinkGuard&, const GObject* gobj);

    // Pauses, timers and sounds
    void pause(LinkGuard&, double delay);
    void createTimer(LinkGuard&, const GTimer& timer, double delay);
    void deleteTimer(LinkGuard&, const GTimer& timer);
    void startTimer(LinkGuard&, const GTimer& timer);
    void stopTimer(LinkGuard&, const GTimer& timer);
    void createSound(LinkGuard&, Sound* sound, std::string filename);
    void deleteSound(LinkGuard&, Sound* sound);
    void playSound(LinkGuard&, Sound* sound);

    // Interactors and compounds
    void createGButton(LinkGuard&, GObject* gobj, std::string label);
    void createGCheckBox(LinkGuard&, GObject* gobj, std::string label);
    void createGSlider(LinkGuard&, GObject* gobj, int min, int max, int value);
    void createGTextField(LinkGuard&, GObject* gobj, int nChars);
    void createGChooser(LinkGuard&, GObject* gobj);
    void setActionCommand(LinkGuard&, GObject* gobj, std::string cmd);
    GDimension getSize(LinkGuard&, GObject* gobj);
    void gbutton_setEnabled(LinkGuard&, GObject* gobj, bool flag);
    bool isSelected(LinkGuard&, GObject* gobj);
    void setSelected(LinkGuard&, GObject* gobj, bool flag);
    int getValue(LinkGuard&, GObject* gobj);
    void setValue(LinkGuard&, GObject* gobj, int value);
    std::string getText(LinkGuard&, GObject* gobj);
    void setText(LinkGuard&, GObject* gobj, std::string text);
    void addItem(LinkGuard&, GObject* gobj, std::string item);
    std::string getSelectedItem(LinkGuard&, GObject* gobj);
    void setSelectedItem(LinkGuard&, GObject* gobj, std::string item);
    void createGCompound(LinkGuard&, GObject* compound);

    // Text areas and buffered images; image positions and sizes go out as
    // whole numbers (truncated, clamped to the int range, NaN as 0)
    void gtextarea_create(LinkGuard&, GObject* gobj, double width, double height);
    void gtextarea_setText(LinkGuard&, GObject* gobj, std::string text);
    std::string gtextarea_getText(LinkGuard&, const GObject* gobj);     // Base64
    void gtextarea_setFont(LinkGuard&, GObject* gobj, std::string font);
    void gtextarea_setEditable(LinkGuard&, GObject* gobj, bool flag);
    void gtextarea_setBackgroundColor(LinkGuard&, GObject* gobj, std::string color);
    void gbufferedimage_constructor(LinkGuard&, GObject* gobj, double x, double y,
                                    double width, double height, int rgb);
    void gbufferedimage_fill(LinkGuard&, GObject* gobj, int rgb);
    void gbufferedimage_fillRegion(LinkGuard&, GObject* gobj, double x, double y, double width,
                                   double height, int rgb);
    std::string gbufferedimage_load(LinkGuard&, GObject* gobj, const std::string& filename);     // Base64
    void gbufferedimage_resize(LinkGuard&, GObject* gobj, double width, double height, bool retain);
    void gbufferedimage_save(LinkGuard&, const GObject* gobj, const std::string& filename);
    std::string gbufferedimage_scale(LinkGuard&, const GObject* source, GObject* target, int width,
                                     int height);     // Base64
    void gbufferedimage_setRGB(LinkGuard&, GObject* gobj, double x, double y, int rgb);

    // Dialogs; a null parent goes out as an empty id
    int goptionpane_showConfirmDialog(LinkGuard&, std::string message, std::string title, int type,
                                      GWindow* parent);
    std::string goptionpane_showInputDialog(LinkGuard&, std::string message, std::string title,
                                            GWindow* parent);
    void goptionpane_showMessageDialog(LinkGuard&, std::string message, std::string title, int type,
                                       GWindow* parent);
    int goptionpane_showOptionDialog(LinkGuard&, std::string message, std::string title,
                                     const Vector<std::string>& options, std::string initial,
                                     GWindow* parent);

    // The chooser starts in path: "" or "." is the current folder, a folder
    // gains a trailing separator, and every path goes out with one blank
    // appended. Returns the path chosen, as the back end answers.
    std::string openFileDialog(LinkGuard&, std::string title, std::string mode, std::string path,
                               std::string filter);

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
