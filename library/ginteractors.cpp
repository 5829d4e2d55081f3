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
    GDimension size = pp->getSize(const_cast<GInteractor*>(this));
    return GRectangle(x, y, size.getWidth(), size.getHeight());
}

void GInteractor::setActionCommand(std::string cmd) {
    LinkGuard hold;
    actionCommand = cmd;
    pp->setActionCommand(this, actionCommand);
}

std::string GInteractor::getActionCommand() const {
    return actionCommand;
}

void GInteractor::setSize(double width, double height) {
    pp->setSize(this, width, height);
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
    pp->createGButton(this, this->label);
}

GButton::~GButton() {
}

void GButton::setEnabled(bool flag) {
    pp->gbutton_setEnabled(this, flag);
}

std::string GButton::getType() const {
    return "GButton";
}

std::string GButton::toString() const {
    return labelled("GButton", label);
}

// ---- GCheckBox ----

GCheckBox::GCheckBox(std::string label) : label(label) {
    pp->createGCheckBox(this, this->label);
}

GCheckBox::~GCheckBox() {
}

bool GCheckBox::isSelected() {
    return pp->isSelected(this);
}

void GCheckBox::setSelected(bool flag) {
    pp->setSelected(this, flag);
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
    minimum = min;
    maximum = max;
    pp->createGSlider(this, min, max, value);
}

int GSlider::getValue() {
    return pp->getValue(this);
}

void GSlider::setValue(int value) {
    pp->setValue(this, value);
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
    pp->createGTextField(this, nChars);
}

GTextField::~GTextField() {
}

std::string GTextField::getText() {
    return pp->getText(this);
}

void GTextField::setText(std::string text) {
    pp->setText(this, text);
}

std::string GTextField::getType() const {
    return "GTextField";
}

std::string GTextField::toString() const {
    return "GTextField()";
}

// ---- GChooser ----

GChooser::GChooser() {
    pp->createGChooser(this);
}

GChooser::~GChooser() {
}

void GChooser::addItem(std::string item) {
    pp->addItem(this, item);
}

std::string GChooser::getSelectedItem() {
    return pp->getSelectedItem(this);
}

void GChooser::setSelectedItem(std::string item) {
    pp->setSelectedItem(this, item);
}

std::string GChooser::getType() const {
    return "GChooser";
}

std::string GChooser::toString() const {
    return "GChooser()";
}
