/*
 * platform_members.cpp: the Platform commands as a program calls them. Each
 * is one library call: it takes its own turn on the link and makes the
 * command in the form that the library's units call with the guard of
 * their turn (private/platformlink.h, platform_commands.cpp). The lock is
 * recursive, so a caller that already holds a turn may call them too.
 *
 * Platform keeps no state of its own (the link's is file-static), so a
 * member reaches the back end through the one PlatformLink whichever
 * Platform it is called on.
 */
#include "platform.h"

#include <string>
#include <utility>

#include "gtypes.h"     // the dimensions and rectangles the queries return by value
#include "private/link/linklock.h"
#include "private/platformlink.h"

namespace {

// A command in the form that takes its caller's turn.
template <typename Result, typename... Params>
using GuardedForm = Result (PlatformLink::*)(LinkGuard&, Params...);

// Makes the command in a turn of its own.
template <typename Result, typename... Params, typename... Args>
Result inOwnTurn(GuardedForm<Result, Params...> command, Args&&... args) {
    // The guard is built before the link is looked up and destroyed after the return value has
    // been made, so one turn covers the whole command and its reply. An exception from the command
    // ends the turn as well, since the destructor runs during unwinding. The guard must keep its
    // name: an unnamed temporary would be gone at the end of its own statement, before the command
    // ran.
    LinkGuard hold;
    // Result and Params are deduced from the member pointer, Args from the arguments passed.
    // Because the packs are separate, the two lists need not match exactly: the usual conversions
    // happen at this call, so an int would be accepted for a double parameter. The parentheses are
    // needed because a call binds tighter than ->*. Returning a void expression is legal, so the
    // same template serves commands and queries.
    return (getPlatformLink()->*command)(hold, std::forward<Args>(args)...);
}

} // namespace

// ---- Console ----

void Platform::clearConsole() {
    // With no arguments beyond the guard, Params and Args are both empty and the command receives
    // just hold.
    inOwnTurn(&PlatformLink::clearConsole);
}

void Platform::setConsoleFont(const std::string& font) {
    inOwnTurn(&PlatformLink::setConsoleFont, font);
}

// The position is in whole numbers while setConsoleSize takes doubles: a caller's 99.9 becomes 99
// before the turn begins.
void Platform::setConsoleLocation(int x, int y) {
    inOwnTurn(&PlatformLink::setConsoleLocation, x, y);
}

void Platform::setConsoleSize(double width, double height) {
    inOwnTurn(&PlatformLink::setConsoleSize, width, height);
}

// ---- Windows ----

void Platform::createGWindow(const GWindow& gw, double width, double height, GObject* topCompound) {
    // The pointer is handed on as it is, null included, because this layer examines none of its
    // arguments. Any rule about topCompound belongs to the PlatformLink command.
    inOwnTurn(&PlatformLink::createGWindow, gw, width, height, topCompound);
}

void Platform::close(const GWindow& gw) {
    inOwnTurn(&PlatformLink::close, gw);
}

void Platform::deleteGWindow(const GWindow& gw) {
    inOwnTurn(&PlatformLink::deleteGWindow, gw);
}

void Platform::requestFocus(const GWindow& gw) {
    inOwnTurn(&PlatformLink::requestFocus, gw);
}

void Platform::clear(const GWindow& gw) {
    inOwnTurn(&PlatformLink::clear, gw);
}

void Platform::repaint(const GWindow& gw) {
    inOwnTurn(&PlatformLink::repaint, gw);
}

void Platform::setVisible(const GWindow& gw, bool flag) {
    // PlatformLink has setVisible for windows and for objects, so the bare name is ambiguous and
    // Result and Params could not be deduced from it. The cast picks the overload whose parameters
    // after the guard are exactly these types. If that declaration changes, this list must change
    // with it. Another command that gains an overload needs the same cast.
    inOwnTurn(GuardedForm<void, const GWindow&, bool>(&PlatformLink::setVisible), gw, flag);
}

// The by-value title is built before inOwnTurn is entered, so that work is done outside the turn.
// As a named parameter it is then forwarded as an lvalue and is not moved from.
void Platform::setWindowTitle(const GWindow& gw, std::string title) {
    inOwnTurn(&PlatformLink::setWindowTitle, gw, title);
}

double Platform::getCanvasWidth(const GWindow& gw) {
    return inOwnTurn(&PlatformLink::getCanvasWidth, gw);
}

// Width and height are two calls and so two turns. Another thread may resize the window between
// them, giving a pair that never existed together. A caller that needs a matching pair can hold a
// LinkGuard around both calls.
double Platform::getCanvasHeight(const GWindow& gw) {
    return inOwnTurn(&PlatformLink::getCanvasHeight, gw);
}

double Platform::getScreenWidth() {
    return inOwnTurn(&PlatformLink::getScreenWidth);
}

double Platform::getScreenHeight() {
    return inOwnTurn(&PlatformLink::getScreenHeight);
}

// The region comes before the alignment. Both are strings, so the compiler would not notice if
// they were exchanged.
void Platform::setRegionAlignment(const GWindow& gw, std::string region, std::string align) {
    inOwnTurn(&PlatformLink::setRegionAlignment, gw, region, align);
}

void Platform::addToRegion(const GWindow& gw, GObject* gobj, std::string region) {
    inOwnTurn(&PlatformLink::addToRegion, gw, gobj, region);
}

void Platform::removeFromRegion(const GWindow& gw, GObject* gobj, std::string region) {
    inOwnTurn(&PlatformLink::removeFromRegion, gw, gobj, region);
}

void Platform::draw(const GWindow& gw, const GObject* gobj) {
    inOwnTurn(&PlatformLink::draw, gw, gobj);
}

// ---- Any drawable ----

void Platform::deleteGObject(GObject* gobj) {
    inOwnTurn(&PlatformLink::deleteGObject, gobj);
}

// The compound comes first and the object second. Both have the same pointer type, so a swapped
// pair would still compile.
void Platform::add(GObject* compound, GObject* gobj) {
    inOwnTurn(&PlatformLink::add, compound, gobj);
}

void Platform::remove(GObject* gobj) {
    inOwnTurn(&PlatformLink::remove, gobj);
}

void Platform::sendForward(GObject* gobj) {
    inOwnTurn(&PlatformLink::sendForward, gobj);
}

void Platform::sendToFront(GObject* gobj) {
    inOwnTurn(&PlatformLink::sendToFront, gobj);
}

void Platform::sendBackward(GObject* gobj) {
    inOwnTurn(&PlatformLink::sendBackward, gobj);
}

void Platform::sendToBack(GObject* gobj) {
    inOwnTurn(&PlatformLink::sendToBack, gobj);
}

void Platform::setVisible(GObject* gobj, bool flag) {
    // This is the object overload, chosen by the cast for the same reason as in the window version
    // of setVisible.
    inOwnTurn(GuardedForm<void, GObject*, bool>(&PlatformLink::setVisible), gobj, flag);
}

void Platform::setColor(GObject* gobj, std::string color) {
    inOwnTurn(&PlatformLink::setColor, gobj, color);
}

void Platform::scale(GObject* gobj, double sx, double sy) {
    inOwnTurn(&PlatformLink::scale, gobj, sx, sy);
}

void Platform::rotate(GObject* gobj, double theta) {
    inOwnTurn(&PlatformLink::rotate, gobj, theta);
}

bool Platform::contains(const GObject* gobj, double x, double y) {
    return inOwnTurn(&PlatformLink::contains, gobj, x, y);
}

// The rectangle is complete before the turn ends, but it describes the object at the time of the
// call. Another thread may move or resize the object as soon as the turn is over.
GRectangle Platform::getBounds(const GObject* gobj) {
    return inOwnTurn(&PlatformLink::getBounds, gobj);
}

void Platform::setLineWidth(GObject* gobj, double lineWidth) {
    inOwnTurn(&PlatformLink::setLineWidth, gobj, lineWidth);
}

void Platform::setLocation(GObject* gobj, double x, double y) {
    inOwnTurn(&PlatformLink::setLocation, gobj, x, y);
}

void Platform::setSize(GObject* gobj, double width, double height) {
    inOwnTurn(&PlatformLink::setSize, gobj, width, height);
}

// Position and size travel together in one turn. Calling setLocation and then setSize would take
// two, with room for another thread's command between them.
void Platform::setFrameRectangle(GObject* gobj, double x, double y, double width, double height) {
    inOwnTurn(&PlatformLink::setFrameRectangle, gobj, x, y, width, height);
}

void Platform::setFilled(GObject* gobj, bool flag) {
    inOwnTurn(&PlatformLink::setFilled, gobj, flag);
}

void Platform::setFillColor(GObject* gobj, std::string color) {
    inOwnTurn(&PlatformLink::setFillColor, gobj, color);
}

// ---- Shapes, labels and images ----

void Platform::createGRect(GObject* gobj, double width, double height) {
    inOwnTurn(&PlatformLink::createGRect, gobj, width, height);
}

void Platform::createGRoundRect(GObject* gobj, double width, double height, double corner) {
    inOwnTurn(&PlatformLink::createGRoundRect, gobj, width, height, corner);
}

void Platform::createG3DRect(GObject* gobj, double width, double height, bool raised) {
    inOwnTurn(&PlatformLink::createG3DRect, gobj, width, height, raised);
}

void Platform::setRaised(GObject* gobj, bool raised) {
    inOwnTurn(&PlatformLink::setRaised, gobj, raised);
}

void Platform::createGOval(GObject* gobj, double width, double height) {
    inOwnTurn(&PlatformLink::createGOval, gobj, width, height);
}

// Four doubles in a row are told apart by position alone: width, height, start, sweep. The order
// here must stay that of the PlatformLink command.
void Platform::createGArc(GObject* gobj, double width, double height, double start, double sweep) {
    inOwnTurn(&PlatformLink::createGArc, gobj, width, height, start, sweep);
}

void Platform::setStartAngle(GObject* gobj, double angle) {
    inOwnTurn(&PlatformLink::setStartAngle, gobj, angle);
}

void Platform::setSweepAngle(GObject* gobj, double angle) {
    inOwnTurn(&PlatformLink::setSweepAngle, gobj, angle);
}

void Platform::createGLine(GObject* gobj, double x0, double y0, double x1, double y1) {
    inOwnTurn(&PlatformLink::createGLine, gobj, x0, y0, x1, y1);
}

void Platform::setStartPoint(GObject* gobj, double x, double y) {
    inOwnTurn(&PlatformLink::setStartPoint, gobj, x, y);
}

void Platform::setEndPoint(GObject* gobj, double x, double y) {
    inOwnTurn(&PlatformLink::setEndPoint, gobj, x, y);
}

void Platform::createGPolygon(GObject* gobj) {
    inOwnTurn(&PlatformLink::createGPolygon, gobj);
}

// Each call carries one point and takes one turn, so a triangle costs four turns: one for
// createGPolygon and three for its vertices. Threads adding to the same polygon may have their
// points interleaved.
void Platform::addVertex(GObject* gobj, double x, double y) {
    inOwnTurn(&PlatformLink::addVertex, gobj, x, y);
}

// Unlike the other create commands in this group, which return nothing, this one gives a
// GDimension back to its caller.
GDimension Platform::createGImage(GObject* gobj, std::string filename) {
    return inOwnTurn(&PlatformLink::createGImage, gobj, filename);
}

void Platform::createGLabel(GObject* gobj, std::string label) {
    inOwnTurn(&PlatformLink::createGLabel, gobj, label);
}

void Platform::setFont(GObject* gobj, std::string font) {
    inOwnTurn(&PlatformLink::setFont, gobj, font);
}

void Platform::setLabel(GObject* gobj, std::string label) {
    inOwnTurn(&PlatformLink::setLabel, gobj, label);
}

double Platform::getFontAscent(const GObject* gobj) {
    return inOwnTurn(&PlatformLink::getFontAscent, gobj);
}

// A setFont from another thread between getFontAscent and this call would leave the caller with
// the ascent of one font and the descent of another, unless the caller holds a turn across both.
double Platform::getFontDescent(const GObject* gobj) {
    return inOwnTurn(&PlatformLink::getFontDescent, gobj);
}

GDimension Platform::getGLabelSize(const GObject* gobj) {
    return inOwnTurn(&PlatformLink::getGLabelSize, gobj);
}

// ---- Pauses, timers and sounds ----

void Platform::pause(double delay) {
    // The command is given the guard itself by reference, not a copy, so how the turn is treated
    // during the delay is decided in PlatformLink::pause and not here.
    inOwnTurn(&PlatformLink::pause, delay);
}

void Platform::createTimer(const GTimer& timer, double delay) {
    inOwnTurn(&PlatformLink::createTimer, timer, delay);
}

void Platform::deleteTimer(const GTimer& timer) {
    inOwnTurn(&PlatformLink::deleteTimer, timer);
}

void Platform::startTimer(const GTimer& timer) {
    inOwnTurn(&PlatformLink::startTimer, timer);
}

void Platform::stopTimer(const GTimer& timer) {
    inOwnTurn(&PlatformLink::stopTimer, timer);
}

void Platform::createSound(Sound* sound, std::string filename) {
    inOwnTurn(&PlatformLink::createSound, sound, filename);
}

void Platform::deleteSound(Sound* sound) {
    inOwnTurn(&PlatformLink::deleteSound, sound);
}

void Platform::playSound(Sound* sound) {
    inOwnTurn(&PlatformLink::playSound, sound);
}

// ---- Interactors and compounds ----

void Platform::createGButton(GObject* gobj, std::string label) {
    inOwnTurn(&PlatformLink::createGButton, gobj, label);
}

void Platform::createGCheckBox(GObject* gobj, std::string label) {
    inOwnTurn(&PlatformLink::createGCheckBox, gobj, label);
}

// The order is min, max, value. The three ints are passed on without a check that min is below max
// or that value lies between them.
void Platform::createGSlider(GObject* gobj, int min, int max, int value) {
    inOwnTurn(&PlatformLink::createGSlider, gobj, min, max, value);
}

void Platform::createGTextField(GObject* gobj, int nChars) {
    inOwnTurn(&PlatformLink::createGTextField, gobj, nChars);
}

void Platform::createGChooser(GObject* gobj) {
    inOwnTurn(&PlatformLink::createGChooser, gobj);
}

void Platform::setActionCommand(GObject* gobj, std::string cmd) {
    inOwnTurn(&PlatformLink::setActionCommand, gobj, cmd);
}

GDimension Platform::getSize(GObject* gobj) {
    return inOwnTurn(&PlatformLink::getSize, gobj);
}

void Platform::gbutton_setEnabled(GObject* gobj, bool flag) {
    inOwnTurn(&PlatformLink::gbutton_setEnabled, gobj, flag);
}

bool Platform::isSelected(GObject* gobj) {
    return inOwnTurn(&PlatformLink::isSelected, gobj);
}

void Platform::setSelected(GObject* gobj, bool flag) {
    inOwnTurn(&PlatformLink::setSelected, gobj, flag);
}

int Platform::getValue(GObject* gobj) {
    return inOwnTurn(&PlatformLink::getValue, gobj);
}

// Reading and then writing is not one step. If two threads both get 5 from getValue and each sets
// 6, one increment is lost. Holding a LinkGuard from the read to the write prevents this.
void Platform::setValue(GObject* gobj, int value) {
    inOwnTurn(&PlatformLink::setValue, gobj, value);
}

std::string Platform::getText(GObject* gobj) {
    return inOwnTurn(&PlatformLink::getText, gobj);
}

void Platform::setText(GObject* gobj, std::string text) {
    inOwnTurn(&PlatformLink::setText, gobj, text);
}

void Platform::addItem(GObject* gobj, std::string item) {
    inOwnTurn(&PlatformLink::addItem, gobj, item);
}

std::string Platform::getSelectedItem(GObject* gobj) {
    return inOwnTurn(&PlatformLink::getSelectedItem, gobj);
}

void Platform::setSelectedItem(GObject* gobj, std::string item) {
    inOwnTurn(&PlatformLink::setSelectedItem, gobj, item);
}

void Platform::createGCompound(GObject* compound) {
    inOwnTurn(&PlatformLink::createGCompound, compound);
}

// ---- Text areas ----

void Platform::gtextarea_create(GObject* gobj, double width, double height) {
    inOwnTurn(&PlatformLink::gtextarea_create, gobj, width, height);
}

void Platform::gtextarea_setText(GObject* gobj, std::string text) {
    inOwnTurn(&PlatformLink::gtextarea_setText, gobj, text);
}

// Appending by way of this call and gtextarea_setText also takes two turns, so text set by another
// thread in between would be overwritten.
std::string Platform::gtextarea_getText(const GObject* gobj) {
    return inOwnTurn(&PlatformLink::gtextarea_getText, gobj);
}

void Platform::gtextarea_setFont(GObject* gobj, std::string font) {
    inOwnTurn(&PlatformLink::gtextarea_setFont, gobj, font);
}

void Platform::gtextarea_setEditable(GObject* gobj, bool flag) {
    inOwnTurn(&PlatformLink::gtextarea_setEditable, gobj, flag);
}

void Platform::gtextarea_setBackgroundColor(GObject* gobj, std::string color) {
    inOwnTurn(&PlatformLink::gtextarea_setBackgroundColor, gobj, color);
}

// ---- Buffered images ----

void Platform::gbufferedimage_constructor(GObject* gobj, double x, double y, double width, double height,
                                          int rgb) {
    inOwnTurn(&PlatformLink::gbufferedimage_constructor, gobj, x, y, width, height, rgb);
}

void Platform::gbufferedimage_fill(GObject* gobj, int rgb) {
    inOwnTurn(&PlatformLink::gbufferedimage_fill, gobj, rgb);
}

void Platform::gbufferedimage_fillRegion(GObject* gobj, double x, double y, double width, double height,
                                         int rgb) {
    inOwnTurn(&PlatformLink::gbufferedimage_fillRegion, gobj, x, y, width, height, rgb);
}

// The string from the command is returned just as it arrives. This layer does not interpret it, so
// its meaning is a matter between the caller and PlatformLink.
std::string Platform::gbufferedimage_load(GObject* gobj, const std::string& filename) {
    return inOwnTurn(&PlatformLink::gbufferedimage_load, gobj, filename);
}

void Platform::gbufferedimage_resize(GObject* gobj, double width, double height, bool retain) {
    inOwnTurn(&PlatformLink::gbufferedimage_resize, gobj, width, height, retain);
}

void Platform::gbufferedimage_save(const GObject* gobj, const std::string& filename) {
    inOwnTurn(&PlatformLink::gbufferedimage_save, gobj, filename);
}

// The size is in ints here but in doubles for gbufferedimage_resize, so a width of 10.7 passed by
// a caller arrives as 10.
std::string Platform::gbufferedimage_scale(const GObject* source, GObject* target, int width, int height) {
    return inOwnTurn(&PlatformLink::gbufferedimage_scale, source, target, width, height);
}

// One pixel costs one turn. Painting a 100 by 50 area this way takes 5000 turns, while
// gbufferedimage_fillRegion does it in one.
void Platform::gbufferedimage_setRGB(GObject* gobj, double x, double y, int rgb) {
    inOwnTurn(&PlatformLink::gbufferedimage_setRGB, gobj, x, y, rgb);
}

// ---- Dialogs ----

int Platform::goptionpane_showConfirmDialog(std::string message, std::string title, int type,
                                            GWindow* parent) {
    // The parent is a pointer, unlike the window references used by the window commands, so it can
    // be null. It is passed on without a test.
    return inOwnTurn(&PlatformLink::goptionpane_showConfirmDialog, message, title, type, parent);
}

std::string Platform::goptionpane_showInputDialog(std::string message, std::string title, GWindow* parent) {
    return inOwnTurn(&PlatformLink::goptionpane_showInputDialog, message, title, parent);
}

void Platform::goptionpane_showMessageDialog(std::string message, std::string title, int type,
                                             GWindow* parent) {
    inOwnTurn(&PlatformLink::goptionpane_showMessageDialog, message, title, type, parent);
}

// The options are passed by reference and not copied at this level, so the vector must stay alive
// and unchanged until the call returns.
int Platform::goptionpane_showOptionDialog(std::string message, std::string title,
                                           const Vector<std::string>& options, std::string initial,
                                           GWindow* parent) {
    return inOwnTurn(&PlatformLink::goptionpane_showOptionDialog, message, title, options, initial, parent);
}

// Four strings in a row depend on their order, and the title comes first here, whereas the
// goptionpane calls put the message before the title.
std::string Platform::openFileDialog(std::string title, std::string mode, std::string path,
                                     std::string filter) {
    return inOwnTurn(&PlatformLink::openFileDialog, title, mode, path, filter);
}
