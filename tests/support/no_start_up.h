/*
 * no_start_up.h: what every back-end operation fails with in a test program
 * that does not run start-up: it has a main of its own (GoogleTest's), as
 * a student's program that defines main instead of Main has; and what a
 * graphics object made before start-up, as a global variable, fails with.
 */
#ifndef _no_start_up_h
#define _no_start_up_h

#include <string>

const std::string OWN_MAIN_MESSAGE =
    "This program defines main instead of Main, so the back end that draws windows was never started: "
    "define Main instead of main";

// What a graphics object made before Main has started (a global variable)
// fails with, after its constructor's name ("GWindow::constructor: ").
const std::string BEFORE_MAIN_MESSAGE =
    "graphics objects can be made only once Main has started, for example not as global variables";

#endif // _no_start_up_h
