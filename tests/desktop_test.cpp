/*
 * The back end on a desktop: programs built with the library open real
 * windows on the display that tests/desktop/with-display.sh gives this test
 * (a virtual X server with the openbox window manager). Windows are found by
 * title with xdotool, which also sends real clicks and keys; the screen is
 * read back with the JDK's screen capture (desktop/ScreenCapture.java).
 */
#include <cstdlib>
#include <memory>

#include "support/desktop_session.h"

using namespace desktop_session;

namespace {

bool isCheckerboard(const Picture& p) {
    if (p.width != 800 || p.height != 600) return false;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (p.at(x, y) != (((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK)) return false;
        }
    }
    return true;
}

// The program's answers come through the terminal console, where the test reads them.
TEST(Desktop, ARealClickKeyPressAndResizeReachTheProgram) {
    TempFolder dir;
    RunningProgram program(TVK_DESKTOP_PROGRAM, {"TVK_CONSOLE=terminal"}, dir);
    std::string window = findWindow("tvk desktop test");
    ASSERT_NE(window, "") << program.errors();
    Area canvas = areaOf(window);
    EXPECT_EQ(canvas.width, 300);
    EXPECT_EQ(canvas.height, 200);
    // A window can show a moment before Java takes input in it: what finds
    // nobody is sent again. The program reports only the first of each.
    // (No "--sync": this xdotool waits for ever when the pointer is already there.)
    const std::string click = "xdotool mousemove " + std::to_string(canvas.x + 40) + " " +
                              std::to_string(canvas.y + 30) + " sleep 0.2 click 1";
    bool clicked = false, typed = false;
    for (int attempt = 0; attempt < 6 && !clicked; ++attempt) {
        shell(click);
        clicked = program.waitForOutput("click", 5);
    }
    ASSERT_TRUE(clicked) << program.errors();
    for (int attempt = 0; attempt < 6 && !typed; ++attempt) {
        // Keys go to the window that has the focus: the window manager gives it first.
        shell("timeout 10 xdotool windowactivate --sync " + window + "; xdotool key a");
        typed = program.waitForOutput("key", 5);
    }
    ASSERT_TRUE(typed) << program.errors();
    // The user makes the window larger: the program hears of it and asks the canvas's new size.
    shell("xdotool windowsize " + window + " 400 250");
    EXPECT_EQ(program.wait(30), 0) << program.errors();
    // KEY_PRESSED is 33 and WINDOW_RESIZED 130; the character 'a' (97) has the key code 65.
    EXPECT_EQ(program.output(), "click 40 30\nkey 33 97 65\nwindow 130 400 250\n");
}

// The content of the window titled "tvk controls" once it has grown to hold its
// north region; a zero area when it does not within five seconds. (The title
// can name more than one X window of the frame: the content is the one taken.)
Area grownControlsWindow() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        usleep(100000);
        for (auto& id : splitLines(shell("xdotool search --onlyvisible --name '^tvk controls$' 2>/dev/null"))) {
            Area a = areaOf(id);
            if (a.width == 300 && a.height > 200) return a;
        }
    }
    return Area{};
}

// A real click at a point of a window's content, with time for the pointer to
// arrive before it and for the click to be taken before what follows.
static void clickAt(const Area& content, int x, int y) {
    shell("xdotool mousemove " + std::to_string(content.x + x) + " " + std::to_string(content.y + y) +
          " sleep 0.3 click 1 sleep 0.3");
}

// Real clicks on the controls fire them; a click on the canvas below the north
// region reaches the program in canvas coordinates. The region holds the
// 20-pixel box with a margin of 4 above and below it (a pixel more where the
// box's outline reaches it), and the canvas lies below the region.
TEST(Desktop, RealClicksFireTheControlsAndCanvasClicksSkipTheRegions) {
    TempFolder dir;
    // A frame that grows while shown can race the window manager over its
    // borders and settle a few pixels off its size; such a run starts again.
    std::unique_ptr<RunningProgram> program;
    Area content;
    for (int run = 0; run < 4 && content.width == 0; ++run) {
        program = std::make_unique<RunningProgram>(TVK_CONTROLS_PROGRAM, std::vector<std::string>{"TVK_CONSOLE=terminal"}, dir);
        ASSERT_NE(findWindow("tvk controls"), "") << program->errors();
        ASSERT_TRUE(program->waitForOutput("ready", 30)) << program->errors();
        content = grownControlsWindow();
    }
    ASSERT_EQ(content.width, 300) << "the window never grew to hold its north region";
    int region = content.height - 200;
    ASSERT_GE(region, 28);
    ASSERT_LE(region, 30);
    clickAt(content, 100 + 30, region + 30 + 10);  // the middle of the button that is not enabled
    clickAt(content, 4 + 35, region / 2);       // the middle of the check box
    ASSERT_TRUE(program->waitForOutput("action Loud from loud\n", 10)) << program->output() << program->errors();
    clickAt(content, 20 + 30, region + 30 + 10);  // the middle of the button
    ASSERT_TRUE(program->waitForOutput("action Go from go\n", 10)) << program->output() << program->errors();
    clickAt(content, 200, region + 150);
    EXPECT_EQ(program->wait(30), 0) << program->errors();
    EXPECT_EQ(program->output(),
              "ready\naction Loud from loud\naction Go from go\nclick 200 150\nloud true\ncanvas 300 200\n");
}

// The screen's pixel at a point of a window's content, once it is the colour
// expected (the window is painted at its next refresh); the last one seen else.
static uint32_t pixelOnceItIs(const Area& content, int x, int y, uint32_t expected, const TempFolder& dir) {
    uint32_t seen = 0;
    for (int attempt = 0; attempt < 10 && (attempt == 0 || seen != expected); ++attempt) {
        seen = capture(Area{content.x + x, content.y + y, 1, 1}, dir.file("pixel.png")).at(0, 0);
    }
    return seen;
}

// Keys a window sends on to the control that has its keyboard; "type" words
// are typed, the others pressed (xdotool's names).
static void keys(const std::string& keysAndText) {
    shell("xdotool " + keysAndText);
    usleep(200000);
}

// A press at one point of a window's content, a move to another and the release there.
static void dragIn(const Area& content, int x0, int y0, int x1, int y1) {
    shell("xdotool mousemove " + std::to_string(content.x + x0) + " " + std::to_string(content.y + y0) +
          " sleep 0.3 mousedown 1 sleep 0.2 mousemove " + std::to_string(content.x + x1) + " " +
          std::to_string(content.y + y1) + " sleep 0.2 mouseup 1 sleep 0.3");
}

// The controls' own keys edit them at their caret and never reach the program
// as key events: were they also sent, the program's first key event would be
// the "a". The slider's knob runs from x 5 to 205 of its 210 pixels (its
// middle at 5 + 2 times the value); a press on the knob drags it from where it
// was taken. A click on the chooser opens the list of its items below it, one
// line each as high as the chooser; Escape or a click off the list closes it.
TEST(Desktop, ControlsWorkLikeTheirKindTextAtTheCaretKnobDraggedAndItemChosenFromTheList) {
    TempFolder dir;
    RunningProgram program(TVK_TYPING_PROGRAM, {"TVK_CONSOLE=terminal"}, dir);
    std::string window = findWindow("tvk desktop typing");
    ASSERT_NE(window, "") << program.errors();
    ASSERT_TRUE(program.waitForOutput("ready\n", 30)) << program.errors();
    int row = 0;
    ASSERT_EQ(std::sscanf(program.output().c_str(), "chooser %d", &row), 1) << program.output();
    ASSERT_GT(row, 10);
    ASSERT_LT(row, 29) << "the chooser's list must fit below it in the window";
    Area content = areaOf(window);

    // The field's caret stands at the start of its text (4 pixels in) once the field has the keyboard.
    EXPECT_EQ(hex(pixelOnceItIs(content, 20 + 4, 30 + 12, WHITE, dir)), hex(WHITE)) << "a caret before the click";
    clickAt(content, 20 + 75, 30 + 12);
    EXPECT_EQ(hex(pixelOnceItIs(content, 20 + 4, 30 + 12, BLACK, dir)), hex(BLACK)) << "no caret in the field";
    keys("type --delay 50 abc");
    keys("key Left Left");
    keys("type X");
    keys("key End");
    keys("type !");
    keys("key Return");
    ASSERT_TRUE(program.waitForOutput("action name from name text aXbc!\n", 10))
        << program.output() << program.errors();
    clickAt(content, 200, 250);  // the canvas: the field lets the keyboard go
    keys("type x");
    ASSERT_TRUE(program.waitForOutput("key x\n", 10)) << program.output() << program.errors();

    clickAt(content, 20 + 155, 100 + 12);  // off the knob (at 105): it jumps there, to 75
    ASSERT_TRUE(program.waitForOutput("action level value 75\n", 10)) << program.output() << program.errors();
    dragIn(content, 20 + 157, 100 + 12, 20 + 57, 100 + 20);  // taken 2 right of its middle, the middle goes to 55
    ASSERT_TRUE(program.waitForOutput("value 25\n", 10)) << program.output() << program.errors();
    // A drag that leaves the box on the right still moves the knob, to its highest value.
    dragIn(content, 20 + 55, 100 + 12, 280, 150);
    ASSERT_TRUE(program.waitForOutput("value 100\n", 10)) << program.output() << program.errors();

    // The open list marks the selected item, the first, on its first line.
    const int firstLine = 150 + row + row / 2;
    const uint32_t MARKED = 0x3D7BD9;
    clickAt(content, 20 + 10, 150 + row / 2);
    EXPECT_EQ(hex(pixelOnceItIs(content, 20 + 2, firstLine, MARKED, dir)), hex(MARKED)) << "the list did not open";
    keys("key Escape");
    EXPECT_EQ(hex(pixelOnceItIs(content, 20 + 2, firstLine, WHITE, dir)), hex(WHITE)) << "Escape left the list open";
    clickAt(content, 20 + 10, 150 + row / 2);
    EXPECT_EQ(hex(pixelOnceItIs(content, 20 + 2, firstLine, MARKED, dir)), hex(MARKED)) << "the list did not open";
    clickAt(content, 250, 300);
    EXPECT_EQ(hex(pixelOnceItIs(content, 20 + 2, firstLine, WHITE, dir)), hex(WHITE)) << "the list did not close";
    clickAt(content, 20 + 10, 150 + row / 2);
    clickAt(content, 20 + 10, 150 + row + 3 * row + row / 2);  // the fourth item
    ASSERT_TRUE(program.waitForOutput("action colour item yellow\n", 10)) << program.output() << program.errors();

    // A text area takes the typing as a field does, ENTER starting a new line,
    // Up and Down moving between lines; a click puts the caret at the start
    // of the second line (its lines are 2 pixels below the top, one font line
    // of 12 to 24 pixels each).
    clickAt(content, 180 + 55, 30 + 10);
    keys("type --delay 50 ab");
    keys("key Return");
    keys("type --delay 50 cd");
    keys("key BackSpace Up Delete Home");
    keys("type Z");
    keys("key End");
    keys("type Y");
    clickAt(content, 180 + 1, 30 + 26);
    keys("type W");
    clickAt(content, 200, 250);
    keys("type y");
    EXPECT_EQ(program.wait(30), 0) << program.errors();
    EXPECT_EQ(program.output(), "chooser " + std::to_string(row) +
                                    "\nready\naction name from name text aXbc!\nkey x\naction level value 75\nvalue 25\n"
                                    "value 100\naction colour item yellow\narea ZaY|Wc\nmore actions 0\n");
}

TEST(Desktop, CheckerboardShowsItsPictureAndEndsWhenTheUserClosesItsWindow) {
    TempFolder dir;
    RunningProgram board(TVK_CHECKERBOARD, {"TVK_PICTURE_DIR=" + dir.path, "TVK_CONSOLE=terminal"}, dir);
    std::string window = findWindow("checkerboard");
    ASSERT_NE(window, "") << board.errors();
    Area canvas = areaOf(window);
    ASSERT_EQ(canvas.width, 800);
    ASSERT_EQ(canvas.height, 600);
    // The board is painted at the next screen refresh after its commands arrive.
    Picture screen;
    for (int attempt = 0; attempt < 10 && !isCheckerboard(screen); ++attempt) {
        screen = capture(canvas, dir.file("screen.png"));
    }
    ASSERT_NO_FATAL_FAILURE(expectCheckerboard(screen));

    // Closed through the window manager's own key, while the program waits for ENTER.
    // (Run after the input test: a window manager's key can leave Alt held down for what follows.)
    shell("xdotool windowactivate --sync " + window + " key alt+F4");
    EXPECT_EQ(board.wait(30), 0) << board.errors();
    EXPECT_NE(board.output().find("Program finished. Press ENTER to close window(s)"), std::string::npos);
    // The window's picture, written as it closed, is what the screen showed.
    Picture picture = readPicture(dir.file("checkerboard-1.png"));
    EXPECT_TRUE(picture.pixels == screen.pixels) << "the screen and the picture differ";
}

// The user closes the last window while the program waits for a click: the
// program ends as the user asked, with status 0 and without a word. The
// window's picture is written as it closes, between its closed event and the
// last-window-closed one, which gives a wait woken by the first every chance
// to look before the second is there.
TEST(Desktop, ClosingTheLastWindowWhileTheProgramWaitsForAClickEndsItQuietly) {
    for (int run = 0; run < 3; ++run) {
        TempFolder dir;
        RunningProgram program(TVK_DESKTOP_PROGRAM, {"TVK_CONSOLE=terminal", "TVK_PICTURE_DIR=" + dir.path}, dir);
        std::string window = findWindow("tvk desktop test");
        ASSERT_NE(window, "") << program.errors();
        shell("xdotool windowactivate --sync " + window + " key --clearmodifiers alt+F4");
        EXPECT_EQ(program.wait(30), 0) << "run " << run;
        EXPECT_EQ(program.errors(), "") << "run " << run;
        EXPECT_EQ(program.output(), "") << "run " << run;
    }
}

TEST(Desktop, WithoutADisplayAProgramWaitingForAClickEndsAndSaysWhy) {
    TempFolder dir;
    RunningProgram program(TVK_DESKTOP_PROGRAM, {"-DISPLAY"}, dir);
    // Long before the test's own time-out: the back end sees at once that no click can come.
    EXPECT_EQ(program.wait(60), 0) << program.errors();
    EXPECT_EQ(program.output(), "");
    auto lines = splitLines(program.errors());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "tvk.jar: no display, so windows are drawn off screen; set TVK_PICTURE_DIR=<folder> to "
                         "keep each window's picture there",
                         "tvk.jar: the program waits for an event, but none can come (there is no display, no "
                         "script step left, no timer ticking for this wait); its windows are closed as a user would"}));
}

// The program asks the display before it starts the back end: one that
// cannot be reached is said, and the windows are drawn off screen.
TEST(Desktop, ADisplayThatCannotBeReachedIsSaidAndTheWindowsAreDrawnOffScreen) {
    TempFolder dir;
    std::string display = dir.file("absent:0");
    RunningProgram program(TVK_DESKTOP_PROGRAM, {"DISPLAY=" + display, "TVK_PICTURE_DIR=" + dir.path}, dir);
    EXPECT_EQ(program.wait(60), 0) << program.errors();
    auto lines = splitLines(program.errors());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "tvk.jar: cannot reach the display " + display
                             + " (No such file or directory); drawing windows off screen",
                         "tvk.jar: the program waits for an event, but none can come (there is no display, no "
                         "script step left, no timer ticking for this wait); its windows are closed as a user would"}));
    EXPECT_NE(readWholeFile(dir.file("desktop_program-1.png")), "");
}

}  // namespace
