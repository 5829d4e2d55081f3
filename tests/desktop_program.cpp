/*
 * A program for the desktop tests: opens a 300 by 200 window titled
 * "tvk desktop test", then reports the first mouse click and the first key
 * press that reach it, one line each, and ends.
 */
#include <iostream>

#include "gevents.h"
#include "gwindow.h"

int Main() {
    GWindow window(300, 200);
    window.setWindowTitle("tvk desktop test");
    GMouseEvent click(waitForEvent(CLICK_CLASS));
    std::cout << "click " << click.getX() << " " << click.getY() << std::endl;
    GKeyEvent key(waitForEvent(KEY_CLASS));
    std::cout << "key " << key.getEventType() << " " << static_cast<int>(key.getKeyChar()) << " "
              << key.getKeyCode() << std::endl;
    return 0;
}
