/*
 * ginteractors.h: the controls of a graphics window: buttons, check boxes,
 * sliders, one-line text fields and choosers (a list of items with one
 * selected). When the user works a control, an action event arrives whose
 * source is the control and whose command is the control's action command.
 *
 *     GButton* go = new GButton("Go");
 *     go->setActionCommand("go");
 *     GActionEvent e = waitForEvent(ACTION_CLASS);    // e.getSource() == go
 *
 * A control keeps its state (value, text, selection, items, size) in its
 * back-end peer only, so each getter of that state, and getBounds, asks the
 * back end and waits for the answer. Nothing is checked here: a reversed
 * slider range or an item the chooser does not hold goes to the back end as
 * given. An action event that arrives after its control was destroyed has a
 * null source.
 */
#ifndef _ginteractors_h
#define _ginteractors_h

#include <string>

#include "gobjects.h"
#include "gtypes.h"

class GInteractor : public GObject {
public:
    ~GInteractor() override;

    // The location is local; the size is the back end's answer.
    GRectangle getBounds() const override;

    void setActionCommand(std::string cmd);
    std::string getActionCommand() const;

    // These resize the peer only: the next getBounds reports what the back
    // end then answers.
    void setSize(double width, double height);
    void setSize(const GDimension& size);
    void setBounds(double x, double y, double width, double height);
    void setBounds(const GRectangle& bounds);

protected:
    GInteractor();      // the subclass creates the peer

    std::string actionCommand;
};

class GButton : public GInteractor {
public:
    explicit GButton(std::string label);
    ~GButton() override;

    void setEnabled(bool flag);

    std::string getType() const override;
    std::string toString() const override;     // GButton("OK")

private:
    std::string label;
};

class GCheckBox : public GInteractor {
public:
    explicit GCheckBox(std::string label);
    ~GCheckBox() override;

    bool isSelected();      // true exactly when the back end answers "true"
    void setSelected(bool flag);

    std::string getType() const override;
    std::string toString() const override;     // GCheckBox("Loud")

private:
    std::string label;
};

class GSlider : public GInteractor {
public:
    GSlider();      // 0 to 100, at 50
    GSlider(int min, int max, int value);
    ~GSlider() override;

    int getValue();
    void setValue(int value);

    std::string getType() const override;
    std::string toString() const override;     // GSlider()

private:
    void create(int min, int max, int value);

    // The range given at creation; the value lives in the back end only.
    int minimum;
    int maximum;
};

class GTextField : public GInteractor {
public:
    GTextField();       // 10 characters wide
    explicit GTextField(int nChars);
    ~GTextField() override;

    std::string getText();
    void setText(std::string text);

    std::string getType() const override;
    std::string toString() const override;     // GTextField()
};

class GChooser : public GInteractor {
public:
    GChooser();         // no items
    ~GChooser() override;

    void addItem(std::string item);
    std::string getSelectedItem();
    void setSelectedItem(std::string item);

    std::string getType() const override;
    std::string toString() const override;     // GChooser()
};

#endif // _ginteractors_h
