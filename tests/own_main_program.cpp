/*
 * own_main_program.cpp: the mistake of a student who writes main where the
 * library expects Main, built as tvk_add_program builds it (with the
 * library's own entry on the link line), and then opens a window.
 */
#include <iostream>
#include "gwindow.h"

int main() {
    std::cout << "before the window" << std::endl;
    GWindow window(300, 200);
    std::cout << "after the window" << std::endl;
    return 0;
}
