/*
 * main.cpp: the process entry of every program built with the library.
 */
#include "startup.h"

int main(int argc, char** argv) {
    return tvkProcessEntry(argc, argv);
}
