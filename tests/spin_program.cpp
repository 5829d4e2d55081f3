/*
 * A program for the tests of a program's end while it calls the library no
 * more: with the argument "window" it first opens a graphics window titled
 * "tvk spin"; then it counts for ever in a loop that never calls the
 * library, so it reads no line from its back end, and only the notices told
 * outside the line protocol can stop it. It prints nothing, so on a desktop
 * no console text keeps its back end after it has ended.
 */
#include <string>

#include "gwindow.h"
#include "startup.h"

int Main() {
    if (getArgumentCount() > 1 && std::string(getArguments()[1]) == "window") {
        GWindow window(200, 100);
        window.setWindowTitle("tvk spin");
    }
    volatile unsigned long n = 0;
    while (true) n = n + 1;
}
