/*
 * platform.h: the one object through which the library reaches the Java back
 * end (windows, objects, console, dialogs, timers, sounds) and the operating
 * system's file services. Student programs mostly use the classes built on
 * top of it, but may call its members too; each command takes its own turn
 * on the link, so threads that call at once keep their lines whole and get
 * their own replies:
 *
 *     double width = getPlatform()->getScreenWidth();
 *     getPlatform()->pause(500);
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
    // Each is one library call that takes its own turn on the link, for its
    // line and its reply: no other thread's line comes between them. (The
    // library's own classes reach the back end through forms of these
    // commands that take their caller's turn instead, so that a call's
    // bookkeeping and its lines are one turn: private/platformlink.h.)
    //
    // The creators of windows, timers, interactors and buffered images enter
    // their id in its table before their line is written, so an event the
    // back end sends before any reply already finds it; deleting a window or
    // a timer removes the entry first.

    // Console
    void clearConsole();
    void setConsoleFont(const std::string& font);
    void setConsoleLocation(int x, int y);
    void setConsoleSize(double width, double height);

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
    void createGWindow(const GWindow& gw, double width, double height, GObject* topCompound);
    void close(const GWindow& gw);
    void deleteGWindow(const GWindow& gw);
    void requestFocus(const GWindow& gw);
    void clear(const GWindow& gw);
    void repaint(const GWindow& gw);
    void setVisible(const GWindow& gw, bool flag);
    void setWindowTitle(const GWindow& gw, std::string title);
    double getCanvasWidth(const GWindow& gw);
    double getCanvasHeight(const GWindow& gw);
    double getScreenWidth();
    double getScreenHeight();
    void setRegionAlignment(const GWindow& gw, std::string region, std::string align);
    void addToRegion(const GWindow& gw, GObject* gobj, std::string region);
    void removeFromRegion(const GWindow& gw, GObject* gobj, std::string region);
    void draw(const GWindow& gw, const GObject* gobj);

    // Any drawable
    void deleteGObject(GObject* gobj);
    void add(GObject* compound, GObject* gobj);
    void remove(GObject* gobj);
    void sendForward(GObject* gobj);
    void sendToFront(GObject* gobj);
    void sendBackward(GObject* gobj);
    void sendToBack(GObject* gobj);
    void setVisible(GObject* gobj, bool flag);
    void setColor(GObject* gobj, std::string color);
    void scale(GObject* gobj, double sx, double sy);
    void rotate(GObject* gobj, double theta);
    bool contains(const GObject* gobj, double x, double y);
    GRectangle getBounds(const GObject* gobj);
    void setLineWidth(GObject* gobj, double lineWidth);
    void setLocation(GObject* gobj, double x, double y);
    void setSize(GObject* gobj, double width, double height);
    void setFrameRectangle(GObject* gobj, double x, double y, double width, double height);
    void setFilled(GObject* gobj, bool flag);
    void setFillColor(GObject* gobj, std::string color);

    // Shapes, labels and images
    void createGRect(GObject* gobj, double width, double height);
    void createGRoundRect(GObject* gobj, double width, double height, double corner);
    void createG3DRect(GObject* gobj, double width, double height, bool raised);
    void setRaised(GObject* gobj, bool raised);
    void createGOval(GObject* gobj, double width, double height);
    void createGArc(GObject* gobj, double width, double height, double start, double sweep);
    void setStartAngle(GObject* gobj, double angle);
    void setSweepAngle(GObject* gobj, double angle);
    void createGLine(GObject* gobj, double x0, double y0, double x1, double y1);
    void setStartPoint(GObject* gobj, double x, double y);
    void setEndPoint(GObject* gobj, double x, double y);
    void createGPolygon(GObject* gobj);
    void addVertex(GObject* gobj, double x, double y);
    GDimension createGImage(GObject* gobj, std::string filename);
    void createGLabel(GObject* gobj, std::string label);
    void setFont(GObject* gobj, std::string font);
    void setLabel(GObject* gobj, std::string label);
    double getFontAscent(const GObject* gobj);
    double getFontDescent(const GObject* gobj);
    GDimension getGLabelSize(const GObject* gobj);

    // Pauses, timers and sounds
    void pause(double delay);
    void createTimer(const GTimer& timer, double delay);
    void deleteTimer(const GTimer& timer);
    void startTimer(const GTimer& timer);
    void stopTimer(const GTimer& timer);
    void createSound(Sound* sound, std::string filename);
    void deleteSound(Sound* sound);
    void playSound(Sound* sound);

    // Interactors and compounds
    void createGButton(GObject* gobj, std::string label);
    void createGCheckBox(GObject* gobj, std::string label);
    void createGSlider(GObject* gobj, int min, int max, int value);
    void createGTextField(GObject* gobj, int nChars);
    void createGChooser(GObject* gobj);
    void setActionCommand(GObject* gobj, std::string cmd);
    GDimension getSize(GObject* gobj);
    void gbutton_setEnabled(GObject* gobj, bool flag);
    bool isSelected(GObject* gobj);
    void setSelected(GObject* gobj, bool flag);
    int getValue(GObject* gobj);
    void setValue(GObject* gobj, int value);
    std::string getText(GObject* gobj);
    void setText(GObject* gobj, std::string text);
    void addItem(GObject* gobj, std::string item);
    std::string getSelectedItem(GObject* gobj);
    void setSelectedItem(GObject* gobj, std::string item);
    void createGCompound(GObject* compound);

    // Text areas and buffered images; image positions and sizes go out as
    // whole numbers (truncated, clamped to the int range, NaN as 0)
    void gtextarea_create(GObject* gobj, double width, double height);
    void gtextarea_setText(GObject* gobj, std::string text);
    std::string gtextarea_getText(const GObject* gobj);     // Base64
    void gtextarea_setFont(GObject* gobj, std::string font);
    void gtextarea_setEditable(GObject* gobj, bool flag);
    void gtextarea_setBackgroundColor(GObject* gobj, std::string color);
    void gbufferedimage_constructor(GObject* gobj, double x, double y,
                                    double width, double height, int rgb);
    void gbufferedimage_fill(GObject* gobj, int rgb);
    void gbufferedimage_fillRegion(GObject* gobj, double x, double y, double width,
                                   double height, int rgb);
    std::string gbufferedimage_load(GObject* gobj, const std::string& filename);     // Base64
    void gbufferedimage_resize(GObject* gobj, double width, double height, bool retain);
    void gbufferedimage_save(const GObject* gobj, const std::string& filename);
    std::string gbufferedimage_scale(const GObject* source, GObject* target, int width,
                                     int height);     // Base64
    void gbufferedimage_setRGB(GObject* gobj, double x, double y, int rgb);

    // Dialogs; a null parent goes out as an empty id
    int goptionpane_showConfirmDialog(std::string message, std::string title, int type,
                                      GWindow* parent);
    std::string goptionpane_showInputDialog(std::string message, std::string title,
                                            GWindow* parent);
    void goptionpane_showMessageDialog(std::string message, std::string title, int type,
                                       GWindow* parent);
    int goptionpane_showOptionDialog(std::string message, std::string title,
                                     const Vector<std::string>& options, std::string initial,
                                     GWindow* parent);

    // The chooser starts in path: "" or "." is the current folder, a folder
    // gains a trailing separator, and every path goes out with one blank
    // appended. Returns the path chosen, as the back end answers.
    std::string openFileDialog(std::string title, std::string mode, std::string path,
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
