// startup_program.cpp: a student's one-line program, for the start-up
// benchmarks: a window with one filled square, and the program ends.
#include "gwindow.h"

int Main() { GWindow(400, 300).fillRect(50, 50, 100, 100); return 0; }
