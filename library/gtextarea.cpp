/*
 * gtextarea.cpp: the text area, a thin client of its back-end peer. Its
 * text comes back from the back end in Base64, so any byte survives the
 * line protocol.
 */
#include "gtextarea.h"

#include <sstream>

#include "base64.h"
#include "private/colortext.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link
#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

GTextArea::GTextArea(double width, double height)
    : backgroundColor(""), width(width), height(height) {
    LinkGuard hold;
    pp->gtextarea_create(hold, this, width, height);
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
    LinkGuard hold;
    pp->gtextarea_setText(hold, this, text);
}

std::string GTextArea::getText() const {
    LinkGuard hold;
    return Base64::decode(pp->gtextarea_getText(hold, this));
}

void GTextArea::setFont(std::string font) {
    LinkGuard hold;
    pp->gtextarea_setFont(hold, this, font);
}

void GTextArea::setEditable(bool flag) {
    LinkGuard hold;
    pp->gtextarea_setEditable(hold, this, flag);
}

// The text is stored before it is checked, so after a failure the field
// holds the bad text and the back end still has the last good colour.
void GTextArea::setBackgroundColor(std::string color) {
    LinkGuard hold;
    backgroundColor = color;
    if (backgroundColor != "") {
        backgroundColor = rgbToColorText(colorTextToRGB(backgroundColor));
    }
    pp->gtextarea_setBackgroundColor(hold, this, backgroundColor);
}

void GTextArea::setBackgroundColor(int rgb) {
    LinkGuard hold;
    backgroundColor = rgbToColorText(rgb);
    pp->gtextarea_setBackgroundColor(hold, this, backgroundColor);
}
