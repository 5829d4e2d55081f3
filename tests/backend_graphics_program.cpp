/*
 * A small graphics program built with the library for the back end's
 * end-to-end test: rectangles in a compound and a turned rectangle, added to
 * a window; the picture is checked by the test.
 */
#include <iostream>

#include "gobjects.h"
#include "gwindow.h"

int Main() {
    GWindow window(200, 100);
    GCompound* group = new GCompound();
    GRect* left = new GRect(0, 0, 40, 30);
    left->setFilled(true);
    left->setColor("red");
    GRect* right = new GRect(50, 0, 40, 30);
    right->setFilled(true);
    right->setColor("blue");
    group->add(left);
    group->add(right);
    window.add(group, 20, 10);
    // 40 by 10 at (150, 80), turned a quarter counter-clockwise about that corner.
    GRect* turned = new GRect(150, 80, 40, 10);
    turned->setFilled(true);
    turned->setColor("green");
    turned->rotate(90);
    window.add(turned);
    // A turned object's hit test is answered by the back end.
    std::cout << "contains " << turned->contains(155, 60) << " " << turned->contains(170, 85) << std::endl;
    exitGraphics();
}
