/*
 * main.cpp: the process entry of every program built with the library.
 */
#include "startup.h"

// Tells the library that this main is the program's process entry: the
// library looks for it to tell a program that has a main of its own (which
// leaves this file out of its link) why the back end never started.
extern "C" const char tvkLibraryMainLinked = 1;

int main(int argc, char** argv) {
    return tvkProcessEntry(argc, argv);
}
