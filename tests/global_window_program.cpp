/*
 * global_window_program.cpp: a program with Main as it should be, whose
 * global window is made before the library's main has started the back end.
 */
#include "gwindow.h"

GWindow early(100, 100);

int Main() {
    return 0;
}
