/*
 * gtextarea.cpp: the text area, a thin client of its back-end peer. Its
 * text comes back from the back end in Base64, so any byte survives the
 * line protocol.
 */
#include "gtextarea.h"

#include <sstream>

#include "base64.h"
#include "gwindow.h"    // colour conversions
#include "platform.h"

static Platform* pp = getPlatform();

// Text areas built during static initialisation may come before pp is
// filled; they reach the platform directly.
static Platform* platform() {
    return pp != nullptr ? pp : getPlatform();
}

GTextArea::GTextArea(double width, double height)
    : backgroundColor(""), width(width), height(height) {
    platform()->gtextarea_create(this, width, height);
}

GTextArea::GTextArea(double x, double y, double width, double height)
    : GTextArea(width, height) {
    setLocation(x, y);
}

GTextArea::~GTextArea() {
}

GRectangle GTextArea::getBounds() const {
    return GRectangle(x, y, width, height);
}

std::string GTextArea::getType() const {
    return "GTextArea";
}

std::string GTextArea::toString() const {
    std::ostringstream out;
    out << "GTextArea(" << x << ", " << y << ", " << width << ", " << height << ")";
    return out.str();
}

void GTextArea::setText(std::string text) {
    platform()->gtextarea_setText(this, text);
}

std::string GTextArea::getText() const {
    return Base64::decode(platform()->gtextarea_getText(this));
}

void GTextArea::setFont(std::string font) {
    platform()->gtextarea_setFont(this, font);
}

void GTextArea::setEditable(bool flag) {
    platform()->gtextarea_setEditable(this, flag);
}

// The text is stored before it is checked, so after a failure the field
// holds the bad text and the back end still has the last good colour.
void GTextArea::setBackgroundColor(std::string color) {
    backgroundColor = color;
    if (backgroundColor != "") {
        backgroundColor = convertRGBToColor(convertColorToRGB(backgroundColor));
    }
    platform()->gtextarea_setBackgroundColor(this, backgroundColor);
}

void GTextArea::setBackgroundColor(int rgb) {
    backgroundColor = convertRGBToColor(rgb);
    platform()->gtextarea_setBackgroundColor(this, backgroundColor);
}
