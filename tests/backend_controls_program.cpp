/*
 * A program with controls for the back end's end-to-end test: a button on
 * the canvas, a check box in the north region and a label in the south. It
 * prints the action events and dialog answers that the user script brings;
 * the test checks them and the picture.
 */
#include <iostream>
#include <string>

#include "gevents.h"
#include "ginteractors.h"
#include "gobjects.h"
#include "goptionpane.h"
#include "gwindow.h"

int Main() {
    GWindow window(200, 100);
    GButton* go = new GButton("Go");
    go->setActionCommand("start");
    go->setSize(60, 20);
    window.add(go, 20, 30);
    GCheckBox* loud = new GCheckBox("Loud");
    loud->setSize(70, 20);
    window.addToRegion(loud, "NORTH");
    window.setRegionAlignment("NORTH", "LEFT");
    GLabel score("Score");      // lives on: the program ends in exitGraphics
    window.addToRegion(&score, "SOUTH");
    for (int i = 0; i < 2; i++) {
        GActionEvent e(waitForEvent(ACTION_CLASS));
        std::string source = e.getSource() == go ? "go" : e.getSource() == loud ? "loud" : "?";
        std::cout << "action " << e.getActionCommand() << " from " << source << std::endl;
    }
    std::cout << "loud " << std::boolalpha << loud->isSelected() << std::endl;
    std::cout << "name " << GOptionPane::showInputDialog(&window, "Name?", "") << std::endl;
    std::cout << "sure " << GOptionPane::showConfirmDialog(&window, "Sure?", "", GOptionPane::ConfirmType(0))
              << std::endl;
    exitGraphics();
}
