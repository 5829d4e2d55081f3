/*
 * A program for the tests of a back end that is lost before it delivers:
 *     backend_lost_program <size> <lines> <go>
 * draws a filled rectangle in a window of size by size pixels, prints
 * "drawn" and then "line 1" to "line <lines>", makes the file "<go>.sent"
 * once all of that is sent to its back end, waits until the file <go>
 * exists (so that the test chooses when it ends) and returns, with nothing
 * more to send.
 */
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "gobjects.h"
#include "gwindow.h"
#include "startup.h"

int Main() {
    if (getArgumentCount() < 4) return 2;
    char** argv = getArguments();
    double size = std::atof(argv[1]);
    int lines = std::atoi(argv[2]);
    std::string go = argv[3];
    GWindow window(size, size);
    GRect* rect = new GRect(10, 10, size / 2, size / 2);
    rect->setFilled(true);
    rect->setColor("red");
    window.add(rect);
    std::cout << "drawn\n";
    for (int i = 1; i <= lines; ++i) std::cout << "line " << i << "\n";
    std::cout.flush();
    std::ofstream(go + ".sent").close();
    while (access(go.c_str(), F_OK) != 0) usleep(20000);
    return 0;
}
