/*
 * Calls the library from a plain main, printing the ErrorException if a window raises one.
 */
#include <iostream>
#include "gwindow.h"
#include "strlib.h"

int main() {
    std::cout << "own main " << integerToString(42) << std::endl;
    try {
        GWindow gw(100, 100);
    } catch (ErrorException& ex) {
        std::cout << ex.getMessage() << std::endl;
    }
    return 0;
}
