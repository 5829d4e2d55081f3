/*
 * A program for the desktop tests: a 300 by 200 window titled
 * "tvk desktop typing" with a 150 by 24 text field at (20, 30) on its canvas,
 * action command "name". It reports the field's action event with the text
 * the user typed, then the first key event the window brings (typed after a
 * click on the canvas took the keyboard from the field), and ends.
 */
#include <iostream>
#include <string>

#include "gevents.h"
#include "ginteractors.h"
#include "gwindow.h"

int Main() {
    GWindow window(300, 200);
    window.setWindowTitle("tvk desktop typing");
    GTextField* name = new GTextField();
    name->setSize(150, 24);
    name->setActionCommand("name");
    window.add(name, 20, 30);
    std::cout << "ready" << std::endl;
    GActionEvent fired(waitForEvent(ACTION_CLASS));
    std::cout << "action " << fired.getActionCommand() << " from " << (fired.getSource() == name ? "name" : "?")
              << " text " << name->getText() << std::endl;
    GKeyEvent key(waitForEvent(KEY_CLASS));
    std::cout << "key " << key.getKeyChar() << std::endl;
    return 0;
}
