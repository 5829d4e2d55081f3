/*
 * gwindow.cpp: graphics windows, colour texts, and the free functions that
 * ask the back end for a pause or the screen size.
 */
#include "gwindow.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "error.h"
#include "ginteractors.h"  // a control goes to a region as the object it is
#include "gmath.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link
#include "private/link/backendlimits.h"
#include "private/link/backendlink.h"  // whether the back end runs
#include "private/colortext.h"
#include "private/platformpointer.h"
#include "private/threadactivity.h"
#include "strlib.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

// ---- Colours ----

int convertColorToRGB(const std::string& colorName) {
    return colorTextToRGB(colorName);
}

std::string convertRGBToColor(int rgb) {
    return rgbToColorText(rgb);
}

// ---- GWindow ----

// Window data is never freed: handles made later from the bare pointer
// (events, dialogs) must stay usable. Keeping every block listed here
// makes that lifetime explicit to leak checkers too.
static void keepForProgramLifetime(GWindowData* data) {
    static auto* allWindowData = new std::vector<GWindowData*>();
    allWindowData->push_back(data);
}

// A larger canvas than the back end draws is refused before anything is
// made: cut to the limit, the window would not have the size it reports.
// A side that is no number (NaN, an infinity) has no size to report either.
static void refuseOversizedWindow(double width, double height) {
    if (!isFiniteSize(width, height) || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE) {
        error("GWindow::constructor: a window may be at most " + integerToString(MAX_WINDOW_SIDE)
              + " pixels a side, not " + sizeText(width, height));
    }
}

GWindow::GWindow() : windowData(nullptr) {
    initGWindow(500, 300, true);
}

GWindow::GWindow(bool visible) : windowData(nullptr) {
    initGWindow(500, 300, visible);
}

GWindow::GWindow(double width, double height) : windowData(nullptr) {
    initGWindow(width, height, true);
}

GWindow::GWindow(double width, double height, bool visible) : windowData(nullptr) {
    initGWindow(width, height, visible);
}

GWindow::GWindow(GWindowData* windowData) : windowData(windowData) {
}

GWindow::~GWindow() {
}

// A new window costs three commands: the top compound's create, the
// window's create (the only one answered) and its visibility.
void GWindow::initGWindow(double width, double height, bool visible) {
    LinkGuard hold;
    // Its first command is its top compound's, which would name the compound.
    requireMainStarted("GWindow::constructor");
    refuseOversizedWindow(width, height);
    windowData = new GWindowData();
    keepForProgramLifetime(windowData);
    windowData->windowWidth = width;
    windowData->windowHeight = height;
    windowData->topCompound = new GCompound();
    pp->createGWindow(hold, *this, width, height, windowData->topCompound);
    setColor("BLACK");
    setVisible(visible);
}

GWindowData& GWindow::data(LinkGuard&, const char* member) const {
    if (windowData == nullptr) {
        error(std::string("GWindow::") + member + ": Window handle has no window behind it");
    }
    return *windowData;
}

void GWindow::close() {
    LinkGuard hold;
    pp->close(hold, *this);
    pp->deleteGWindow(hold, *this);
}

void GWindow::requestFocus() {
    LinkGuard hold;
    pp->requestFocus(hold, *this);
}

void GWindow::repaint() {
    LinkGuard hold;
    pp->repaint(hold, *this);
}

void GWindow::clear() {
    LinkGuard hold;
    data(hold, "clear").topCompound->removeAll();
    pp->clear(hold, *this);
}

void GWindow::setVisible(bool flag) {
    LinkGuard hold;
    data(hold, "setVisible").visible = flag;
    pp->setVisible(hold, *this, flag);
}

bool GWindow::isVisible() const {
    LinkGuard hold;
    return data(hold, "isVisible").visible;
}

void GWindow::setColor(std::string color) {
    LinkGuard hold;
    data(hold, "setColor").color = color;
}

void GWindow::setColor(int rgb) {
    LinkGuard hold;
    data(hold, "setColor").color = convertRGBToColor(rgb);
}

std::string GWindow::getColor() const {
    LinkGuard hold;
    return convertRGBToColor(convertColorToRGB(data(hold, "getColor").color));
}

double GWindow::getWidth() const {
    LinkGuard hold;
    return data(hold, "getWidth").windowWidth;
}

double GWindow::getHeight() const {
    LinkGuard hold;
    return data(hold, "getHeight").windowHeight;
}

double GWindow::getCanvasWidth() const {
    LinkGuard hold;
    return pp->getCanvasWidth(hold, *this);
}

double GWindow::getCanvasHeight() const {
    LinkGuard hold;
    return pp->getCanvasHeight(hold, *this);
}

void GWindow::setWindowTitle(std::string title) {
    LinkGuard hold;
    data(hold, "setWindowTitle").windowTitle = title;
    pp->setWindowTitle(hold, *this, title);
}

std::string GWindow::getWindowTitle() const {
    LinkGuard hold;
    return data(hold, "getWindowTitle").windowTitle;
}

void GWindow::draw(const GObject& obj) {
    LinkGuard hold;
    pp->draw(hold, *this, &obj);
}

void GWindow::draw(const GObject* obj) {
    LinkGuard hold;
    pp->draw(hold, *this, obj);
}

void GWindow::draw(GObject* obj) {
    LinkGuard hold;
    pp->draw(hold, *this, obj);
}

void GWindow::draw(GObject& obj, double x, double y) {
    LinkGuard hold;
    obj.setLocation(x, y);
    draw(obj);
}

void GWindow::draw(GObject* obj, double x, double y) {
    LinkGuard hold;
    obj->setLocation(x, y);
    draw(obj);
}

void GWindow::add(GObject* obj) {
    LinkGuard hold;
    data(hold, "add").topCompound->add(obj);
}

void GWindow::add(GObject* obj, double x, double y) {
    LinkGuard hold;
    data(hold, "add").topCompound->add(obj, x, y);
}

void GWindow::remove(GObject* obj) {
    LinkGuard hold;
    data(hold, "remove").topCompound->remove(obj);
}

GObject* GWindow::getGObjectAt(double x, double y) const {
    LinkGuard hold;
    const GCompound* top = data(hold, "getGObjectAt").topCompound;
    for (int i = top->getElementCount() - 1; i >= 0; i--) {
        GObject* gobj = top->getElement(i);
        if (gobj->contains(x, y)) {
            return gobj;
        }
    }
    return nullptr;
}

void GWindow::drawRect(double x, double y, double width, double height) {
    paintBox<GRect>("drawRect", x, y, width, height, false);
}

void GWindow::drawRect(const GRectangle& bounds) {
    drawRect(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GWindow::fillRect(double x, double y, double width, double height) {
    paintBox<GRect>("fillRect", x, y, width, height, true);
}

void GWindow::fillRect(const GRectangle& bounds) {
    fillRect(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GWindow::drawOval(double x, double y, double width, double height) {
    paintBox<GOval>("drawOval", x, y, width, height, false);
}

void GWindow::drawOval(const GRectangle& bounds) {
    drawOval(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void GWindow::fillOval(double x, double y, double width, double height) {
    paintBox<GOval>("fillOval", x, y, width, height, true);
}

void GWindow::fillOval(const GRectangle& bounds) {
    fillOval(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

// Draws with a temporary line in the window's colour text exactly as
// stored; leaving the scope deletes its peer, also after a failure.
void GWindow::drawLine(double x0, double y0, double x1, double y1) {
    LinkGuard hold;
    std::string color = data(hold, "drawLine").color;
    GLine line(x0, y0, x1, y1);
    line.setColor(color);
    draw(line);
}

void GWindow::drawLine(const GPoint& p0, const GPoint& p1) {
    drawLine(p0.getX(), p0.getY(), p1.getX(), p1.getY());
}

// y grows downward, so a positive angle moves the end up.
GPoint GWindow::drawPolarLine(double x0, double y0, double r, double theta) {
    double x1 = x0 + r * cosDegrees(theta);
    double y1 = y0 - r * sinDegrees(theta);
    drawLine(x0, y0, x1, y1);
    return GPoint(x1, y1);
}

GPoint GWindow::drawPolarLine(const GPoint& p0, double r, double theta) {
    return drawPolarLine(p0.getX(), p0.getY(), r, theta);
}

// Draws with a temporary rectangle or oval in the window's colour text
// exactly as stored; leaving the scope deletes its peer, also after a
// failure.
template <typename BoxShape>
void GWindow::paintBox(const char* member, double x, double y, double width, double height,
                       bool fill) {
    LinkGuard hold;
    std::string color = data(hold, member).color;
    BoxShape shape(x, y, width, height);
    shape.setColor(color);
    if (fill) {
        shape.setFilled(true);
    }
    draw(shape);
}

// The regions keep nothing on this side: the window's compound, the
// object's parent and its location stay as they are.
void GWindow::addToRegion(GInteractor* interactor, std::string region) {
    LinkGuard hold;
    pp->addToRegion(hold, *this, interactor, region);
}

void GWindow::addToRegion(GLabel* label, std::string region) {
    LinkGuard hold;
    pp->addToRegion(hold, *this, label, region);
}

void GWindow::removeFromRegion(GInteractor* interactor, std::string region) {
    LinkGuard hold;
    pp->removeFromRegion(hold, *this, interactor, region);
}

void GWindow::removeFromRegion(GLabel* label, std::string region) {
    LinkGuard hold;
    pp->removeFromRegion(hold, *this, label, region);
}

void GWindow::setRegionAlignment(std::string region, std::string align) {
    LinkGuard hold;
    pp->setRegionAlignment(hold, *this, region, align);
}

bool GWindow::operator==(GWindow other) const {
    return windowData == other.windowData;
}

bool GWindow::operator!=(GWindow other) const {
    return !(*this == other);
}

// ---- Free functions ----

namespace {

// The longest pause a thread takes by itself, about 11 days; a longer one
// (or an infinite one) lasts this long.
const double LONGEST_OWN_PAUSE_MS = 1e9;

void pauseThisThread(double delay) {
    if (!(delay > 0)) return;
    std::chrono::duration<double, std::milli> length(std::min(delay, LONGEST_OWN_PAUSE_MS));
    std::this_thread::sleep_for(length);
}

} // namespace

// The back end pauses by waiting itself, and hears nothing else meanwhile:
// while another thread can still draw, the calling thread pauses by itself
// instead, so the others go on drawing.
void pause(double delay) {
    if (isLinkOpen() && anotherThreadCanRun()) {
        pauseThisThread(delay);
        return;
    }
    LinkGuard hold;
    pp->pause(hold, delay);
}

double getScreenWidth() {
    LinkGuard hold;
    return pp->getScreenWidth(hold);
}

double getScreenHeight() {
    LinkGuard hold;
    return pp->getScreenHeight(hold);
}

void exitGraphics() {
    pp->exitGraphics();
}
