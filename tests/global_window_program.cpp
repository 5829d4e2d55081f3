/*
 * global_window_program.cpp: a program with Main as it should be, whose
 * graphics object is made as a global variable is, before the library's
 * main has started the back end: a window, or the object that
 * TVK_EARLY_OBJECT names ("rect", "label", "button" or "timer").
 */
#include <cstdlib>
#include <string>

#include "ginteractors.h"
#include "gobjects.h"
#include "gtimer.h"
#include "gwindow.h"

namespace {

bool makeEarlyObject() {
    const char* kind = std::getenv("TVK_EARLY_OBJECT");
    std::string which = kind != nullptr ? kind : "window";
    if (which == "rect") {
        static GRect rect(10, 10);
    } else if (which == "label") {
        static GLabel label("early");
    } else if (which == "button") {
        static GButton button("early");
    } else if (which == "timer") {
        static GTimer timer(100);
    } else {
        static GWindow window(100, 100);
    }
    return true;
}

const bool madeEarly = makeEarlyObject();

}  // namespace

int Main() {
    return madeEarly ? 0 : 1;
}
