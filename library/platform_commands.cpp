/*
 * platform_commands.cpp: the Platform commands on the console, events,
 * windows, drawables, shapes, labels, images, timers, sounds, interactors,
 * text areas, buffered images and dialogs. Each builds one line with
 * CommandLine, which writes the id, number, integer, boolean, quoted and raw
 * argument forms, and the send call that ends it reads the reply kind the
 * command has. The creators of windows, timers and event sources enter
 * their id in its table before their line goes out, so an event the back
 * end sends before any reply already finds it. Before Main the tables may
 * not be built yet (a global variable's constructor runs first), so each of
 * them says first, in its constructor's name, that it must wait for Main.
 *
 * Beside the program's end by exitGraphics is the receiver of event lines,
 * which does what a line does to the program: closing a window, ending it.
 */
#include "platform.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "console.h"      // whether a closed console ends the program
#include "error.h"
#include "gevents.h"
#include "gtimer.h"
#include "gwindow.h"
#include "strlib.h"
#include "vector.h"
#include "private/eventlines.h"
#include "private/link/backendlink.h"
#include "private/link/commandline.h"
#include "private/link/linklock.h"
#include "private/platformstate.h"
#include "private/threadactivity.h"

// ---- Console ----

void Platform::clearConsole() {
    CommandLine("QVRConsole.clear(").send();
}

void Platform::setConsoleFont(const std::string& font) {
    CommandLine("QVRConsole.setFont(").raw(font).send();
}

void Platform::setConsoleLocation(int x, int y) {
    CommandLine("QVRConsole.setLocation(").integer(x).integer(y).send();
}

void Platform::setConsoleSize(double width, double height) {
    CommandLine("QVRConsole.setSize(").number(width).number(height).send();
}

// During a console read the back end waits for the user and would not read
// the exit command, so it is sent the signal instead. Text still waiting in
// cout goes ahead of the exit command: after it the back end reads nothing.
void Platform::exitGraphics() {
    noteEndRequested();
    if (isBlockedForConsoleIO()) {
        terminateBackend();
    } else if (isLinkOpen()) {
        std::cout.flush();
        CommandLine("GWindow.exitGraphics(").send();
    }
    std::exit(finishBackend(0));
}

// ---- What event lines do to the program ----
// Start-up gives this receiver to the transport. The event layer reads each
// line; what the line does to the program beyond its event is done here,
// beside the program's other ends, and then the event is queued.

namespace {

const char* const CONSOLE_CLOSED_NOTICE = "The console window was closed; the program ends.";

// The user closed the last window: the program ends with status 0 once
// the back end has delivered its output.
[[noreturn]] void endOnLastWindowClosed() {
    noteEndRequested();
    std::exit(finishBackend(0));
}

[[noreturn]] void endOnConsoleClosed() {
    if (saveerr != nullptr) std::cerr.rdbuf(saveerr);
    std::cerr << CONSOLE_CLOSED_NOTICE << std::endl;
    getPlatform()->exitGraphics();
}

} // namespace

void receiveEventLine(const std::string& text) {
    EventLine line = readEventLine(text);
    if (line.notice == EventNotice::LAST_WINDOW_CLOSED) endOnLastWindowClosed();
    if (line.notice == EventNotice::CONSOLE_WINDOW_CLOSED && getConsoleExitProgramOnClose()) {
        endOnConsoleClosed();
    }
    if (line.event.getEventType() == WINDOW_CLOSED) {
        GWindowEvent(line.event).getGWindow().close();
    }
    eventQueue().enqueue(line.event);
}

// ---- Events ----
// Both serve the queue first; the mask only tells the back end what to
// report, it filters nothing here.
//
// One thread at a time takes events: two threads waiting at once would
// each get some of the other's events. A wait holds the link lock, and the
// back end hears nothing else, until an event comes; so while another
// thread can still draw (it might start the timer or make the change that
// the wait is for) the wait goes in short turns instead, asking for the
// next event and leaving the link to the others in between.

namespace {

// The thread inside waitForEvent, if any.
std::atomic<bool> eventWaitRunning{false};
std::atomic<std::thread::id> eventWaiter{std::thread::id()};

// How long a waiting thread leaves the link to the others between turns.
const std::chrono::milliseconds EVENT_TURN_GAP(5);

std::string anotherThreadWaitsMessage(const char* operation) {
    return std::string(operation) + ": another thread is already waiting for an event"
           " (only one thread at a time can take events)";
}

bool anotherThreadWaitsForEvents() {
    return eventWaitRunning.load() && eventWaiter.load() != std::this_thread::get_id();
}

// Held by the thread inside waitForEvent.
class EventWaitClaim {
public:
    EventWaitClaim() {
        bool free = false;
        if (!eventWaitRunning.compare_exchange_strong(free, true)) {
            error(anotherThreadWaitsMessage("waitForEvent"));
        }
        eventWaiter.store(std::this_thread::get_id());
    }

    ~EventWaitClaim() {
        eventWaiter.store(std::thread::id());
        eventWaitRunning.store(false);
    }

    EventWaitClaim(const EventWaitClaim&) = delete;
    EventWaitClaim& operator=(const EventWaitClaim&) = delete;
};

// One request for events; false when the queue is still empty after it.
bool requestEvents(const char* command, int eventMask) {
    CommandLine(command).integer(eventMask).sendForEvents();
    return !eventQueue().isEmpty();
}

} // namespace

GEvent Platform::getNextEvent(int eventMask) {
    if (anotherThreadWaitsForEvents()) error(anotherThreadWaitsMessage("getNextEvent"));
    std::cout.flush();
    LinkGuard hold;
    if (eventQueue().isEmpty() && !requestEvents("GEvent.getNextEvent(", eventMask)) return GEvent();
    return eventQueue().dequeue();
}

GEvent Platform::waitForEvent(int eventMask) {
    EventWaitClaim claim;
    std::cout.flush();
    while (true) {
        {
            LinkGuard hold;
            if (!eventQueue().isEmpty()) return eventQueue().dequeue();
            if (!anotherThreadCanRun()) {
                requestEvents("GEvent.waitForEvent(", eventMask);
                continue;
            }
            if (requestEvents("GEvent.getNextEvent(", eventMask)) return eventQueue().dequeue();
        }
        std::this_thread::sleep_for(EVENT_TURN_GAP);
    }
}

// A window is named by the address of its shared data, the same for every
// copy of the handle; a handle without data sends "0x0".

// ---- Windows ----

void Platform::createGWindow(const GWindow& gw, double width, double height, GObject* topCompound) {
    windowTable().enter(gw.windowData);
    CommandLine("GWindow.create(").id(gw.windowData).number(width).number(height).id(topCompound)
        .sendForStatus();
}

void Platform::close(const GWindow& gw) {
    CommandLine("GWindow.close(").id(gw.windowData).send();
}

void Platform::deleteGWindow(const GWindow& gw) {
    windowTable().retire(gw.windowData);
    CommandLine("GWindow.delete(").id(gw.windowData).send();
}

void Platform::requestFocus(const GWindow& gw) {
    CommandLine("GWindow.requestFocus(").id(gw.windowData).send();
}

void Platform::clear(const GWindow& gw) {
    CommandLine("GWindow.clear(").id(gw.windowData).send();
}

void Platform::repaint(const GWindow& gw) {
    CommandLine("GWindow.repaint(").id(gw.windowData).send();
}

void Platform::setVisible(const GWindow& gw, bool flag) {
    CommandLine("GWindow.setVisible(").id(gw.windowData).boolean(flag).send();
}

void Platform::setWindowTitle(const GWindow& gw, std::string title) {
    CommandLine("GWindow.setTitle(").id(gw.windowData).quoted(title).send();
}

double Platform::getCanvasWidth(const GWindow& gw) {
    return CommandLine("GWindow.getCanvasWidth(").id(gw.windowData).sendForReal();
}

double Platform::getCanvasHeight(const GWindow& gw) {
    return CommandLine("GWindow.getCanvasHeight(").id(gw.windowData).sendForReal();
}

double Platform::getScreenWidth() {
    return CommandLine("GWindow.getScreenWidth(").sendForReal();
}

double Platform::getScreenHeight() {
    return CommandLine("GWindow.getScreenHeight(").sendForReal();
}

void Platform::setRegionAlignment(const GWindow& gw, std::string region, std::string align) {
    CommandLine("GWindow.setRegionAlignment(").id(gw.windowData).raw(region).raw(align).send();
}

void Platform::addToRegion(const GWindow& gw, GObject* gobj, std::string region) {
    CommandLine("GWindow.addToRegion(").id(gw.windowData).id(gobj).raw(region).send();
}

void Platform::removeFromRegion(const GWindow& gw, GObject* gobj, std::string region) {
    CommandLine("GWindow.removeFromRegion(").id(gw.windowData).id(gobj).raw(region).send();
}

void Platform::draw(const GWindow& gw, const GObject* gobj) {
    CommandLine("GWindow.draw(").id(gw.windowData).id(gobj).send();
}

// ---- Any drawable ----

void Platform::deleteGObject(GObject* gobj) {
    CommandLine("GObject.delete(").id(gobj).send();
}

void Platform::add(GObject* compound, GObject* gobj) {
    CommandLine("GCompound.add(").id(compound).id(gobj).send();
}

void Platform::remove(GObject* gobj) {
    CommandLine("GObject.remove(").id(gobj).send();
}

void Platform::sendForward(GObject* gobj) {
    CommandLine("GObject.sendForward(").id(gobj).send();
}

void Platform::sendToFront(GObject* gobj) {
    CommandLine("GObject.sendToFront(").id(gobj).send();
}

void Platform::sendBackward(GObject* gobj) {
    CommandLine("GObject.sendBackward(").id(gobj).send();
}

void Platform::sendToBack(GObject* gobj) {
    CommandLine("GObject.sendToBack(").id(gobj).send();
}

void Platform::setVisible(GObject* gobj, bool flag) {
    CommandLine("GObject.setVisible(").id(gobj).boolean(flag).send();
}

void Platform::setColor(GObject* gobj, std::string color) {
    CommandLine("GObject.setColor(").id(gobj).raw(color).send();
}

void Platform::scale(GObject* gobj, double sx, double sy) {
    CommandLine("GObject.scale(").id(gobj).number(sx).number(sy).send();
}

void Platform::rotate(GObject* gobj, double theta) {
    CommandLine("GObject.rotate(").id(gobj).number(theta).send();
}

bool Platform::contains(const GObject* gobj, double x, double y) {
    return CommandLine("GObject.contains(").id(gobj).number(x).number(y).sendForTrueTest();
}

GRectangle Platform::getBounds(const GObject* gobj) {
    return CommandLine("GObject.getBounds(").id(gobj).sendForRectangle("getBounds");
}

void Platform::setLineWidth(GObject* gobj, double lineWidth) {
    CommandLine("GObject.setLineWidth(").id(gobj).number(lineWidth).send();
}

void Platform::setLocation(GObject* gobj, double x, double y) {
    CommandLine("GObject.setLocation(").id(gobj).number(x).number(y).send();
}

void Platform::setSize(GObject* gobj, double width, double height) {
    CommandLine("GObject.setSize(").id(gobj).number(width).number(height).send();
}

void Platform::setFrameRectangle(GObject* gobj, double x, double y, double width, double height) {
    CommandLine("GArc.setFrameRectangle(").id(gobj).number(x).number(y).number(width)
        .number(height).send();
}

void Platform::setFilled(GObject* gobj, bool flag) {
    CommandLine("GObject.setFilled(").id(gobj).boolean(flag).send();
}

void Platform::setFillColor(GObject* gobj, std::string color) {
    CommandLine("GObject.setFillColor(").id(gobj).raw(color).send();
}

// ---- Shapes, labels and images ----

void Platform::createGRect(GObject* gobj, double width, double height) {
    CommandLine("GRect.create(").id(gobj).number(width).number(height).send();
}

void Platform::createGRoundRect(GObject* gobj, double width, double height, double corner) {
    CommandLine("GRoundRect.create(").id(gobj).number(width).number(height).number(corner).send();
}

void Platform::createG3DRect(GObject* gobj, double width, double height, bool raised) {
    CommandLine("G3DRect.create(").id(gobj).number(width).number(height).boolean(raised).send();
}

void Platform::setRaised(GObject* gobj, bool raised) {
    CommandLine("G3DRect.setRaised(").id(gobj).boolean(raised).send();
}

void Platform::createGOval(GObject* gobj, double width, double height) {
    CommandLine("GOval.create(").id(gobj).number(width).number(height).send();
}

void Platform::createGArc(GObject* gobj, double width, double height, double start, double sweep) {
    CommandLine("GArc.create(").id(gobj).number(width).number(height).number(start).number(sweep)
        .send();
}

void Platform::setStartAngle(GObject* gobj, double angle) {
    CommandLine("GArc.setStartAngle(").id(gobj).number(angle).send();
}

void Platform::setSweepAngle(GObject* gobj, double angle) {
    CommandLine("GArc.setSweepAngle(").id(gobj).number(angle).send();
}

void Platform::createGLine(GObject* gobj, double x0, double y0, double x1, double y1) {
    CommandLine("GLine.create(").id(gobj).number(x0).number(y0).number(x1).number(y1).send();
}

void Platform::setStartPoint(GObject* gobj, double x, double y) {
    CommandLine("GLine.setStartPoint(").id(gobj).number(x).number(y).send();
}

void Platform::setEndPoint(GObject* gobj, double x, double y) {
    CommandLine("GLine.setEndPoint(").id(gobj).number(x).number(y).send();
}

void Platform::createGPolygon(GObject* gobj) {
    CommandLine("GPolygon.create(").id(gobj).send();
}

void Platform::addVertex(GObject* gobj, double x, double y) {
    CommandLine("GPolygon.addVertex(").id(gobj).number(x).number(y).send();
}

GDimension Platform::createGImage(GObject* gobj, std::string filename) {
    return CommandLine("GImage.create(").id(gobj).raw(filename).sendForDimension("createGImage");
}

void Platform::createGLabel(GObject* gobj, std::string label) {
    CommandLine("GLabel.create(").id(gobj).raw(label).send();
}

void Platform::setFont(GObject* gobj, std::string font) {
    CommandLine("GLabel.setFont(").id(gobj).raw(font).send();
}

void Platform::setLabel(GObject* gobj, std::string label) {
    CommandLine("GLabel.setLabel(").id(gobj).quoted(label).send();
}

double Platform::getFontAscent(const GObject* gobj) {
    return CommandLine("GLabel.getFontAscent(").id(gobj).sendForReal();
}

double Platform::getFontDescent(const GObject* gobj) {
    return CommandLine("GLabel.getFontDescent(").id(gobj).sendForReal();
}

GDimension Platform::getGLabelSize(const GObject* gobj) {
    return CommandLine("GLabel.getGLabelSize(").id(gobj).sendForDimension();
}

// ---- Pauses, timers and sounds ----
// A timer is named by its shared data, the same for every copy of the handle.

void Platform::pause(double delay) {
    CommandLine("GTimer.pause(").number(delay).sendForStatus();
}

void Platform::createTimer(const GTimer& timer, double delay) {
    requireMainStarted("GTimer::constructor");
    timerTable().enter(timer.timerData);
    CommandLine("GTimer.create(").id(timer.timerData).number(delay).send();
}

void Platform::deleteTimer(const GTimer& timer) {
    timerTable().retire(timer.timerData);
    CommandLine("GTimer.deleteTimer(").id(timer.timerData).send();
}

void Platform::startTimer(const GTimer& timer) {
    CommandLine("GTimer.startTimer(").id(timer.timerData).send();
}

void Platform::stopTimer(const GTimer& timer) {
    CommandLine("GTimer.stopTimer(").id(timer.timerData).send();
}

void Platform::createSound(Sound* sound, std::string filename) {
    CommandLine("Sound.create(").id(sound).raw(filename).sendForStatus();
}

void Platform::deleteSound(Sound* sound) {
    CommandLine("Sound.delete(").id(sound).send();
}

void Platform::playSound(Sound* sound) {
    CommandLine("Sound.play(").id(sound).send();
}

// ---- Interactors and compounds ----
// The interactors are event sources: their action events name them.

void Platform::createGButton(GObject* gobj, std::string label) {
    requireMainStarted("GButton::constructor");
    sourceTable().enter(gobj);
    CommandLine("GButton.create(").id(gobj).quoted(label).send();
}

void Platform::createGCheckBox(GObject* gobj, std::string label) {
    requireMainStarted("GCheckBox::constructor");
    sourceTable().enter(gobj);
    CommandLine("GCheckBox.create(").id(gobj).quoted(label).send();
}

void Platform::createGSlider(GObject* gobj, int min, int max, int value) {
    requireMainStarted("GSlider::constructor");
    sourceTable().enter(gobj);
    CommandLine("GSlider.create(").id(gobj).integer(min).integer(max).integer(value).send();
}

void Platform::createGTextField(GObject* gobj, int nChars) {
    requireMainStarted("GTextField::constructor");
    sourceTable().enter(gobj);
    CommandLine("GTextField.create(").id(gobj).integer(nChars).send();
}

void Platform::createGChooser(GObject* gobj) {
    requireMainStarted("GChooser::constructor");
    sourceTable().enter(gobj);
    CommandLine("GChooser.create(").id(gobj).send();
}

void Platform::setActionCommand(GObject* gobj, std::string cmd) {
    CommandLine("GInteractor.setActionCommand(").id(gobj).quoted(cmd).send();
}

GDimension Platform::getSize(GObject* gobj) {
    return CommandLine("GInteractor.getSize(").id(gobj).sendForDimension();
}

void Platform::gbutton_setEnabled(GObject* gobj, bool flag) {
    CommandLine("GButton.setEnabled(").id(gobj).boolean(flag).send();
}

bool Platform::isSelected(GObject* gobj) {
    return CommandLine("GCheckBox.isSelected(").id(gobj).sendForTrueTest();
}

void Platform::setSelected(GObject* gobj, bool flag) {
    CommandLine("GCheckBox.setSelected(").id(gobj).boolean(flag).send();
}

int Platform::getValue(GObject* gobj) {
    return CommandLine("GSlider.getValue(").id(gobj).sendForInteger();
}

void Platform::setValue(GObject* gobj, int value) {
    CommandLine("GSlider.setValue(").id(gobj).integer(value).send();
}

std::string Platform::getText(GObject* gobj) {
    return CommandLine("GTextField.getText(").id(gobj).sendForText();
}

void Platform::setText(GObject* gobj, std::string text) {
    CommandLine("GTextField.setText(").id(gobj).quoted(text).send();
}

void Platform::addItem(GObject* gobj, std::string item) {
    CommandLine("GChooser.addItem(").id(gobj).quoted(item).send();
}

std::string Platform::getSelectedItem(GObject* gobj) {
    return CommandLine("GChooser.getSelectedItem(").id(gobj).sendForText();
}

void Platform::setSelectedItem(GObject* gobj, std::string item) {
    CommandLine("GChooser.setSelectedItem(").id(gobj).quoted(item).send();
}

void Platform::createGCompound(GObject* compound) {
    CommandLine("GCompound.create(").id(compound).send();
}

// ---- Text areas ----

void Platform::gtextarea_create(GObject* gobj, double width, double height) {
    CommandLine("GTextArea.create(").id(gobj).number(width).number(height).send();
}

void Platform::gtextarea_setText(GObject* gobj, std::string text) {
    CommandLine("GTextArea.setText(").id(gobj).quoted(text).send();
}

std::string Platform::gtextarea_getText(const GObject* gobj) {
    return CommandLine("GTextArea.getText(").id(gobj).sendForText();
}

void Platform::gtextarea_setFont(GObject* gobj, std::string font) {
    CommandLine("GTextArea.setFont(").id(gobj).quoted(font).send();
}

void Platform::gtextarea_setEditable(GObject* gobj, bool flag) {
    CommandLine("GTextArea.setEditable(").id(gobj).boolean(flag).send();
}

void Platform::gtextarea_setBackgroundColor(GObject* gobj, std::string color) {
    CommandLine("GTextArea.setBackgroundColor(").id(gobj).quoted(color).send();
}

// ---- Buffered images ----
// Positions and sizes are doubles here but whole pixels on the wire. An
// image is an event source like the interactors.

void Platform::gbufferedimage_constructor(GObject* gobj, double x, double y,
                                          double width, double height, int rgb) {
    requireMainStarted("GBufferedImage::constructor");
    sourceTable().enter(gobj);
    CommandLine("GBufferedImage.create(").id(gobj).integer(x).integer(y)
        .integer(width).integer(height).integer(rgb).send();
}

void Platform::gbufferedimage_fill(GObject* gobj, int rgb) {
    CommandLine("GBufferedImage.fill(").id(gobj).integer(rgb).send();
}

void Platform::gbufferedimage_fillRegion(GObject* gobj, double x, double y, double width,
                                         double height, int rgb) {
    CommandLine("GBufferedImage.fillRegion(").id(gobj).integer(x).integer(y).integer(width)
        .integer(height).integer(rgb).send();
}

std::string Platform::gbufferedimage_load(GObject* gobj, const std::string& filename) {
    return CommandLine("GBufferedImage.load(").id(gobj).quoted(filename).sendForText();
}

void Platform::gbufferedimage_resize(GObject* gobj, double width, double height, bool retain) {
    CommandLine("GBufferedImage.resize(").id(gobj).integer(width).integer(height)
        .boolean(retain).send();
}

void Platform::gbufferedimage_save(const GObject* gobj, const std::string& filename) {
    CommandLine("GBufferedImage.save(").id(gobj).quoted(filename).sendForStatus();
}

std::string Platform::gbufferedimage_scale(const GObject* source, GObject* target, int width,
                                           int height) {
    return CommandLine("GBufferedImage.scale(").id(source).id(target).integer(width)
        .integer(height).sendForText();
}

void Platform::gbufferedimage_setRGB(GObject* gobj, double x, double y, int rgb) {
    CommandLine("GBufferedImage.setRGB(").id(gobj).integer(x).integer(y).integer(rgb).send();
}

// ---- Dialogs ----
// The option panes separate their arguments with a bare ","; a parent
// window goes out as its id, no parent as an empty quoted text.

int Platform::goptionpane_showConfirmDialog(std::string message, std::string title, int type,
                                            GWindow* parent) {
    return CommandLine("GOptionPane.showConfirmDialog(", ",").quoted(message).quoted(title).integer(type)
        .window(parent == nullptr ? nullptr : parent->windowData).sendForInteger();
}

std::string Platform::goptionpane_showInputDialog(std::string message, std::string title,
                                                  GWindow* parent) {
    return CommandLine("GOptionPane.showInputDialog(", ",").quoted(message).quoted(title)
        .window(parent == nullptr ? nullptr : parent->windowData).sendForText();
}

void Platform::goptionpane_showMessageDialog(std::string message, std::string title, int type,
                                             GWindow* parent) {
    // Answered when the dialog closes; the text means nothing.
    CommandLine("GOptionPane.showMessageDialog(", ",").quoted(message).quoted(title).integer(type)
        .window(parent == nullptr ? nullptr : parent->windowData).sendForText();
}

int Platform::goptionpane_showOptionDialog(std::string message, std::string title,
                                           const Vector<std::string>& options,
                                           std::string initial, GWindow* parent) {
    return CommandLine("GOptionPane.showOptionDialog(", ",").quoted(message).quoted(title).quotedList(options)
        .quoted(initial).window(parent == nullptr ? nullptr : parent->windowData).sendForInteger();
}

std::string Platform::openFileDialog(std::string title, std::string mode, std::string path,
                                     std::string filter) {
    if (path == "" || path == ".") {
        path = getCurrentDirectory();
    }
    std::string separator = getDirectoryPathSeparator();
    if (isDirectory(path) && !endsWith(path, separator)) {
        path += separator;
    }
    path += " ";
    return CommandLine("File.openFileDialog(").quoted(title).raw(mode).quoted(path).raw(filter)
        .sendForText();
}
