/*
 * A program for the desktop tests: opens a 300 by 200 window titled
 * "tvk desktop test", then reports the first mouse click, the first key press
 * and the first window event (with the canvas size then), one line each, and ends.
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
    // The key's typed and released events may already wait in the program's queue.
    GEvent event;
    do {
        event = waitForEvent(WINDOW_CLASS);
    } while (event.getEventClass() != WINDOW_CLASS);
    GWindowEvent changed(event);
    std::cout << "window " << changed.getEventType() << " " << window.getCanvasWidth() << " "
              << window.getCanvasHeight() << std::endl;
    return 0;
}
