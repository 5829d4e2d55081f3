/*
 * checkerboard.cpp: the demonstration program. Opens an 800 by 600 window,
 * paints an eight by eight board of red and black squares, and ends when
 * the user presses ENTER in the console.
 */
#include "console.h"
#include "error.h"
#include "gwindow.h"
#include "simpio.h"

// The board is laid out on the fixed 800 by 600 canvas, not the window's
// actual size; squares are whole pixels, so 800 / n may leave a strip.
static const int BOARD_WIDTH = 800;
static const int BOARD_HEIGHT = 600;

// Paints an n by n board column by column, top to bottom within a column;
// the top-left square is red.
void drawCheckerboard(int n, GWindow& gw) {
    if (n <= 0) {
        error("drawCheckerboard: The board needs at least one square a side, not "
              + std::to_string(n));
    }
    int w = BOARD_WIDTH / n;
    int h = BOARD_HEIGHT / n;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            gw.setColor((i + j) % 2 == 0 ? "red" : "black");
            gw.fillRect(i * w, j * h, w, h);
        }
    }
}

int Main() {
    setConsoleExitProgramOnClose(true);
    setConsolePrintExceptions(true);
    setConsoleFont("Monospaced-20");
    GWindow window(800, 600);
    drawCheckerboard(8, window);
    getLine("Program finished. Press ENTER to close window(s)");
    closeConsoleAndExit();
    return 0;
}
