/*
 * A program for the desktop tests: a 300 by 200 window titled
 * "tvk desktop typing" with a 150 by 24 text field at (20, 30) on its canvas,
 * action command "name", and a 200 by 24 slider from 0 to 100 at (20, 100),
 * action command "level". It reports the field's action event with the text
 * the user typed, then the first key event the window brings (typed after a
 * click on the canvas took the keyboard from the field), then the slider's
 * value after its first action event and, once a drag takes it to 100, the
 * item of a chooser of "red", "green" and "blue" (100 by 24 at (20, 150),
 * action command "colour") after each of three action events. Last, once
 * the key "y" comes, it reports the text of a 110 by 60 text area at
 * (180, 30), its lines joined by "|", and ends.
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

int Main() {
    GWindow window(300, 200);
    window.setWindowTitle("tvk desktop typing");
    GTextField* name = new GTextField();
    name->setSize(150, 24);
    name->setActionCommand("name");
    window.add(name, 20, 30);
    GSlider* level = new GSlider(0, 100, 50);
    level->setSize(200, 24);
    level->setActionCommand("level");
    window.add(level, 20, 100);
    GChooser* colour = new GChooser();
    for (const char* item : {"red", "green", "blue"}) colour->addItem(item);
    colour->setSize(100, 24);
    colour->setActionCommand("colour");
    window.add(colour, 20, 150);
    GTextArea* notes = new GTextArea(110, 60);
    window.add(notes, 180, 30);
    std::cout << "ready" << std::endl;
    GActionEvent fired(nextOf(ACTION_CLASS));
    std::cout << "action " << fired.getActionCommand() << " from " << (fired.getSource() == name ? "name" : "?")
              << " text " << name->getText() << std::endl;
    GKeyEvent key(nextOf(KEY_CLASS));
    std::cout << "key " << key.getKeyChar() << std::endl;
    GActionEvent slid(nextOf(ACTION_CLASS));
    std::cout << "action " << slid.getActionCommand() << " value " << level->getValue() << std::endl;
    while (level->getValue() != 100) {
        nextOf(ACTION_CLASS);
    }
    std::cout << "value 100" << std::endl;
    for (int i = 0; i < 3; i++) {
        GActionEvent chose(nextOf(ACTION_CLASS));
        std::cout << "action " << chose.getActionCommand() << " item " << colour->getSelectedItem() << std::endl;
    }
    while (GKeyEvent(nextOf(KEY_CLASS)).getKeyChar() != 'y') {
    }
    std::string text = notes->getText();
    for (char& c : text) {
        if (c == '\n') c = '|';
    }
    std::cout << "area " << text << std::endl;
    return 0;
}
