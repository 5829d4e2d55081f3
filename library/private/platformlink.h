/*
 * platformlink.h: the Platform commands as the library's own units make
 * them. Not for student code.
 *
 * The one Platform object is a PlatformLink. Each back-end command here
 * takes the guard of the caller's turn on the link
 * (private/link/linklock.h) and carries the name of the Platform member it
 * stands for, which it hides: through a PlatformLink (a unit's pp,
 * private/platformpointer.h) only the guarded form can be called, so a
 * unit's bookkeeping, its lines and their replies are one turn, and a unit
 * that holds no guard has none to pass and does not compile. The public
 * members of Platform each take a turn of their own and call the form here
 * (platform_members.cpp).
 *
 * Platform's members that are not back-end commands (the event calls and
 * the program's end, which take their turns themselves, the console's
 * state and the file services) are reached as they are.
 */
#ifndef _platformlink_h
#define _platformlink_h

#include <string>

#include "platform.h"
#include "private/link/linklock.h"     // the guard every command takes

class PlatformLink : public Platform {
public:
    // Console
    void clearConsole(LinkGuard&);
    void setConsoleFont(LinkGuard&, const std::string& font);
    void setConsoleLocation(LinkGuard&, int x, int y);
    void setConsoleSize(LinkGuard&, double width, double height);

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

    // Text areas and buffered images
    void gtextarea_create(LinkGuard&, GObject* gobj, double width, double height);
    void gtextarea_setText(LinkGuard&, GObject* gobj, std::string text);
    std::string gtextarea_getText(LinkGuard&, const GObject* gobj);
    void gtextarea_setFont(LinkGuard&, GObject* gobj, std::string font);
    void gtextarea_setEditable(LinkGuard&, GObject* gobj, bool flag);
    void gtextarea_setBackgroundColor(LinkGuard&, GObject* gobj, std::string color);
    void gbufferedimage_constructor(LinkGuard&, GObject* gobj, double x, double y,
                                    double width, double height, int rgb);
    void gbufferedimage_fill(LinkGuard&, GObject* gobj, int rgb);
    void gbufferedimage_fillRegion(LinkGuard&, GObject* gobj, double x, double y, double width,
                                   double height, int rgb);
    std::string gbufferedimage_load(LinkGuard&, GObject* gobj, const std::string& filename);
    void gbufferedimage_resize(LinkGuard&, GObject* gobj, double width, double height, bool retain);
    void gbufferedimage_save(LinkGuard&, const GObject* gobj, const std::string& filename);
    std::string gbufferedimage_scale(LinkGuard&, const GObject* source, GObject* target, int width,
                                     int height);
    void gbufferedimage_setRGB(LinkGuard&, GObject* gobj, double x, double y, int rgb);

    // Dialogs
    int goptionpane_showConfirmDialog(LinkGuard&, std::string message, std::string title, int type,
                                      GWindow* parent);
    std::string goptionpane_showInputDialog(LinkGuard&, std::string message, std::string title,
                                            GWindow* parent);
    void goptionpane_showMessageDialog(LinkGuard&, std::string message, std::string title, int type,
                                       GWindow* parent);
    int goptionpane_showOptionDialog(LinkGuard&, std::string message, std::string title,
                                     const Vector<std::string>& options, std::string initial,
                                     GWindow* parent);
    std::string openFileDialog(LinkGuard&, std::string title, std::string mode, std::string path,
                               std::string filter);
};

// The one Platform object, which getPlatform() hands out as a Platform.
PlatformLink* getPlatformLink();

#endif // _platformlink_h
