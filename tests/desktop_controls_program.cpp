/*
 * A program for the desktop tests: a 300 by 200 window titled
 * "tvk controls" with a 60 by 20 button "Go" at (20, 30) on its canvas, a
 * button "Off" of the same size at (100, 30) that is not enabled, and a 70
 * by 20 check box "Loud" at the left of its north region. It reports
 * the two action events the user's clicks bring, then the first click on the
 * canvas (in canvas coordinates), the box's state and the canvas size, and ends.
 */
#include <iostream>
#include <string>

#include "gevents.h"
#include "ginteractors.h"
#include "gwindow.h"

int Main() {
    GWindow window(300, 200);
    window.setWindowTitle("tvk controls");
    GButton* go = new GButton("Go");
    go->setSize(60, 20);
    window.add(go, 20, 30);
    GButton* off = new GButton("Off");  // not enabled: a click on it fires nothing
    off->setSize(60, 20);
    off->setEnabled(false);
    window.add(off, 100, 30);
    GCheckBox* loud = new GCheckBox("Loud");
    loud->setSize(70, 20);
    window.addToRegion(loud, "NORTH");
    window.setRegionAlignment("NORTH", "LEFT");
    std::cout << "ready" << std::endl;
    for (int i = 0; i < 2; i++) {
        GActionEvent e(waitForEvent(ACTION_CLASS));
        std::string source = e.getSource() == go ? "go" : e.getSource() == loud ? "loud" : "?";
        std::cout << "action " << e.getActionCommand() << " from " << source << std::endl;
    }
    GMouseEvent click(waitForEvent(CLICK_CLASS));
    std::cout << "click " << click.getX() << " " << click.getY() << std::endl;
    std::cout << "loud " << std::boolalpha << loud->isSelected() << std::endl;
    std::cout << "canvas " << window.getCanvasWidth() << " " << window.getCanvasHeight() << std::endl;
    delete loud;  // a control in a region is the program's own (the button went with the canvas)
    return 0;
}
