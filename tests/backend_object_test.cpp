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

// The line the back end says about a colour text that names no colour.
std::string unknownColourLine(const std::string& text) {
    return "tvk.jar: unknown colour \"" + text + "\"; drawn in black; known: black, darkgray, gray, lightgray, "
           "white, red, yellow, green, cyan, blue, magenta, orange, pink, #rrggbb, #aarrggbb";
}

// A colour text that names no colour draws black, whatever colour the object
// had before, and is said once per name (names matched as the library
// matches them) when something is first drawn with it: not when it is set,
// and never for "", which keeps the colour.
TEST(BackendObjects, AColourThatNamesNoneIsDrawnBlackAndSaidOncePerNameWhenDrawn) {
    enum How { ADDED, DRAWN_ON_THE_LAYER, NEVER_DRAWN };
    struct Square {
        const char* what;
        std::vector<std::string> colours;   // set one after the other
        std::string fill;                   // the fill colour, when one is set
        How how;
        uint32_t middle;                    // the square's middle in the picture
    };
    const std::vector<Square> squares = {
        {"red, then a name it does not know", {"red", "purple"}, "", ADDED, BLACK},
        {"the same name in capitals", {"PURPLE"}, "", ADDED, BLACK},
        {"the same name with blanks and underscores", {" Pur_ple"}, "", ADDED, BLACK},
        {"a known name written loosely", {"Light_Gray"}, "", ADDED, 0xBFBFBF},
        {"a malformed # form", {"#GG0000"}, "", ADDED, BLACK},
        {"an empty text keeps the colour", {"blue", ""}, "", ADDED, BLUE},
        {"a fill colour it does not know", {"blue"}, "mauve", ADDED, BLACK},
        {"set on a square never drawn", {"teal"}, "", NEVER_DRAWN, WHITE},
        {"drawn once on the paint layer", {"navy"}, "", DRAWN_ON_THE_LAYER, BLACK},
    };
    std::string commands = openWindow(250, 40);
    for (size_t i = 0; i < squares.size(); ++i) {
        const Square& s = squares[i];
        std::string id = "\"0x5" + std::to_string(i) + "\"";
        commands += "GRect.create(" + id + ", 20, 20)\nGObject.setLocation(" + id + ", " + std::to_string(10 + 25 * i) +
                    ", 10)\nGObject.setFilled(" + id + ", true)\n";
        for (const std::string& colour : s.colours) commands += "GObject.setColor(" + id + ", \"" + colour + "\")\n";
        if (!s.fill.empty()) commands += "GObject.setFillColor(" + id + ", \"" + s.fill + "\")\n";
        if (s.how == ADDED) commands += "GCompound.add(\"0x2\", " + id + ")\n";
        if (s.how == DRAWN_ON_THE_LAYER) commands += "GWindow.draw(\"0x1\", " + id + ")\n";
    }
    TempFolder dir;
    auto r = runCommands(commands + "GWindow.close(\"0x1\")\n", {"TVK_PICTURE_DIR=" + dir.path});
    EXPECT_EQ(r.status, 0) << r.err;
    // The paint layer is drawn on at once, the added squares when the picture is made.
    EXPECT_EQ(splitLines(r.err), (std::vector<std::string>{unknownColourLine("navy"), unknownColourLine("purple"),
                                                          unknownColourLine("#GG0000"), unknownColourLine("mauve")}));
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.width, 250);
    for (size_t i = 0; i < squares.size(); ++i) {
        EXPECT_EQ(hex(p.at(20 + 25 * int(i), 20)), hex(squares[i].middle)) << squares[i].what;
    }
}

// Four objects A, B, C and D, each a compound of a horizontal bar in row k
// and a vertical bar in column k of a 40 by 40 grid of 10-pixel cells (k is
// 0 for A up to 3 for D). The cell in row i and column j (i and j differ) is
// covered by A..D's objects i and j only, so it shows whichever of the two is
// higher; the cell (k, k) shows object k alone, so it tells whether k is shown
// at all. Together the cells give the whole visible stacking order.
const char* const STACK_IDS[] = {"0xa0", "0xa1", "0xa2", "0xa3"};
const uint32_t STACK_COLOURS[] = {RED, GREEN, BLUE, BLACK};

std::string stackObject(int k) {
    static const char* const colours[] = {"red", "green", "blue", "black"};
    std::string id = STACK_IDS[k], bar = "0xb" + std::to_string(k), post = "0xc" + std::to_string(k);
    std::string cell = std::to_string(10 * k), colour = colours[k];
    return "GCompound.create(\"" + id + "\")\n"
           "GRect.create(\"" + bar + "\", 40, 10)\nGObject.setLocation(\"" + bar + "\", 0, " + cell + ")\n"
           "GRect.create(\"" + post + "\", 10, 40)\nGObject.setLocation(\"" + post + "\", " + cell + ", 0)\n"
           "GObject.setFilled(\"" + bar + "\", true)\nGObject.setColor(\"" + bar + "\", \"" + colour + "\")\n"
           "GObject.setFilled(\"" + post + "\", true)\nGObject.setColor(\"" + post + "\", \"" + colour + "\")\n"
           "GCompound.add(\"" + id + "\", \"" + bar + "\")\nGCompound.add(\"" + id + "\", \"" + post + "\")\n";
}

// The command on one of A..D, by its letter.
std::string onObject(const std::string& command, char letter) {
    return command + "(\"" + STACK_IDS[letter - 'A'] + "\")\n";
}

std::string addToWindow(const std::string& letters) {
    std::string commands;
    for (char letter : letters) commands += "GCompound.add(\"0x2\", \"" + std::string(STACK_IDS[letter - 'A']) + "\")\n";
    return commands;
}

// The letters of the objects shown, lowest first, as the picture's cells tell them.
std::string visibleOrder(const Picture& p) {
    auto cell = [&](int row, int column) { return p.at(10 * column + 5, 10 * row + 5); };
    std::vector<std::pair<int, char>> shown;     // how many others each is above, its letter
    for (int k = 0; k < 4; ++k) {
        if (cell(k, k) != STACK_COLOURS[k]) continue;
        int above = 0;
        for (int other = 0; other < 4; ++other) {
            if (other != k && cell(k, other) == STACK_COLOURS[k]) ++above;
        }
        shown.push_back({above, char('A' + k)});
    }
    std::sort(shown.begin(), shown.end());
    std::string order;
    for (auto& s : shown) order += s.second;
    return order;
}

// Every move acts on the first (lowest) occurrence of an object held twice.
TEST(BackendObjects, StackingMovesKeepTheWholeOrderExact) {
    struct Case {
        const char* name;
        std::string commands;   // after A..D exist
        std::string order;      // visible, lowest first
    };
    const std::string abcd = addToWindow("ABCD");
    const std::string twiceA = addToWindow("ABCDA");
    const Case cases[] = {
        {"in the order added", abcd, "ABCD"},
        {"sendToFront from the bottom", abcd + onObject("GObject.sendToFront", 'A'), "BCDA"},
        {"sendToFront of the top one", abcd + onObject("GObject.sendToFront", 'D'), "ABCD"},
        {"sendToBack from the middle", abcd + onObject("GObject.sendToBack", 'C'), "CABD"},
        {"sendToBack of the bottom one", abcd + onObject("GObject.sendToBack", 'A'), "ABCD"},
        {"sendForward one place", abcd + onObject("GObject.sendForward", 'B'), "ACBD"},
        {"sendForward of the top one", abcd + onObject("GObject.sendForward", 'D'), "ABCD"},
        {"sendBackward one place", abcd + onObject("GObject.sendBackward", 'C'), "ACBD"},
        {"sendBackward of the bottom one", abcd + onObject("GObject.sendBackward", 'A'), "ABCD"},
        {"sendBackward from the top", abcd + onObject("GObject.sendBackward", 'D'), "ABDC"},
        {"moves one after another",
         abcd + onObject("GObject.sendToFront", 'B') + onObject("GObject.sendBackward", 'B') +
             onObject("GObject.sendToBack", 'D') + onObject("GObject.sendForward", 'A'),
         "DCAB"},
        {"removed and added again goes on top", abcd + onObject("GObject.remove", 'B') + addToWindow("B"), "ACDB"},
        {"removed from the middle", abcd + onObject("GObject.remove", 'C'), "ABD"},
        {"deleted from the bottom, the top and the middle",
         abcd + onObject("GObject.delete", 'A') + onObject("GObject.delete", 'D') + onObject("GObject.delete", 'B'),
         "C"},
        {"cleared, then one added", abcd + "GWindow.clear(\"0x1\")\n" + addToWindow("C"), "C"},
        {"held twice: the higher occurrence shows", twiceA, "BCDA"},
        {"held twice: remove takes the lower occurrence", twiceA + onObject("GObject.remove", 'A'), "BCDA"},
        // The program forgets the compound of an object it removes, and so does the back end.
        {"held twice: after a remove the other occurrence stays where it is",
         twiceA + onObject("GObject.remove", 'A') + onObject("GObject.sendToBack", 'A') +
             onObject("GObject.remove", 'A'),
         "BCDA"},
        {"held twice: delete takes both", twiceA + onObject("GObject.delete", 'A'), "BCD"},
        {"held twice: sendToFront moves the lower one above the other",
         addToWindow("ABACD") + onObject("GObject.sendToFront", 'A') + onObject("GObject.remove", 'A'), "BCDA"},
        {"held twice: sendForward past the other occurrence changes nothing",
         addToWindow("AABCD") + onObject("GObject.sendForward", 'A') + onObject("GObject.remove", 'A'), "ABCD"},
    };
    std::string objects;
    for (int k = 0; k < 4; ++k) objects += stackObject(k);
    std::vector<std::string> commandSets;
    for (const Case& c : cases) commandSets.push_back(objects + c.commands);
    auto pictures = picturesOf(commandSets, 40, 40);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].order, visibleOrder(pictures[i])) << cases[i].name;
    }
}

}  // namespace
