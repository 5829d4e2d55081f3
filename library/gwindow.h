/*
 * gwindow.h: graphics windows, the colour texts used throughout the graphics
 * classes, and a few free functions that talk to the back end (pause, the
 * screen size, ending the program).
 *
 *     GWindow gw(800, 600);
 *     gw.setColor("red");
 *     gw.fillRect(0, 0, 100, 75);
 *
 * A GWindow is a handle: copies share one GWindowData, whose address names
 * the window on the wire. The data and its top compound live until the
 * program ends, so a handle made later from the bare pointer stays usable.
 *
 * Colours are texts: one of 13 names (case, blanks and underscores ignored)
 * or "#rrggbb" (opaque) or "#aarrggbb", listed at GWindow::setColor. Packed
 * colours are ints laid out as 0xAARRGGBB, so a plain 0xRRGGBB value is
 * fully transparent.
 */
#ifndef _gwindow_h
#define _gwindow_h

#include <string>

#include "gobjects.h"
#include "gtypes.h"

class GInteractor;
class LinkGuard;
class Platform;

// The shared state behind every copy of one window handle.
struct GWindowData {
    double windowWidth = 0;         // requested at creation, never updated
    double windowHeight = 0;
    std::string windowTitle;
    std::string color;              // drawing colour of the shortcuts, as last set
    bool visible = false;
    GCompound* topCompound = nullptr;   // the objects added to the window, in drawing order
};

class GWindow {
public:
    GWindow();                                          // 500 by 300, visible
    explicit GWindow(bool visible);
    // The canvas may be at most 4096 pixels a side; a larger size raises an
    // ErrorException before anything is made.
    GWindow(double width, double height);
    GWindow(double width, double height, bool visible);
    explicit GWindow(GWindowData* windowData);          // a handle over existing data; sends nothing
    virtual ~GWindow();                                 // the window and its data stay

    // A handle made from a null pointer has no window behind it: members
    // that need the window's data raise an ErrorException, and those that
    // only forward a command send the id "0x0".

    void close();
    void requestFocus();
    void repaint();
    void clear();       // removes every added object, then clears the canvas

    void setVisible(bool flag);
    bool isVisible() const;

    // A colour text is one of the 13 names black, darkgray, gray,
    // lightgray, white, red, yellow, green, cyan, blue, magenta, orange and
    // pink (case, blanks and underscores ignored: "Light_Gray" is
    // lightgray), or "#" and hexadecimal digits: "#rrggbb" (opaque) or
    // "#aarrggbb" (alpha first; 00 is fully transparent). Any other text is
    // drawn in black, and the back end says so once per name.
    // Stored as given and used by the shortcuts; getColor normalises it and
    // fails on a text that names no colour.
    void setColor(std::string color);
    void setColor(int rgb);
    std::string getColor() const;

    double getWidth() const;
    double getHeight() const;
    double getCanvasWidth() const;      // asks the back end
    double getCanvasHeight() const;

    void setWindowTitle(std::string title);
    std::string getWindowTitle() const;

    // Paints the object's current look once; the window does not keep it.
    void draw(const GObject& obj);
    void draw(const GObject* obj);
    void draw(GObject* obj);
    void draw(GObject& obj, double x, double y);    // moves the object for good first
    void draw(GObject* obj, double x, double y);

    // Added objects stay in the window until removed; the window never
    // deletes them.
    void add(GObject* obj);
    void add(GObject* obj, double x, double y);
    void remove(GObject* obj);
    GObject* getGObjectAt(double x, double y) const;    // topmost, or null

    // Shortcuts drawing with a temporary shape in the window's colour text
    // as stored; what they draw is not kept, so getGObjectAt never finds it.
    void drawRect(double x, double y, double width, double height);
    void drawRect(const GRectangle& bounds);
    void fillRect(double x, double y, double width, double height);
    void fillRect(const GRectangle& bounds);
    void drawOval(double x, double y, double width, double height);
    void drawOval(const GRectangle& bounds);
    void fillOval(double x, double y, double width, double height);
    void fillOval(const GRectangle& bounds);
    void drawLine(double x0, double y0, double x1, double y1);
    void drawLine(const GPoint& p0, const GPoint& p1);

    // A line of length r from (x0, y0) in the direction theta (degrees,
    // counter-clockwise on screen); returns its end, to chain the next line.
    GPoint drawPolarLine(double x0, double y0, double r, double theta);
    GPoint drawPolarLine(const GPoint& p0, double r, double theta);

    // The border regions around the canvas hold controls and labels outside
    // the canvas and its added objects: getGObjectAt and clear never see
    // them, and the object must live while it is in a region. The back end
    // knows the regions "NORTH", "SOUTH", "WEST" and "EAST", and the
    // alignments "LEFT", "CENTER" and "RIGHT" ("TOP" and "BOTTOM" for the
    // side regions); names it does not know change nothing.
    void addToRegion(GInteractor* interactor, std::string region);
    void addToRegion(GLabel* label, std::string region);
    void removeFromRegion(GInteractor* interactor, std::string region);
    void removeFromRegion(GLabel* label, std::string region);
    void setRegionAlignment(std::string region, std::string align);

    bool operator==(GWindow other) const;
    bool operator!=(GWindow other) const;

private:
    void initGWindow(double width, double height, bool visible);
    // Raises on a handle without data. The data is shared by every handle
    // and thread, so it is reached only within a turn on the link.
    GWindowData& data(LinkGuard& hold, const char* member) const;
    template <typename BoxShape>
    void paintBox(const char* member, double x, double y, double width, double height, bool fill);

    GWindowData* windowData;

    // The window is named by its data's address: on the wire by the
    // platform's commands, and in the events that happen in it.
    friend class PlatformLink;
    friend class GWindowEvent;
    friend class GMouseEvent;
    friend class GKeyEvent;
};

// Waits until the back end has paused for the delay, passed on unchanged
// (milliseconds to the back end); events arriving meanwhile are queued.
void pause(double delay);

double getScreenWidth();
double getScreenHeight();

// Ends the program as closeConsoleAndExit (console.h) does: what cout
// holds is sent, and the back end delivers all the console text and the
// pictures before the program exits with status 0.
[[noreturn]] void exitGraphics();

// The packed colour of a colour text; fails on an unknown name or a
// malformed "#" form.
int convertColorToRGB(const std::string& colorName);

// "#RRGGBB" for an opaque colour, "#AARRGGBB" otherwise (upper-case digits).
std::string convertRGBToColor(int rgb);

#endif // _gwindow_h
