/*
 * A program for the tests of a program's end while it pauses: an animation
 * whose loop only moves a ball across its window, titled "tvk pause loop",
 * and pauses, for ever; it never asks for an event or a console line, so
 * only the notices that end a program can stop it. With the argument
 * "exit-on-close" closing its console ends it too. It prints nothing, so
 * on a desktop no console text keeps its back end after it has ended.
 */
#include <string>

#include "console.h"
#include "gobjects.h"
#include "gwindow.h"
#include "startup.h"

int Main() {
    if (getArgumentCount() > 1 && std::string(getArguments()[1]) == "exit-on-close") {
        setConsoleExitProgramOnClose(true);
    }
    GWindow window(200, 100);
    window.setWindowTitle("tvk pause loop");
    GOval* ball = new GOval(0, 40, 20, 20);
    ball->setFilled(true);
    window.add(ball);
    while (true) {
        ball->move(2, 0);
        if (ball->getX() > 180) ball->setLocation(0, 40);
        pause(20);
    }
}
