/*
 * A small program built with the library for the back end's end-to-end test:
 * console text out and in, and a timer's ticks as events, through the real
 * launch and the real tvk.jar.
 */
#include <iostream>
#include <string>

#include "console.h"
#include "gevents.h"
#include "gtimer.h"
#include "simpio.h"

int Main() {
    setConsoleExitProgramOnClose(true);
    std::cout << "Hello \\ there" << std::endl;
    std::cerr << "err" << std::endl;
    std::string name = getLine("Name? ");
    std::cout << "Hi " << name << std::endl;
    GTimer timer(20);
    timer.start();
    for (int i = 0; i < 2; ++i) {
        GTimerEvent tick(waitForEvent(TIMER_CLASS));
        std::cout << "tick " << tick.getEventType() << (tick.getGTimer() == timer ? " mine" : " other") << std::endl;
    }
    timer.stop();
    // Input ends here: the back end reports the console closed, which ends the program.
    getLine("Again? ");
    std::cout << "not reached" << std::endl;
    return 1;
}
