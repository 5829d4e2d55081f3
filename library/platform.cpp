/*
 * platform.cpp: the Platform object.
 */
#include "platform.h"

Platform::Platform() {
}

Platform::~Platform() {
}

Platform* getPlatform() {
    static Platform gp;   // function-static: built once, on first use
    return &gp;
}

// ---- Back-end operations ----

// ---- Operating-system file services ----
