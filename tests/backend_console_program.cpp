/*
 * A small program built with the library for the back end's end-to-end test:
 * console text out and in, through the real launch and the real tvk.jar.
 */
#include <iostream>
#include <string>

#include "console.h"
#include "simpio.h"

int Main() {
    setConsoleExitProgramOnClose(true);
    std::cout << "Hello \\ there" << std::endl;
    std::cerr << "err" << std::endl;
    std::string name = getLine("Name? ");
    std::cout << "Hi " << name << std::endl;
    // Input ends here: the back end reports the console closed, which ends the program.
    getLine("Again? ");
    std::cout << "not reached" << std::endl;
    return 1;
}
