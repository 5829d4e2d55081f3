/*
 * platform_commands.cpp: the Platform commands on the console, events,
 * windows, drawables, shapes, labels, images, timers, sounds, interactors,
 * text areas, buffered images and dialogs, in the forms that take their
 * caller's turn on the link (private/platformlink.h); the public members,
 * which take a turn of their own, call them (platform_members.cpp). Each
 * builds one line with CommandLine, which writes the id, number, integer,
 * boolean, quoted and raw argument forms, and the send call that ends it
 * reads the reply kind the command has. The creators of windows, timers and
 * event sources enter their id in its table before their line goes out, so
 * an event the back end sends before any reply already finds it. Before
 * Main the tables may not be built yet (a global variable's constructor
 * runs first), so each of them says first, in its constructor's name, that
 * it must wait for Main.
 *
 * Beside the program's end by exitGraphics are the receivers of event
 * lines and of the notices told without a line, which do what a line does
 * to the program: closing a window, ending it.
 */
#include "platform.h"

#include <atomic>
#include <chrono>
#include <cstdio>       // fcloseall
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>     // _exit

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
#include "private/platformlink.h"
#include "private/platformstate.h"
#include "private/threadactivity.h"

// ---- Console ----

void PlatformLink::clearConsole(LinkGuard& hold) {
    CommandLine("QVRConsole.clear(").send(hold);
}

void PlatformLink::setConsoleFont(LinkGuard& hold, const std::string& font) {
    CommandLine("QVRConsole.setFont(").raw(font).send(hold);
}

void PlatformLink::setConsoleLocation(LinkGuard& hold, int x, int y) {
    CommandLine("QVRConsole.setLocation(").integer(x).integer(y).send(hold);
}

void PlatformLink::setConsoleSize(LinkGuard& hold, double width, double height) {
    CommandLine("QVRConsole.setSize(").number(width).number(height).send(hold);
}

// During a console read the back end waits for the user and would not read
// the exit command, so it is sent the signal instead. Text still waiting in
// cout goes ahead of the exit command: after it the back end reads nothing.
namespace {

// The back end told to end, or stopped, and finished: the status the
// program ends with.
int endGraphics() {
    noteEndRequested();
    if (getPlatform()->isBlockedForConsoleIO()) {
        terminateBackend();
    } else if (isLinkOpen()) {
        std::cout.flush();
        LinkGuard hold;
        CommandLine("GWindow.exitGraphics(").send(hold);
    }
    return finishBackend(0);
}

} // namespace

void Platform::exitGraphics() {
    std::exit(endGraphics());
}

// ---- What event lines do to the program ----
// Start-up gives these receivers to the transport. The event layer reads
// each line; what the line does to the program beyond its event is done
// here, beside the program's other ends, and then the event is queued. A
// notice that ends the program may also come without a line, to a program
// that reads none; it ends the program in the same way.

namespace {

const char* const CONSOLE_CLOSED_NOTICE = "The console window was closed; the program ends.";

// Set once the program has made a graphics window: from then on its last
// window is the last graphics window, and until then its console window.
// Atomic: the notices that come without a line are heard on a thread of
// their own.
std::atomic<bool> graphicsWindowMade{false};

// Where a notice is heard, and so how the program it ends may end.
enum class HeardOn {
    // The thread that reads the event lines: the program is inside the
    // library, and exit's clean-up runs as at any end.
    EVENT_LINES,
    // The thread of the notices told without a line: Main may be anywhere,
    // using its own global objects, so exit's clean-up, which destroys
    // them, may not run. The program ends as a signal ends it, once its
    // back end has delivered its output and C's streams are flushed.
    NOTICE_THREAD,
};

[[noreturn]] void endWith(int status, HeardOn heard) {
    if (heard == HeardOn::EVENT_LINES) std::exit(status);
    fcloseall();
    _exit(status);
}

// The user closed the last window: the program ends with status 0 once
// the back end has delivered its output.
[[noreturn]] void endOnLastWindowClosed(HeardOn heard) {
    noteEndRequested();
    endWith(finishBackend(0), heard);
}

[[noreturn]] void endOnConsoleClosed(HeardOn heard) {
    if (saveerr != nullptr) std::cerr.rdbuf(saveerr);
    std::cerr << CONSOLE_CLOSED_NOTICE << std::endl;
    endWith(endGraphics(), heard);
}

// Ends the program when the notice ends it: the last window closed does;
// the console window closed does when the program asked for it, and when
// the console was the program's last window, unless the program reads a
// line from it (the read fails then, and the program goes on).
void endOnNotice(EventNotice notice, bool duringConsoleRead, HeardOn heard) {
    if (notice == EventNotice::LAST_WINDOW_CLOSED) endOnLastWindowClosed(heard);
    if (notice != EventNotice::CONSOLE_WINDOW_CLOSED) return;
    if (getConsoleExitProgramOnClose()) endOnConsoleClosed(heard);
    if (!graphicsWindowMade && !duringConsoleRead) endOnLastWindowClosed(heard);
}

} // namespace

void receiveNotice(const std::string& text) {
    // Told only while the program read no line: a console read it began
    // since then came after the close.
    endOnNotice(readEventLine(text).notice, false, HeardOn::NOTICE_THREAD);
}

void receiveEventLine(const std::string& text) {
    EventLine line = readEventLine(text);
    endOnNotice(line.notice, getPlatform()->isBlockedForConsoleIO(), HeardOn::EVENT_LINES);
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
bool requestEvents(LinkGuard& hold, const char* command, int eventMask) {
    CommandLine(command).integer(eventMask).sendForEvents(hold);
    return !eventQueue().isEmpty();
}

} // namespace

GEvent Platform::getNextEvent(int eventMask) {
    if (anotherThreadWaitsForEvents()) error(anotherThreadWaitsMessage("getNextEvent"));
    std::cout.flush();
    LinkGuard hold;
    if (eventQueue().isEmpty() && !requestEvents(hold, "GEvent.getNextEvent(", eventMask)) return GEvent();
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
                requestEvents(hold, "GEvent.waitForEvent(", eventMask);
                continue;
            }
            if (requestEvents(hold, "GEvent.getNextEvent(", eventMask)) return eventQueue().dequeue();
        }
        std::this_thread::sleep_for(EVENT_TURN_GAP);
    }
}

// A window is named by the address of its shared data, the same for every
// copy of the handle; a handle without data sends "0x0".

// ---- Windows ----

void PlatformLink::createGWindow(LinkGuard& hold, const GWindow& gw, double width, double height,
                                 GObject* topCompound) {
    graphicsWindowMade = true;
    windowTable().enter(gw.windowData);
    CommandLine("GWindow.create(").id(gw.windowData).number(width).number(height).id(topCompound)
        .sendForStatus(hold);
}

void PlatformLink::close(LinkGuard& hold, const GWindow& gw) {
    CommandLine("GWindow.close(").id(gw.windowData).send(hold);
}

void PlatformLink::deleteGWindow(LinkGuard& hold, const GWindow& gw) {
    windowTable().retire(gw.windowData);
    CommandLine("GWindow.delete(").id(gw.windowData).send(hold);
}

void PlatformLink::requestFocus(LinkGuard& hold, const GWindow& gw) {
    CommandLine("GWindow.requestFocus(").id(gw.windowData).send(hold);
}

void PlatformLink::clear(LinkGuard& hold, const GWindow& gw) {
    CommandLine("GWindow.clear(").id(gw.windowData).send(hold);
}

void PlatformLink::repaint(LinkGuard& hold, const GWindow& gw) {
    CommandLine("GWindow.repaint(").id(gw.windowData).send(hold);
}

void PlatformLink::setVisible(LinkGuard& hold, const GWindow& gw, bool flag) {
    CommandLine("GWindow.setVisible(").id(gw.windowData).boolean(flag).send(hold);
}

void PlatformLink::setWindowTitle(LinkGuard& hold, const GWindow& gw, std::string title) {
    CommandLine("GWindow.setTitle(").id(gw.windowData).quoted(title).send(hold);
}

double PlatformLink::getCanvasWidth(LinkGuard& hold, const GWindow& gw) {
    return CommandLine("GWindow.getCanvasWidth(").id(gw.windowData).sendForReal(hold);
}

double PlatformLink::getCanvasHeight(LinkGuard& hold, const GWindow& gw) {
    return CommandLine("GWindow.getCanvasHeight(").id(gw.windowData).sendForReal(hold);
}

double PlatformLink::getScreenWidth(LinkGuard& hold) {
    return CommandLine("GWindow.getScreenWidth(").sendForReal(hold);
}

double PlatformLink::getScreenHeight(LinkGuard& hold) {
    return CommandLine("GWindow.getScreenHeight(").sendForReal(hold);
}

void PlatformLink::setRegionAlignment(LinkGuard& hold, const GWindow& gw, std::string region,
                                      std::string align) {
    CommandLine("GWindow.setRegionAlignment(").id(gw.windowData).raw(region).raw(align).send(hold);
}

void PlatformLink::addToRegion(LinkGuard& hold, const GWindow& gw, GObject* gobj, std::string region) {
    CommandLine("GWindow.addToRegion(").id(gw.windowData).id(gobj).raw(region).send(hold);
}

void PlatformLink::removeFromRegion(LinkGuard& hold, const GWindow& gw, GObject* gobj, std::string region) {
    CommandLine("GWindow.removeFromRegion(").id(gw.windowData).id(gobj).raw(region).send(hold);
}

void PlatformLink::draw(LinkGuard& hold, const GWindow& gw, const GObject* gobj) {
    CommandLine("GWindow.draw(").id(gw.windowData).id(gobj).send(hold);
}

// ---- Any drawable ----

void PlatformLink::deleteGObject(LinkGuard& hold, GObject* gobj) {
    CommandLine("GObject.delete(").id(gobj).send(hold);
}

void PlatformLink::add(LinkGuard& hold, GObject* compound, GObject* gobj) {
    CommandLine("GCompound.add(").id(compound).id(gobj).send(hold);
}

void PlatformLink::remove(LinkGuard& hold, GObject* gobj) {
    CommandLine("GObject.remove(").id(gobj).send(hold);
}

void PlatformLink::sendForward(LinkGuard& hold, GObject* gobj) {
    CommandLine("GObject.sendForward(").id(gobj).send(hold);
}

void PlatformLink::sendToFront(LinkGuard& hold, GObject* gobj) {
    CommandLine("GObject.sendToFront(").id(gobj).send(hold);
}

void PlatformLink::sendBackward(LinkGuard& hold, GObject* gobj) {
    CommandLine("GObject.sendBackward(").id(gobj).send(hold);
}

void PlatformLink::sendToBack(LinkGuard& hold, GObject* gobj) {
    CommandLine("GObject.sendToBack(").id(gobj).send(hold);
}

void PlatformLink::setVisible(LinkGuard& hold, GObject* gobj, bool flag) {
    CommandLine("GObject.setVisible(").id(gobj).boolean(flag).send(hold);
}

void PlatformLink::setColor(LinkGuard& hold, GObject* gobj, std::string color) {
    CommandLine("GObject.setColor(").id(gobj).raw(color).send(hold);
}

void PlatformLink::scale(LinkGuard& hold, GObject* gobj, double sx, double sy) {
    CommandLine("GObject.scale(").id(gobj).number(sx).number(sy).send(hold);
}

void PlatformLink::rotate(LinkGuard& hold, GObject* gobj, double theta) {
    CommandLine("GObject.rotate(").id(gobj).number(theta).send(hold);
}

bool PlatformLink::contains(LinkGuard& hold, const GObject* gobj, double x, double y) {
    return CommandLine("GObject.contains(").id(gobj).number(x).number(y).sendForTrueTest(hold);
}

GRectangle PlatformLink::getBounds(LinkGuard& hold, const GObject* gobj) {
    return CommandLine("GObject.getBounds(").id(gobj).sendForRectangle(hold, "getBounds");
}

void PlatformLink::setLineWidth(LinkGuard& hold, GObject* gobj, double lineWidth) {
    CommandLine("GObject.setLineWidth(").id(gobj).number(lineWidth).send(hold);
}

void PlatformLink::setLocation(LinkGuard& hold, GObject* gobj, double x, double y) {
    CommandLine("GObject.setLocation(").id(gobj).number(x).number(y).send(hold);
}

void PlatformLink::setSize(LinkGuard& hold, GObject* gobj, double width, double height) {
    CommandLine("GObject.setSize(").id(gobj).number(width).number(height).send(hold);
}

void PlatformLink::setFrameRectangle(LinkGuard& hold, GObject* gobj, double x, double y, double width,
                                     double height) {
    CommandLine("GArc.setFrameRectangle(").id(gobj).number(x).number(y).number(width)
        .number(height).send(hold);
}

void PlatformLink::setFilled(LinkGuard& hold, GObject* gobj, bool flag) {
    CommandLine("GObject.setFilled(").id(gobj).boolean(flag).send(hold);
}

void PlatformLink::setFillColor(LinkGuard& hold, GObject* gobj, std::string color) {
    CommandLine("GObject.setFillColor(").id(gobj).raw(color).send(hold);
}

// ---- Shapes, labels and images ----

void PlatformLink::createGRect(LinkGuard& hold, GObject* gobj, double width, double height) {
    CommandLine("GRect.create(").id(gobj).number(width).number(height).send(hold);
}

void PlatformLink::createGRoundRect(LinkGuard& hold, GObject* gobj, double width, double height,
                                    double corner) {
    CommandLine("GRoundRect.create(").id(gobj).number(width).number(height).number(corner).send(hold);
}

void PlatformLink::createG3DRect(LinkGuard& hold, GObject* gobj, double width, double height, bool raised) {
    CommandLine("G3DRect.create(").id(gobj).number(width).number(height).boolean(raised).send(hold);
}

void PlatformLink::setRaised(LinkGuard& hold, GObject* gobj, bool raised) {
    CommandLine("G3DRect.setRaised(").id(gobj).boolean(raised).send(hold);
}

void PlatformLink::createGOval(LinkGuard& hold, GObject* gobj, double width, double height) {
    CommandLine("GOval.create(").id(gobj).number(width).number(height).send(hold);
}

void PlatformLink::createGArc(LinkGuard& hold, GObject* gobj, double width, double height, double start,
                              double sweep) {
    CommandLine("GArc.create(").id(gobj).number(width).number(height).number(start).number(sweep)
        .send(hold);
}

void PlatformLink::setStartAngle(LinkGuard& hold, GObject* gobj, double angle) {
    CommandLine("GArc.setStartAngle(").id(gobj).number(angle).send(hold);
}

void PlatformLink::setSweepAngle(LinkGuard& hold, GObject* gobj, double angle) {
    CommandLine("GArc.setSweepAngle(").id(gobj).number(angle).send(hold);
}

void PlatformLink::createGLine(LinkGuard& hold, GObject* gobj, double x0, double y0, double x1, double y1) {
    CommandLine("GLine.create(").id(gobj).number(x0).number(y0).number(x1).number(y1).send(hold);
}

void PlatformLink::setStartPoint(LinkGuard& hold, GObject* gobj, double x, double y) {
    CommandLine("GLine.setStartPoint(").id(gobj).number(x).number(y).send(hold);
}

void PlatformLink::setEndPoint(LinkGuard& hold, GObject* gobj, double x, double y) {
    CommandLine("GLine.setEndPoint(").id(gobj).number(x).number(y).send(hold);
}

void PlatformLink::createGPolygon(LinkGuard& hold, GObject* gobj) {
    CommandLine("GPolygon.create(").id(gobj).send(hold);
}

void PlatformLink::addVertex(LinkGuard& hold, GObject* gobj, double x, double y) {
    CommandLine("GPolygon.addVertex(").id(gobj).number(x).number(y).send(hold);
}

GDimension PlatformLink::createGImage(LinkGuard& hold, GObject* gobj, std::string filename) {
    return CommandLine("GImage.create(").id(gobj).raw(filename).sendForDimension(hold, "createGImage");
}

void PlatformLink::createGLabel(LinkGuard& hold, GObject* gobj, std::string label) {
    CommandLine("GLabel.create(").id(gobj).raw(label).send(hold);
}

void PlatformLink::setFont(LinkGuard& hold, GObject* gobj, std::string font) {
    CommandLine("GLabel.setFont(").id(gobj).raw(font).send(hold);
}

void PlatformLink::setLabel(LinkGuard& hold, GObject* gobj, std::string label) {
    CommandLine("GLabel.setLabel(").id(gobj).quoted(label).send(hold);
}

double PlatformLink::getFontAscent(LinkGuard& hold, const GObject* gobj) {
    return CommandLine("GLabel.getFontAscent(").id(gobj).sendForReal(hold);
}

double PlatformLink::getFontDescent(LinkGuard& hold, const GObject* gobj) {
    return CommandLine("GLabel.getFontDescent(").id(gobj).sendForReal(hold);
}

GDimension PlatformLink::getGLabelSize(LinkGuard& hold, const GObject* gobj) {
    return CommandLine("GLabel.getGLabelSize(").id(gobj).sendForDimension(hold);
}

// ---- Pauses, timers and sounds ----
// A timer is named by its shared data, the same for every copy of the handle.

void PlatformLink::pause(LinkGuard& hold, double delay) {
    CommandLine("GTimer.pause(").number(delay).sendForStatus(hold);
}

void PlatformLink::createTimer(LinkGuard& hold, const GTimer& timer, double delay) {
    requireMainStarted("GTimer::constructor");
    timerTable().enter(timer.timerData);
    CommandLine("GTimer.create(").id(timer.timerData).number(delay).send(hold);
}

void PlatformLink::deleteTimer(LinkGuard& hold, const GTimer& timer) {
    timerTable().retire(timer.timerData);
    CommandLine("GTimer.deleteTimer(").id(timer.timerData).send(hold);
}

void PlatformLink::startTimer(LinkGuard& hold, const GTimer& timer) {
    CommandLine("GTimer.startTimer(").id(timer.timerData).send(hold);
}

void PlatformLink::stopTimer(LinkGuard& hold, const GTimer& timer) {
    CommandLine("GTimer.stopTimer(").id(timer.timerData).send(hold);
}

void PlatformLink::createSound(LinkGuard& hold, Sound* sound, std::string filename) {
    CommandLine("Sound.create(").id(sound).raw(filename).sendForStatus(hold);
}

void PlatformLink::deleteSound(LinkGuard& hold, Sound* sound) {
    CommandLine("Sound.delete(").id(sound).send(hold);
}

void PlatformLink::playSound(LinkGuard& hold, Sound* sound) {
    CommandLine("Sound.play(").id(sound).send(hold);
}

// ---- Interactors and compounds ----
// The interactors are event sources: their action events name them.

void PlatformLink::createGButton(LinkGuard& hold, GObject* gobj, std::string label) {
    requireMainStarted("GButton::constructor");
    sourceTable().enter(gobj);
    CommandLine("GButton.create(").id(gobj).quoted(label).send(hold);
}

void PlatformLink::createGCheckBox(LinkGuard& hold, GObject* gobj, std::string label) {
    requireMainStarted("GCheckBox::constructor");
    sourceTable().enter(gobj);
    CommandLine("GCheckBox.create(").id(gobj).quoted(label).send(hold);
}

void PlatformLink::createGSlider(LinkGuard& hold, GObject* gobj, int min, int max, int value) {
    requireMainStarted("GSlider::constructor");
    sourceTable().enter(gobj);
    CommandLine("GSlider.create(").id(gobj).integer(min).integer(max).integer(value).send(hold);
}

void PlatformLink::createGTextField(LinkGuard& hold, GObject* gobj, int nChars) {
    requireMainStarted("GTextField::constructor");
    sourceTable().enter(gobj);
    CommandLine("GTextField.create(").id(gobj).integer(nChars).send(hold);
}

void PlatformLink::createGChooser(LinkGuard& hold, GObject* gobj) {
    requireMainStarted("GChooser::constructor");
    sourceTable().enter(gobj);
    CommandLine("GChooser.create(").id(gobj).send(hold);
}

void PlatformLink::setActionCommand(LinkGuard& hold, GObject* gobj, std::string cmd) {
    CommandLine("GInteractor.setActionCommand(").id(gobj).quoted(cmd).send(hold);
}

GDimension PlatformLink::getSize(LinkGuard& hold, GObject* gobj) {
    return CommandLine("GInteractor.getSize(").id(gobj).sendForDimension(hold);
}

void PlatformLink::gbutton_setEnabled(LinkGuard& hold, GObject* gobj, bool flag) {
    CommandLine("GButton.setEnabled(").id(gobj).boolean(flag).send(hold);
}

bool PlatformLink::isSelected(LinkGuard& hold, GObject* gobj) {
    return CommandLine("GCheckBox.isSelected(").id(gobj).sendForTrueTest(hold);
}

void PlatformLink::setSelected(LinkGuard& hold, GObject* gobj, bool flag) {
    CommandLine("GCheckBox.setSelected(").id(gobj).boolean(flag).send(hold);
}

int PlatformLink::getValue(LinkGuard& hold, GObject* gobj) {
    return CommandLine("GSlider.getValue(").id(gobj).sendForInteger(hold);
}

void PlatformLink::setValue(LinkGuard& hold, GObject* gobj, int value) {
    CommandLine("GSlider.setValue(").id(gobj).integer(value).send(hold);
}

std::string PlatformLink::getText(LinkGuard& hold, GObject* gobj) {
    return CommandLine("GTextField.getText(").id(gobj).sendForText(hold);
}

void PlatformLink::setText(LinkGuard& hold, GObject* gobj, std::string text) {
    CommandLine("GTextField.setText(").id(gobj).quoted(text).send(hold);
}

void PlatformLink::addItem(LinkGuard& hold, GObject* gobj, std::string item) {
    CommandLine("GChooser.addItem(").id(gobj).quoted(item).send(hold);
}

std::string PlatformLink::getSelectedItem(LinkGuard& hold, GObject* gobj) {
    return CommandLine("GChooser.getSelectedItem(").id(gobj).sendForText(hold);
}

void PlatformLink::setSelectedItem(LinkGuard& hold, GObject* gobj, std::string item) {
    CommandLine("GChooser.setSelectedItem(").id(gobj).quoted(item).send(hold);
}

void PlatformLink::createGCompound(LinkGuard& hold, GObject* compound) {
    CommandLine("GCompound.create(").id(compound).send(hold);
}

// ---- Text areas ----

void PlatformLink::gtextarea_create(LinkGuard& hold, GObject* gobj, double width, double height) {
    CommandLine("GTextArea.create(").id(gobj).number(width).number(height).send(hold);
}

void PlatformLink::gtextarea_setText(LinkGuard& hold, GObject* gobj, std::string text) {
    CommandLine("GTextArea.setText(").id(gobj).quoted(text).send(hold);
}

std::string PlatformLink::gtextarea_getText(LinkGuard& hold, const GObject* gobj) {
    return CommandLine("GTextArea.getText(").id(gobj).sendForText(hold);
}

void PlatformLink::gtextarea_setFont(LinkGuard& hold, GObject* gobj, std::string font) {
    CommandLine("GTextArea.setFont(").id(gobj).quoted(font).send(hold);
}

void PlatformLink::gtextarea_setEditable(LinkGuard& hold, GObject* gobj, bool flag) {
    CommandLine("GTextArea.setEditable(").id(gobj).boolean(flag).send(hold);
}

void PlatformLink::gtextarea_setBackgroundColor(LinkGuard& hold, GObject* gobj, std::string color) {
    CommandLine("GTextArea.setBackgroundColor(").id(gobj).quoted(color).send(hold);
}

// ---- Buffered images ----
// Positions and sizes are doubles here but whole pixels on the wire. An
// image is an event source like the interactors.

void PlatformLink::gbufferedimage_constructor(LinkGuard& hold, GObject* gobj, double x, double y,
                                              double width, double height, int rgb) {
    requireMainStarted("GBufferedImage::constructor");
    sourceTable().enter(gobj);
    CommandLine("GBufferedImage.create(").id(gobj).integer(x).integer(y)
        .integer(width).integer(height).integer(rgb).send(hold);
}

void PlatformLink::gbufferedimage_fill(LinkGuard& hold, GObject* gobj, int rgb) {
    CommandLine("GBufferedImage.fill(").id(gobj).integer(rgb).send(hold);
}

void PlatformLink::gbufferedimage_fillRegion(LinkGuard& hold, GObject* gobj, double x, double y, double width,
                                             double height, int rgb) {
    CommandLine("GBufferedImage.fillRegion(").id(gobj).integer(x).integer(y).integer(width)
        .integer(height).integer(rgb).send(hold);
}

std::string PlatformLink::gbufferedimage_load(LinkGuard& hold, GObject* gobj, const std::string& filename) {
    return CommandLine("GBufferedImage.load(").id(gobj).quoted(filename).sendForText(hold);
}

void PlatformLink::gbufferedimage_resize(LinkGuard& hold, GObject* gobj, double width, double height,
                                         bool retain) {
    CommandLine("GBufferedImage.resize(").id(gobj).integer(width).integer(height)
        .boolean(retain).send(hold);
}

void PlatformLink::gbufferedimage_save(LinkGuard& hold, const GObject* gobj, const std::string& filename) {
    CommandLine("GBufferedImage.save(").id(gobj).quoted(filename).sendForStatus(hold);
}

std::string PlatformLink::gbufferedimage_scale(LinkGuard& hold, const GObject* source, GObject* target,
                                               int width, int height) {
    return CommandLine("GBufferedImage.scale(").id(source).id(target).integer(width)
        .integer(height).sendForText(hold);
}

void PlatformLink::gbufferedimage_setRGB(LinkGuard& hold, GObject* gobj, double x, double y, int rgb) {
    CommandLine("GBufferedImage.setRGB(").id(gobj).integer(x).integer(y).integer(rgb).send(hold);
}

// ---- Dialogs ----
// The option panes separate their arguments with a bare ","; a parent
// window goes out as its id, no parent as an empty quoted text.

int PlatformLink::goptionpane_showConfirmDialog(LinkGuard& hold, std::string message, std::string title,
                                                int type, GWindow* parent) {
    return CommandLine("GOptionPane.showConfirmDialog(", ",").quoted(message).quoted(title).integer(type)
        .window(parent == nullptr ? nullptr : parent->windowData).sendForInteger(hold);
}

std::string PlatformLink::goptionpane_showInputDialog(LinkGuard& hold, std::string message, std::string title,
                                                      GWindow* parent) {
    return CommandLine("GOptionPane.showInputDialog(", ",").quoted(message).quoted(title)
        .window(parent == nullptr ? nullptr : parent->windowData).sendForText(hold);
}

void PlatformLink::goptionpane_showMessageDialog(LinkGuard& hold, std::string message, std::string title,
                                                 int type, GWindow* parent) {
    // Answered when the dialog closes; the text means nothing.
    CommandLine("GOptionPane.showMessageDialog(", ",").quoted(message).quoted(title).integer(type)
        .window(parent == nullptr ? nullptr : parent->windowData).sendForText(hold);
}

int PlatformLink::goptionpane_showOptionDialog(LinkGuard& hold, std::string message, std::string title,
                                               const Vector<std::string>& options,
                                               std::string initial, GWindow* parent) {
    return CommandLine("GOptionPane.showOptionDialog(", ",").quoted(message).quoted(title).quotedList(options)
        .quoted(initial).window(parent == nullptr ? nullptr : parent->windowData).sendForInteger(hold);
}

std::string PlatformLink::openFileDialog(LinkGuard& hold, std::string title, std::string mode,
                                         std::string path, std::string filter) {
    if (path == "" || path == ".") {
        path = getCurrentDirectory();
    }
    std::string separator = getDirectoryPathSeparator();
    if (isDirectory(path) && !endsWith(path, separator)) {
        path += separator;
    }
    path += " ";
    return CommandLine("File.openFileDialog(").quoted(title).raw(mode).quoted(path).raw(filter)
        .sendForText(hold);
}
