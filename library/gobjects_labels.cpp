/*
 * gobjects_labels.cpp: GLabel and GImage. Neither measures anything here:
 * the back end lays out the text or loads the picture and reports the
 * size, which the object keeps for its bounds and hit tests.
 */
#include "gobjects.h"

#include "private/platformpointer.h"
#include "private/objects/gobjectsparts.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

// ---- GLabel ----

GLabel::GLabel(std::string label) : width(0), height(0), ascent(0), descent(0) {
    create(label);
}

GLabel::GLabel(std::string label, double x, double y)
    : width(0), height(0), ascent(0), descent(0) {
    create(label);
    setLocation(x, y);
}

GLabel::~GLabel() {
}

// The metrics are asked once more after the default font is set, so the
// peer is measured as it stands once creation is over.
void GLabel::create(const std::string& label) {
    LinkGuard hold;
    this->label = label;
    pp->createGLabel(hold, this, label);
    setFont(DEFAULT_GLABEL_FONT);
    readSize(hold);
    readFontMetrics(hold);
}

// Each field changes only once its reply has been read, so a bad reply
// leaves the earlier values in place.
void GLabel::readSize(LinkGuard& hold) {
    GDimension size = pp->getGLabelSize(hold, this);
    width = size.getWidth();
    height = size.getHeight();
}

void GLabel::readFontMetrics(LinkGuard& hold) {
    ascent = pp->getFontAscent(hold, this);
    descent = pp->getFontDescent(hold, this);
}

// The box reaches ascent above the baseline and height - ascent below it.
GRectangle GLabel::getBounds() const {
    if (!transformed) {
        return GRectangle(x, y - ascent, width, height);
    }
    return boundsAround(x, y, {matrix.image(0, -ascent), matrix.image(0, height - ascent),
                               matrix.image(width, height - ascent), matrix.image(width, -ascent)});
}

bool GLabel::contains(double px, double py) const {
    GPoint own(px - x, py - y);
    if (transformed) {
        own = matrix.preimage(own);
    }
    double dx = own.getX();
    double dy = own.getY();
    return 0 <= dx && dx <= width && -ascent <= dy && dy <= height - ascent;
}

std::string GLabel::getType() const {
    return "GLabel";
}

std::string GLabel::toString() const {
    return "GLabel(\"" + label + "\")";
}

void GLabel::setFont(std::string font) {
    LinkGuard hold;
    this->font = font;
    pp->setFont(hold, this, font);
    readSize(hold);
    readFontMetrics(hold);
}

std::string GLabel::getFont() const {
    return font;
}

void GLabel::setLabel(std::string label) {
    LinkGuard hold;
    this->label = label;
    pp->setLabel(hold, this, label);
    readSize(hold);
}

std::string GLabel::getLabel() const {
    return label;
}

double GLabel::getFontAscent() const {
    return ascent;
}

double GLabel::getFontDescent() const {
    return descent;
}

// ---- GImage ----

GImage::GImage(std::string filename) : width(0), height(0) {
    create(filename);
}

GImage::GImage(std::string filename, double x, double y) : width(0), height(0) {
    create(filename);
    setLocation(x, y);
}

GImage::~GImage() {
}

void GImage::create(std::string filename) {
    LinkGuard hold;
    this->filename = filename;
    GDimension size = pp->createGImage(hold, this, filename);
    width = size.getWidth();
    height = size.getHeight();
}

GRectangle GImage::getBounds() const {
    if (!transformed) {
        return GRectangle(x, y, width, height);
    }
    return transformedBoxBounds(matrix, x, y, width, height);
}

// As for a rectangle: the left and top edges are out, the right and bottom
// edges in.
bool GImage::contains(double px, double py) const {
    return boxContains(matrix, px - x, py - y, width, height);
}

std::string GImage::getType() const {
    return "GImage";
}

std::string GImage::toString() const {
    return "GImage(\"" + filename + "\")";
}
