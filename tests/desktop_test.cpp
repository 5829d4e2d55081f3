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
    clickAt(content, 4 + 35, region / 2);       // the middle of the check box
    ASSERT_TRUE(program->waitForOutput("action Loud from loud\n", 10)) << program->output() << program->errors();
    clickAt(content, 20 + 30, region + 30 + 10);  // the middle of the button
    ASSERT_TRUE(program->waitForOutput("action Go from go\n", 10)) << program->output() << program->errors();
    clickAt(content, 200, region + 150);
    EXPECT_EQ(program->wait(30), 0) << program->errors();
    EXPECT_EQ(program->output(),
              "ready\naction Loud from loud\naction Go from go\nclick 200 150\nloud true\ncanvas 300 200\n");
}

// The field's own keys edit it and never reach the program as key events:
// were they also sent, the program's first key event would be the "h".
TEST(Desktop, TextFieldsAndAreasTakeTheTypingASliderFollowsTheMouseAndAChooserStepsOnAClick) {
    TempFolder dir;
    RunningProgram program(TVK_TYPING_PROGRAM, {"TVK_CONSOLE=terminal"}, dir);
    std::string window = findWindow("tvk desktop typing");
    ASSERT_NE(window, "") << program.errors();
    ASSERT_TRUE(program.waitForOutput("ready", 30)) << program.errors();
    Area content = areaOf(window);
    clickAt(content, 20 + 75, 30 + 12);  // the middle of the field
    shell("xdotool type --delay 50 hix");
    shell("xdotool key BackSpace Return");
    ASSERT_TRUE(program.waitForOutput("action name from name text hi\n", 10))
        << program.output() << program.errors();
    clickAt(content, 200, 150);  // the canvas: the field lets the keyboard go
    shell("xdotool type --delay 50 x");
    ASSERT_TRUE(program.waitForOutput("key x\n", 10)) << program.output() << program.errors();
    // The slider's box spans 0 to 100 from its left edge (x 20) to its right (x 219).
    clickAt(content, 20 + 150, 100 + 12);  // 150 of 199 pixels along: 75.4
    ASSERT_TRUE(program.waitForOutput("action level value 75\n", 10)) << program.output() << program.errors();
    // A drag that leaves the box on the right still moves the slider, to its highest value.
    shell("xdotool mousemove " + std::to_string(content.x + 30) + " " + std::to_string(content.y + 112) +
          " sleep 0.3 mousedown 1 sleep 0.2 mousemove " + std::to_string(content.x + 280) + " " +
          std::to_string(content.y + 150) + " sleep 0.2 mouseup 1");
    ASSERT_TRUE(program.waitForOutput("value 100\n", 10)) << program.output() << program.errors();
    // Each click on the chooser selects the next item, and after the last the first.
    for (const char* item : {"green", "blue", "red"}) {
        clickAt(content, 20 + 50, 150 + 12);
        ASSERT_TRUE(program.waitForOutput(std::string("action colour item ") + item + "\n", 10))
            << program.output() << program.errors();
    }
    // A text area takes the typing as a field does, ENTER starting a new line.
    clickAt(content, 180 + 55, 30 + 30);
    shell("xdotool type --delay 50 ab");
    shell("xdotool key Return c BackSpace d");
    clickAt(content, 200, 150);
    shell("xdotool type --delay 50 y");
    EXPECT_EQ(program.wait(30), 0) << program.errors();
    EXPECT_EQ(program.output(),
              "ready\naction name from name text hi\nkey x\naction level value 75\nvalue 100\n"
              "action colour item green\naction colour item blue\naction colour item red\narea ab|d\n");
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

}  // namespace
