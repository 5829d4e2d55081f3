/*
 * ginteractors.cpp: GInteractor and the five controls. Each creation call
 * enters the control in the platform's table of event sources before the
 * create command goes out, so an action event sent at once finds it; the
 * GObject destructor takes it out again.
 */
#include "ginteractors.h"

#include "private/link/linklock.h" // a change and its command are one turn on the link
#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

// The double quotes around a label in the text forms; the label itself is
// written as it stands.
static std::string labelled(const std::string& type, const std::string& label) {
    return type + "(\"" + label + "\")";
}

// ---- GInteractor ----

GInteractor::GInteractor() : actionCommand("") {
}

GInteractor::~GInteractor() {
}

GRectangle GInteractor::getBounds() const {
    // The size query names the object only; it changes nothing here.
    LinkGuard hold;
    GDimension size = pp->getSize(hold, const_cast<GInteractor*>(this));
    return GRectangle(x, y, size.getWidth(), size.getHeight());
}

void GInteractor::setActionCommand(std::string cmd) {
    LinkGuard hold;
    actionCommand = cmd;
    pp->setActionCommand(hold, this, actionCommand);
}

std::string GInteractor::getActionCommand() const {
    return actionCommand;
}

void GInteractor::setSize(double width, double height) {
    LinkGuard hold;
    pp->setSize(hold, this, width, height);
}

void GInteractor::setSize(const GDimension& size) {
    setSize(size.getWidth(), size.getHeight());
}

void GInteractor::setBounds(double x, double y, double width, double height) {
    LinkGuard hold;
    setLocation(x, y);
    setSize(width, height);
}

void GInteractor::setBounds(const GRectangle& bounds) {
    setBounds(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

// ---- GButton ----

GButton::GButton(std::string label) : label(label) {
    LinkGuard hold;
    pp->createGButton(hold, this, this->label);
}

GButton::~GButton() {
}

void GButton::setEnabled(bool flag) {
    LinkGuard hold;
    pp->gbutton_setEnabled(hold, this, flag);
}

std::string GButton::getType() const {
    return "GButton";
}

std::string GButton::toString() const {
    return labelled("GButton", label);
}

// ---- GCheckBox ----

GCheckBox::GCheckBox(std::string label) : label(label) {
    LinkGuard hold;
    pp->createGCheckBox(hold, this, this->label);
}

GCheckBox::~GCheckBox() {
}

bool GCheckBox::isSelected() {
    LinkGuard hold;
    return pp->isSelected(hold, this);
}

void GCheckBox::setSelected(bool flag) {
    LinkGuard hold;
    pp->setSelected(hold, this, flag);
}

std::string GCheckBox::getType() const {
    return "GCheckBox";
}

std::string GCheckBox::toString() const {
    return labelled("GCheckBox", label);
}

// ---- GSlider ----

GSlider::GSlider() : GSlider(0, 100, 50) {
}

GSlider::GSlider(int min, int max, int value) : minimum(0), maximum(0) {
    create(min, max, value);
}

GSlider::~GSlider() {
}

void GSlider::create(int min, int max, int value) {
    LinkGuard hold;
    minimum = min;
    maximum = max;
    pp->createGSlider(hold, this, min, max, value);
}

int GSlider::getValue() {
    LinkGuard hold;
    return pp->getValue(hold, this);
}

void GSlider::setValue(int value) {
    LinkGuard hold;
    pp->setValue(hold, this, value);
}

std::string GSlider::getType() const {
    return "GSlider";
}

std::string GSlider::toString() const {
    return "GSlider()";
}

// ---- GTextField ----

GTextField::GTextField() : GTextField(10) {
}

GTextField::GTextField(int nChars) {
    LinkGuard hold;
    pp->createGTextField(hold, this, nChars);
}

GTextField::~GTextField() {
}

std::string GTextField::getText() {
    LinkGuard hold;
    return pp->getText(hold, this);
}

void GTextField::setText(std::string text) {
    LinkGuard hold;
    pp->setText(hold, this, text);
}

std::string GTextField::getType() const {
    return "GTextField";
}

std::string GTextField::toString() const {
    return "GTextField()";
}

// ---- GChooser ----

GChooser::GChooser() {
    LinkGuard hold;
    pp->createGChooser(hold, this);
}

GChooser::~GChooser() {
}

void GChooser::addItem(std::string item) {
    LinkGuard hold;
    pp->addItem(hold, this, item);
}

std::string GChooser::getSelectedItem() {
    LinkGuard hold;
    return pp->getSelectedItem(hold, this);
}

void GChooser::setSelectedItem(std::string item) {
    LinkGuard hold;
    pp->setSelectedItem(hold, this, item);
}

std::string GChooser::getType() const {
    return "GChooser";
}

std::string GChooser::toString() const {
    return "GChooser()";
}
