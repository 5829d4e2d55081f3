// The checkerboard demonstration: the squares drawCheckerboard paints, its
// refusal of boards without squares, and the whole program's run, line by
// line, against the scripted back end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error.h"
#include "gwindow.h"
#include "support/error_of.h"
#include "support/expected_lines.h"

void drawCheckerboard(int n, GWindow& gw);
int checkerboardMain();     // the demonstration's Main, renamed by the build

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::expectWindowCreation;
using expected::runScenario;

struct Square { int x, y, w, h; std::string color; };

// The six lines of one filled square, drawn into the first window with a
// temporary rectangle.
void expectSquare(const Square& s) {
    auto text = [](int n) { return std::to_string(n); };
    expectLines({
        "GRect.create(${ID}, " + text(s.w) + ", " + text(s.h) + ")",
        "GObject.setLocation(${ID}, " + text(s.x) + ", " + text(s.y) + ")",
        "GObject.setColor(${ID}, \"" + s.color + "\")",
        "GObject.setFilled(${ID}, true)",
        "GWindow.draw(${W1}, ${ID})",
        "GObject.delete(${ID})",
    });
}

// Column by column, top to bottom within a column; the top-left is red.
std::vector<Square> board(int n, int w, int h) {
    std::vector<Square> squares;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            squares.push_back({i * w, j * h, w, h, (i + j) % 2 == 0 ? "red" : "black"});
        }
    }
    return squares;
}

TEST(Checkerboard, EightByEightPaintsSixtyFourSquaresRedFirstDownEachColumn) {
    // Corners written out, so that an order or colour mistake shared by
    // board() and the program still shows in the lines sent.
    struct Corner { size_t index; Square square; };
    const Corner corners[] = {{0, {0, 0, 100, 75, "red"}}, {1, {0, 75, 100, 75, "black"}},
                              {8, {100, 0, 100, 75, "black"}}, {63, {700, 525, 100, 75, "red"}}};
    runScenario({"ok"}, [&corners] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        drawCheckerboard(8, gw);
        std::vector<Square> squares = board(8, 100, 75);
        for (const Corner& c : corners) squares[c.index] = c.square;
        for (const Square& s : squares) expectSquare(s);
        EXPECT_EQ(gw.getColor(), "#FF0000");            // the colour of the last square
        EXPECT_EQ(gw.getGObjectAt(50, 50), nullptr);    // nothing is kept
    });
}

TEST(Checkerboard, SquareSizesTruncateOnTheFixedCanvas) {
    runScenario({"ok"}, [] {
        GWindow gw(300, 300);   // the board ignores the window's own size
        expectWindowCreation(1, "300, 300", true);
        struct Case { int n; int w, h; };
        const Case cases[] = {{1, 800, 600}, {3, 266, 200}, {7, 114, 85}};
        for (const auto& c : cases) {
            drawCheckerboard(c.n, gw);
            for (const Square& s : board(c.n, c.w, c.h)) expectSquare(s);
        }
    });
}

TEST(Checkerboard, BoardsWithoutSquaresAreRefused) {
    runScenario({"ok"}, [] {
        GWindow gw(800, 600);
        expectWindowCreation(1, "800, 600", true);
        for (int n : {0, -1, -8}) {
            EXPECT_EQ(errorOf([&] { drawCheckerboard(n, gw); }, "(accepted)"),
                      "drawCheckerboard: The board needs at least one square a side, not " + std::to_string(n));
        }
        // Nothing was sent for them.
    });
}

TEST(Checkerboard, WholeProgramRunsToExitStatusZero) {
    // The back end accepts the window, and the user types a line at the
    // prompt; the program then ends itself with status 0.
    runScenario({"ok", "anything typed"}, [] {
        expectLine("QVRConsole.setFont(\"Monospaced-20\")");
        expectWindowCreation(1, "800, 600", true);
        for (const Square& s : board(8, 100, 75)) expectSquare(s);
        expectLines({"QVRConsole.print(\"Program finished. Press ENTER to close window(s)\",false)",
                     "QVRConsole.getLine()", "GWindow.exitGraphics()"});
        checkerboardMain();
        ADD_FAILURE() << "the program returned instead of ending";
    });
}

}  // namespace
