/*
 * A program for the desktop tests: a 300 by 320 window titled
 * "tvk desktop typing" with a 150 by 24 text field at (20, 30) on its canvas,
 * action command "name", a 210 by 24 slider from 0 to 100 at (20, 100),
 * action command "level", a chooser of five colours at (20, 150) in its own
 * size, action command "colour", and a 110 by 60 text area at (180, 30).
 * Once all are there it reports the chooser's height (that of each line of
 * its list) and "ready". Then it reports the field's action event with the
 * text the user typed, the first key event the window brings (typed after a
 * click on the canvas took the keyboard from the field), the slider's value
 * after its first action event, "value 25" and "value 100" once the user's
 * drags take it there, and the chooser's item after its first action event.
 * Last, once the key "y" comes, it reports the text of the text area, its
 * lines joined by "|", and how many action events came beyond those it
 * waited for, and ends.
 */
#include <iostream>
#include <string>

#include "gevents.h"
#include "gtextarea.h"
#include "ginteractors.h"
#include "gwindow.h"

// The library hands back events it already holds whatever their class (the
// rest of a key's press, type and release), so the wait skips the others.
static GEvent nextOf(int eventClass) {
    GEvent e = waitForEvent(eventClass);
    while (e.getEventClass() != eventClass) e = waitForEvent(eventClass);
    return e;
}

static void waitForValue(GSlider* slider, int value) {
    while (slider->getValue() != value) nextOf(ACTION_CLASS);
    std::cout << "value " << value << std::endl;
}

int Main() {
    GWindow window(300, 320);
    window.setWindowTitle("tvk desktop typing");
    GTextField* name = new GTextField();
    name->setSize(150, 24);
    name->setActionCommand("name");
    window.add(name, 20, 30);
    GSlider* level = new GSlider(0, 100, 50);
    level->setSize(210, 24);
    level->setActionCommand("level");
    window.add(level, 20, 100);
    GChooser* colour = new GChooser();
    for (const char* item : {"red", "green", "blue", "yellow", "black"}) colour->addItem(item);
    colour->setActionCommand("colour");
    window.add(colour, 20, 150);
    GTextArea* notes = new GTextArea(110, 60);
    window.add(notes, 180, 30);
    std::cout << "chooser " << colour->getHeight() << "\nready" << std::endl;
    GActionEvent fired(nextOf(ACTION_CLASS));
    std::cout << "action " << fired.getActionCommand() << " from " << (fired.getSource() == name ? "name" : "?")
              << " text " << name->getText() << std::endl;
    GKeyEvent key(nextOf(KEY_CLASS));
    std::cout << "key " << key.getKeyChar() << std::endl;
    GActionEvent slid(nextOf(ACTION_CLASS));
    std::cout << "action " << slid.getActionCommand() << " value " << level->getValue() << std::endl;
    waitForValue(level, 25);
    waitForValue(level, 100);
    GActionEvent chose(nextOf(ACTION_CLASS));
    std::cout << "action " << chose.getActionCommand() << " item " << colour->getSelectedItem() << std::endl;
    while (GKeyEvent(nextOf(KEY_CLASS)).getKeyChar() != 'y') {
    }
    std::string text = notes->getText();
    for (char& c : text) {
        if (c == '\n') c = '|';
    }
    std::cout << "area " << text << std::endl;
    int more = 0;
    for (GEvent e = getNextEvent(ACTION_CLASS); e.isValid(); e = getNextEvent(ACTION_CLASS)) {
        if (e.getEventClass() == ACTION_CLASS) more++;
    }
    std::cout << "more actions " << more << std::endl;
    return 0;
}
