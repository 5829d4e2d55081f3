/*
 * The back end's commands on every object and on compounds: transforms,
 * bounds and hit tests, colours, visibility and stacking order.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendObjects, BoundsAndHitTestsFollowTheTransforms) {
    const std::string rect = "GRect.create(\"0x5\", 100, 50)\nGObject.setLocation(\"0x5\", 10, 20)\n";
    expectReplies({
        {"rectangle", rect, "GObject.getBounds(\"0x5\")", "result:GRectangle(10, 20, 100, 50)"},
        {"rotated 90 degrees counter-clockwise", rect + "GObject.rotate(\"0x5\", 90)\n",
         "GObject.getBounds(\"0x5\")", "result:GRectangle(10, -80, 50, 100)"},
        {"scaled about its location", rect + "GObject.scale(\"0x5\", 2, 3)\n", "GObject.getBounds(\"0x5\")",
         "result:GRectangle(10, 20, 200, 150)"},
        {"scaled, then rotated: the rotation acts first", rect + "GObject.scale(\"0x5\", 2, 3)\n"
                                                          "GObject.rotate(\"0x5\", 90)\n",
         "GObject.getBounds(\"0x5\")", "result:GRectangle(10, -280, 100, 300)"},
        {"near edge of a rectangle is outside", rect, "GObject.contains(\"0x5\", 10, 20)", "result:false"},
        {"far edge of a rectangle is inside", rect, "GObject.contains(\"0x5\", 110, 70)", "result:true"},
        {"rotated rectangle holds a point above its location", rect + "GObject.rotate(\"0x5\", 90)\n",
         "GObject.contains(\"0x5\", 30, -50)", "result:true"},
        {"rotated rectangle lost its old area", rect + "GObject.rotate(\"0x5\", 90)\n",
         "GObject.contains(\"0x5\", 80, 40)", "result:false"},
        {"compound bounds in window coordinates",
         "GCompound.create(\"0x9\")\nGObject.setLocation(\"0x9\", 10, 20)\nGRect.create(\"0x5\", 30, 40)\n"
         "GObject.setLocation(\"0x5\", 5, 5)\nGCompound.add(\"0x9\", \"0x5\")\n",
         "GObject.getBounds(\"0x9\")", "result:GRectangle(15, 25, 30, 40)"},
        {"compound asks its children in its own frame",
         "GCompound.create(\"0x9\")\nGObject.setLocation(\"0x9\", 10, 20)\nGRect.create(\"0x5\", 30, 40)\n"
         "GObject.setLocation(\"0x5\", 5, 5)\nGCompound.add(\"0x9\", \"0x5\")\n",
         "GObject.contains(\"0x9\", 20, 30)", "result:true"},
        {"object removed from its compound",
         "GCompound.create(\"0x9\")\nGRect.create(\"0x5\", 30, 40)\nGCompound.add(\"0x9\", \"0x5\")\n"
         "GObject.remove(\"0x5\")\n",
         "GObject.contains(\"0x9\", 10, 10)", "result:false"},
    });
}

TEST(BackendObjects, ColoursAndStackingLookRight) {
    const std::string twoSquares =
        "GRect.create(\"0x5\", 60, 60)\nGObject.setColor(\"0x5\", \"red\")\nGObject.setFilled(\"0x5\", true)\n"
        "GRect.create(\"0x6\", 60, 60)\nGObject.setLocation(\"0x6\", 30, 30)\nGObject.setColor(\"0x6\", \"blue\")\n"
        "GObject.setFilled(\"0x6\", true)\nGCompound.add(\"0x2\", \"0x5\")\nGCompound.add(\"0x2\", \"0x6\")\n";
    expectProbes({
        {"half-transparent red over white",
         "GRect.create(\"0x5\", 50, 50)\nGObject.setColor(\"0x5\", \"#80FF0000\")\nGObject.setFilled(\"0x5\", true)\n"
         "GWindow.draw(\"0x1\", \"0x5\")\n",
         {{25, 25, 0xFF7F7F}}},
        {"fully transparent colour paints nothing",
         "GRect.create(\"0x5\", 50, 50)\nGObject.setColor(\"0x5\", \"#00000000\")\nGObject.setFilled(\"0x5\", true)\n"
         "GWindow.draw(\"0x1\", \"0x5\")\n",
         {{25, 25, WHITE}, {0, 0, WHITE}}},
        {"the top compound is drawn above the paint layer",
         "GRect.create(\"0x5\", 40, 40)\nGObject.setFilled(\"0x5\", true)\nGObject.setColor(\"0x5\", \"red\")\n"
         "GCompound.add(\"0x2\", \"0x5\")\n" +
             fillRect(0, 0, 200, 100, "blue", "0x7"),
         {{20, 20, RED}, {100, 50, BLUE}}},
        {"the later of two added objects is on top", twoSquares, {{45, 45, BLUE}, {10, 10, RED}, {80, 80, BLUE}}},
        {"sendToBack puts it below", twoSquares + "GObject.sendToBack(\"0x6\")\n", {{45, 45, RED}, {80, 80, BLUE}}},
        {"sendForward puts it above", twoSquares + "GObject.sendForward(\"0x5\")\n", {{45, 45, RED}}},
        {"hidden object is not drawn", twoSquares + "GObject.setVisible(\"0x6\", false)\n",
         {{45, 45, RED}, {80, 80, WHITE}}},
        {"deleted object leaves its compound", twoSquares + "GObject.delete(\"0x6\")\n", {{80, 80, WHITE}}},
        {"clear wipes the paint layer and the compound",
         twoSquares + fillRect(100, 0, 100, 100, "green", "0x7") + "GWindow.clear(\"0x1\")\n",
         {{45, 45, WHITE}, {150, 50, WHITE}}},
        {"a compound moves and turns its children",
         "GCompound.create(\"0x9\")\nGRect.create(\"0x5\", 20, 10)\nGObject.setFilled(\"0x5\", true)\n"
         "GCompound.add(\"0x9\", \"0x5\")\nGObject.setLocation(\"0x9\", 100, 50)\nGObject.rotate(\"0x9\", 90)\n"
         "GCompound.add(\"0x2\", \"0x9\")\n",
         {{105, 40, BLACK}, {110, 55, WHITE}}},
        {"rotation turns counter-clockwise on the screen",
         "GRect.create(\"0x5\", 40, 10)\nGObject.setLocation(\"0x5\", 100, 60)\nGObject.setFilled(\"0x5\", true)\n"
         "GObject.rotate(\"0x5\", 90)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{105, 30, BLACK}, {120, 65, WHITE}}},
    });
}

}  // namespace
