/*
 * The back end on a desktop, beyond its graphics windows: the console window,
 * real modal dialogs and file choosers, answered by real key presses. Runs
 * under tests/desktop/with-display.sh like the other desktop tests.
 */
#include <sys/prctl.h>   // the back end left running after its program becomes the test's child
#include <sys/stat.h>    // mkdir

#include <algorithm>   // std::count
#include <cerrno>

#include "support/desktop_session.h"

using namespace desktop_session;

namespace {

// The text a window shows in the part that has the focus after the keys,
// as the user would copy it: select all, copy, and read the clipboard back.
std::string copiedText(const std::string& window, const std::string& keysToText) {
    shell("xdotool windowactivate --sync " + window + " key " + keysToText + " key ctrl+a key ctrl+c");
    return shell("timeout 10 xclip -o -selection clipboard 2>/dev/null");
}

// Sends keys to a window once it shows and has the focus; a dialog puts the
// focus in its own field a moment after it is activated.
void keysTo(const std::string& window, const std::string& keys) {
    shell("xdotool windowactivate --sync " + window + " sleep 0.5 " + keys);
}

// The text copied as copiedText does, once it holds every part (a busy
// display may take a while to show it, or to let the keys through); the
// last text copied when the time runs out.
std::string copiedTextHolding(const std::string& window, const std::string& keysToText,
                              const std::vector<std::string>& parts, double seconds = 10) {
    auto holdsAll = [&](const std::string& text) {
        for (const std::string& part : parts) {
            if (text.find(part) == std::string::npos) return false;
        }
        return true;
    };
    std::string shown = copiedText(window, keysToText);
    for (int i = 0; i < seconds * 10 && !holdsAll(shown); ++i) {
        usleep(100000);
        shown = copiedText(window, keysToText);
    }
    return shown;
}

const std::string CHECKERBOARD_PROMPT = "Program finished. Press ENTER to close window(s)";

// A back end that outlives its program is handed to the process that asked
// for its orphans: the test, from here on.
void adoptOrphans() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

// True once every process the test adopted (or started) has ended.
bool noProcessLeft(double seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return true;
        usleep(50000);
    }
    return false;
}

TEST(DesktopConsole, CheckerboardShowsItsPromptInTheConsoleWindowAndEndsOnEnterTypedThere) {
    adoptOrphans();
    TempFolder dir;
    RunningProgram board(TVK_CHECKERBOARD, {}, dir);
    std::string console = findWindow("checkerboard - console");
    ASSERT_NE(console, "") << board.errors();
    // The prompt appears once the board is drawn; shift+Tab moves from the input line to the text.
    EXPECT_EQ(copiedTextHolding(console, "shift+Tab", {CHECKERBOARD_PROMPT}), CHECKERBOARD_PROMPT);
    // Back to the input line, where ENTER hands the (empty) line to the
    // program. A busy display may let the focus move late and the keys go
    // to the text: Tab then leads back to the input line for the next try.
    int status = -1;
    for (int attempt = 0; attempt < 5 && status < 0; ++attempt) {
        keysTo(console, "key Tab key Return");
        status = board.wait(6);
    }
    EXPECT_EQ(status, 0) << board.errors();
    EXPECT_EQ(board.output(), "") << "console text goes to the window, not the terminal";
    // The prompt was answered: the console goes with the program, and its back end with it.
    EXPECT_TRUE(noProcessLeft(10));
    EXPECT_EQ(shell("xdotool search --onlyvisible --name '^checkerboard - console'"), "");
}

#ifdef TVK_END_PROGRAM
// The red pixels of a window's content, where error text shows.
int redPixels(const std::string& window, const TempFolder& dir) {
    Picture p = capture(areaOf(window), dir.file("window.png"));
    int red = 0;
    for (uint32_t pixel : p.pixels) red += pixel == RED;
    return red;
}

// What the program showed last stays readable: a console window holding
// text the user has not read outlives the program, titled as ended, while
// the program's status arrives at once; closing the window leaves nothing.
// What ended the program is there too, as red error text: the crash report
// when it is on, else the words the terminal gets, which still gets them
// alone on standard error. The crash report reaches standard error too,
// once: the very report the window shows.
TEST(DesktopConsole, AConsoleWindowWithTextNotYetReadStaysUntilTheUserClosesIt) {
    const std::string lines = "line 1\nline 2\nline 3\n";
    const std::string errorMessage = "terminate called after throwing an instance of 'ErrorException'\n"
                                     "  what():  Error: the program failed after its last line\n";
    const std::string standardMessage = "terminate called after throwing an instance of 'std::runtime_error'\n"
                                        "  what():  the program failed after its last line\n";
    const std::string banner = "\n ***\n *** CORVANE-ASHMERE C++ LIBRARY\n";
    const std::string errorReport = banner + " *** An ErrorException occurred during program execution: \n"
                                             " *** Error: the program failed after its last line\n ***\n";
    const std::string faultReport = banner + " *** A segmentation fault occurred during program execution.\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> shown;     // parts of the window's text
        std::string errors;                 // the program's standard error; how it begins, for a report
        bool red;                           // error text shows
        bool report;
    };
    const std::vector<Case> cases = {
        {"three lines", {"3", "return"}, 0, {lines}, "", false, false},
        {"a crash report", {"3", "error", "reports"}, 134, {lines + errorReport}, errorReport, true, true},
        {"a crash report of a signal", {"3", "segv", "reports"}, 139, {lines + faultReport}, faultReport, true, true},
        {"an error, no report", {"3", "error"}, 134, {lines + errorMessage + "Aborted\n"}, errorMessage, true, false},
        {"a standard exception, no report", {"3", "throw"}, 134, {lines + standardMessage + "Aborted\n"},
         standardMessage, true, false},
        {"a segmentation fault, no report", {"3", "segv"}, 139, {lines + "Segmentation fault\n"}, "", true, false},
    };
    adoptOrphans();
    for (const Case& c : cases) {
        TempFolder dir;
        RunningProgram program(TVK_END_PROGRAM, {}, dir, c.args);
        std::string console = findWindow("backend_end_program - console \\(program ended\\)");
        ASSERT_NE(console, "") << c.name << ": " << program.errors();
        // The window says the program ended just before the program is let go.
        EXPECT_EQ(program.wait(1), c.status) << c.name << ": " << program.errors();
        std::string errors = program.errors();
        std::vector<std::string> parts = c.shown;
        if (c.report) parts.push_back(errors);
        std::string shown = copiedTextHolding(console, "shift+Tab", parts);
        for (const std::string& part : parts) EXPECT_NE(shown.find(part), std::string::npos) << c.name << ": " << shown;
        if (c.report) {
            EXPECT_EQ(errors.substr(0, c.errors.size()), c.errors) << c.name;
            EXPECT_EQ(errors.find(banner, 1), std::string::npos) << c.name << ": more than one report: " << errors;
        } else {
            EXPECT_EQ(errors, c.errors) << c.name;
        }
        // The copy selected the text, which then shows in the selection's colours: the caret moves off it.
        keysTo(console, "key ctrl+End");
        EXPECT_EQ(redPixels(console, dir) > 20, c.red) << c.name;
        EXPECT_FALSE(noProcessLeft(0.5)) << c.name << ": the window went with the program";
        keysTo(console, "key --clearmodifiers alt+F4");
        EXPECT_TRUE(noProcessLeft(10)) << c.name;
        EXPECT_EQ(shell("xdotool search --onlyvisible --name '^backend_end_program - console'"), "") << c.name;
    }
}
#endif

#ifdef TVK_TEXT_PROGRAM
// The console window shows the program's text exactly as printed, on both
// streams: no blank follows a backslash that ends a piece of it.
TEST(DesktopConsole, TheConsoleWindowShowsTextEndingInABackslashAsPrinted) {
    adoptOrphans();
    TempFolder dir;
    RunningProgram program(TVK_TEXT_PROGRAM, {}, dir);
    std::string console = findWindow("console_text_program - console \\(program ended\\)");
    ASSERT_NE(console, "") << program.errors();
    EXPECT_EQ(program.wait(10), 0) << program.errors();
    const std::string expected = std::string(5000, '\\') + "\nC:\\\na\\b\n";
    std::string shown = copiedTextHolding(console, "shift+Tab", {"b\n"});
    EXPECT_EQ(shown.size(), expected.size()) << "characters shown";
    EXPECT_TRUE(shown == expected) << "shown: ..." << shown.substr(shown.size() > 40 ? shown.size() - 40 : 0);
    keysTo(console, "key --clearmodifiers alt+F4");
    EXPECT_TRUE(noProcessLeft(10));
}
#endif

#ifdef TVK_STDIO_PROGRAM
// What C's streams write shows in the console window too, among cout's and
// cerr's lines in the program's order, with printf's last words that were
// still without their newline at the end; the terminal gets none of it.
TEST(DesktopConsole, TheConsoleWindowShowsWhatCsStreamsWriteInTheProgramsOrder) {
    adoptOrphans();
    TempFolder dir;
    RunningProgram program(TVK_STDIO_PROGRAM, {}, dir, {"write", "2", "return"});
    std::string console = findWindow("stdio_program - console \\(program ended\\)");
    ASSERT_NE(console, "") << program.errors();
    EXPECT_EQ(program.wait(10), 0) << program.errors();
    const std::string expected = "cout 1\nprintf 1\nputs 1\ncerr 1\nfprintf 1\n"
                                 "cout 2\nprintf 2\nputs 2\ncerr 2\nfprintf 2\nlast words";
    std::string shown = copiedTextHolding(console, "shift+Tab", {expected});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(program.output(), "");
    EXPECT_EQ(program.errors(), "");
    keysTo(console, "key --clearmodifiers alt+F4");
    EXPECT_TRUE(noProcessLeft(10));
}
#endif

// The board shows after the console window and would take the keyboard as it
// shows; the console read that follows takes it back. ENTER is pressed with
// no window picked out: it goes where the keyboard is.
TEST(DesktopConsole, TheCheckerboardsConsoleReadHasTheKeyboard) {
    TempFolder dir;
    RunningProgram board(TVK_CHECKERBOARD, {}, dir);
    ASSERT_NE(findWindow("checkerboard - console"), "") << board.errors();
    ASSERT_NE(findWindow("checkerboard"), "") << board.errors();
    usleep(1000000);
    int status = -1;
    for (int attempt = 0; attempt < 5 && status < 0; ++attempt) {
        shell("xdotool key Return");
        status = board.wait(3);
    }
    EXPECT_EQ(status, 0) << "ENTER did not reach the console: " << board.errors();
}

// Beside the console window a graphics window shows without taking the
// keyboard; the program's first wait for events gives it the keyboard, so a
// key pressed with no window picked out reaches the program.
TEST(DesktopConsole, TheFirstWaitForEventsGivesTheGraphicsWindowTheKeyboard) {
    BackendProcess backend(Launch{});
    backend.send(openWindow(200, 100) + "GEvent.waitForEvent(32)\n");
    backend.deliver();
    ASSERT_NE(findWindow("backendtest - console"), "");
    ASSERT_NE(findWindow("backendtest"), "");
    EXPECT_EQ(backend.readLine(), "result:ok");
    usleep(1000000);
    shell("xdotool key a");
    EXPECT_EQ(withoutTime(backend.readLine(10)), "event:keyPressed(\"0x1\", 0, 97, 65)");
    EXPECT_EQ(backend.finish().status, 0);
}

// Where the window manager has put a window: its frame, borders and title bar included.
Area frameOf(const std::string& window) {
    Area a = areaOf(window);
    int left = 0, right = 0, top = 0, bottom = 0;
    std::string extents = shell("xprop -id " + window + " _NET_FRAME_EXTENTS");
    auto at = extents.find('=');
    if (at != std::string::npos) std::sscanf(extents.c_str() + at + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return Area{a.x - left, a.y - top, a.width + left + right, a.height + top + bottom};
}

bool overlap(const Area& a, const Area& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// On the 1280 by 1024 screen a 300 by 200 window fits beside the console
// window; the checkerboard's 800 by 600 fits neither beside nor below it
// until the console, at its own first size, grows a little shorter.
TEST(DesktopConsole, TheFirstGraphicsWindowDoesNotCoverTheConsoleWindow) {
    struct Case { const char* program; std::string console, window; };
    const Case cases[] = {
        {TVK_DESKTOP_PROGRAM, "desktop_program - console", "tvk desktop test"},
        {TVK_CHECKERBOARD, "checkerboard - console", "checkerboard"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        RunningProgram program(c.program, {}, dir);
        std::string console = findWindow(c.console);
        std::string window = findWindow(c.window);
        ASSERT_NE(console, "") << c.window << ": " << program.errors();
        ASSERT_NE(window, "") << c.window << ": " << program.errors();
        // The window manager puts its frames around the windows a moment after they show.
        Area consoleFrame, windowFrame;
        for (int attempt = 0; attempt < 20; ++attempt) {
            usleep(200000);
            consoleFrame = frameOf(console);
            windowFrame = frameOf(window);
            if (!overlap(consoleFrame, windowFrame)) break;
        }
        EXPECT_FALSE(overlap(consoleFrame, windowFrame))
            << c.window << ": console at " << consoleFrame.x << ", " << consoleFrame.y << " (" << consoleFrame.width
            << " by " << consoleFrame.height << "); window at " << windowFrame.x << ", " << windowFrame.y << " ("
            << windowFrame.width << " by " << windowFrame.height << ")";
        // The last window closed ends the program, and its windows are gone when its status comes.
        shell("xdotool windowactivate --sync " + window + " key --clearmodifiers alt+F4");
        EXPECT_EQ(program.wait(30), 0) << c.window << ": " << program.errors();
    }
}

// The commands that open a window of the size and title given, the title set before the window shows.
std::string openTitledWindow(const std::string& window, const std::string& top, int width, int height,
                             const std::string& title) {
    return "GCompound.create(\"" + top + "\")\nGWindow.create(\"" + window + "\", " + std::to_string(width) + ", " +
           std::to_string(height) + ", \"" + top + "\")\nGWindow.setTitle(\"" + window + "\", \"" + title +
           "\")\nGWindow.setVisible(\"" + window + "\", true)\n";
}

// Each graphics window keeps clear of the console window, the second a step
// along a cascade from the first, where the screen has room: on the 1280 by
// 1024 screen, the two go beside the console, and the two boards below it.
TEST(DesktopConsole, EveryGraphicsWindowStandsClearOfTheConsoleWindow) {
    struct Case { const char* name; int width, height; };
    const Case cases[] = {{"small windows", 300, 200}, {"boards", 800, 600}};
    for (const Case& c : cases) {
        BackendProcess backend(Launch{});
        backend.send(openTitledWindow("0x1", "0x2", c.width, c.height, "tvk first") +
                     openTitledWindow("0x3", "0x4", c.width, c.height, "tvk second"));
        backend.deliver();
        std::string console = findWindow("backendtest - console");
        std::string first = findWindow("tvk first");
        std::string second = findWindow("tvk second");
        ASSERT_NE(console, "") << c.name;
        ASSERT_NE(first, "") << c.name;
        ASSERT_NE(second, "") << c.name;
        // The window manager puts its frames around the windows a moment after they show.
        Area consoleFrame, firstFrame, secondFrame;
        auto apart = [&] {
            return !overlap(consoleFrame, firstFrame) && !overlap(consoleFrame, secondFrame) &&
                   (firstFrame.x != secondFrame.x || firstFrame.y != secondFrame.y);
        };
        for (int attempt = 0; attempt < 20; ++attempt) {
            usleep(200000);
            consoleFrame = frameOf(console);
            firstFrame = frameOf(first);
            secondFrame = frameOf(second);
            if (apart()) break;
        }
        auto where = [](const Area& a) {
            return std::to_string(a.x) + ", " + std::to_string(a.y) + " (" + std::to_string(a.width) + " by " +
                   std::to_string(a.height) + ")";
        };
        EXPECT_TRUE(apart()) << c.name << ": console at " << where(consoleFrame) << "; first at " << where(firstFrame)
                             << "; second at " << where(secondFrame);
        EXPECT_EQ(backend.finish().status, 0) << c.name;
    }
}

// Console windows of programs that run at once do not stand one exactly on
// the other: the second takes the next place along from the screen's corner.
TEST(DesktopConsole, ConsoleWindowsOpenAtOnceStandApart) {
    Launch firstLaunch, secondLaunch;
    firstLaunch.programName = "tvk one";
    secondLaunch.programName = "tvk two";
    BackendProcess firstBackend(firstLaunch);
    std::string first = findWindow("tvk one - console");
    ASSERT_NE(first, "");
    BackendProcess secondBackend(secondLaunch);
    std::string second = findWindow("tvk two - console");
    ASSERT_NE(second, "");
    Area firstFrame, secondFrame;
    for (int attempt = 0; attempt < 20; ++attempt) {
        usleep(200000);
        firstFrame = frameOf(first);
        secondFrame = frameOf(second);
        if (firstFrame.x != secondFrame.x && firstFrame.y != secondFrame.y) break;
    }
    EXPECT_NE(firstFrame.x, secondFrame.x) << "both at " << firstFrame.x << ", " << firstFrame.y;
    EXPECT_NE(firstFrame.y, secondFrame.y) << "both at " << firstFrame.x << ", " << firstFrame.y;
    EXPECT_EQ(secondBackend.finish().status, 0);
    EXPECT_EQ(firstBackend.finish().status, 0);
}

TEST(DesktopConsole, ClosingTheConsoleWindowEndsAProgramThatSaysSo) {
    TempFolder dir;
    RunningProgram board(TVK_CHECKERBOARD, {}, dir);
    std::string console = findWindow("checkerboard - console");
    ASSERT_NE(console, "") << board.errors();
    keysTo(console, "key --clearmodifiers alt+F4");
    // The checkerboard asks to end when its console closes.
    EXPECT_EQ(board.wait(30), 0) << board.errors();
}

#ifdef TVK_PAUSE_LOOP_PROGRAM
// An animation that only moves and pauses ends when the user closes its
// window, or its console when it asked to end then, while a pause waits; a
// console closed without that ask leaves it running until its window closes.
// Nothing is left running after it.
TEST(DesktopConsole, APauseLoopEndsWhenTheUserClosesItsWindowOrItsConsole) {
    const std::string notice = "The console window was closed; the program ends.\n";
    const std::string console = "pause_loop_program - console", window = "tvk pause loop";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> closed;    // the windows the user closes, in order
        bool noticeSaid;
    };
    const std::vector<Case> cases = {
        {"its window", {}, {window}, false},
        {"its console, the program ends on it", {"exit-on-close"}, {console}, true},
        {"its console, then its window", {}, {console, window}, false},
    };
    adoptOrphans();
    for (const Case& c : cases) {
        TempFolder dir;
        RunningProgram program(TVK_PAUSE_LOOP_PROGRAM, {}, dir, c.args);
        ASSERT_NE(findWindow(console), "") << c.name << ": " << program.errors();
        for (size_t i = 0; i < c.closed.size(); ++i) {
            std::string shown = findWindow(c.closed[i]);
            ASSERT_NE(shown, "") << c.name << ": " << c.closed[i];
            keysTo(shown, "key --clearmodifiers alt+F4");
            if (i + 1 < c.closed.size()) {
                EXPECT_EQ(program.wait(1), -1) << c.name << ": ended when " << c.closed[i] << " closed";
            }
        }
        // A generous guard: a program that does not hear the notice never ends.
        EXPECT_EQ(program.wait(30), 0) << c.name << ": " << program.errors();
        EXPECT_EQ(program.errors(), c.noticeSaid ? notice : "") << c.name;
        EXPECT_TRUE(noProcessLeft(10)) << c.name;
    }
}
#endif

#ifdef TVK_SPIN_PROGRAM
// A program in a loop that never calls the library ends when the user
// closes its last window: its graphics window, or its console window when
// it never made one or asked for the end then; beside a graphics window the
// console closed leaves it running. It ends with status 0, while its loop
// still runs (its own global objects are not destroyed under it), and
// nothing is left running after it.
TEST(DesktopConsole, ASpinningProgramEndsWhenTheUserClosesItsLastWindow) {
    const std::string console = "spin_program - console", window = "tvk spin";
    const std::string notice = "The console window was closed; the program ends.\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> closed;    // the windows the user closes, in order
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"its console, no graphics window made", {}, {console}, ""},
        {"its console, the end asked for then", {"exit-on-close"}, {console}, notice},
        {"its graphics window", {"window"}, {window}, ""},
        {"its console, then its graphics window", {"window"}, {console, window}, ""},
    };
    adoptOrphans();
    for (const Case& c : cases) {
        TempFolder dir;
        RunningProgram program(TVK_SPIN_PROGRAM, {}, dir, c.args);
        bool windowMade = !c.args.empty() && c.args[0] == "window";
        for (const std::string& title : windowMade ? c.closed : std::vector<std::string>{console}) {
            ASSERT_NE(findWindow(title), "") << c.name << ": " << title << ": " << program.errors();
        }
        for (size_t i = 0; i < c.closed.size(); ++i) {
            keysTo(findWindow(c.closed[i]), "key --clearmodifiers alt+F4");
            if (i + 1 < c.closed.size()) {
                EXPECT_EQ(program.wait(1), -1) << c.name << ": ended when " << c.closed[i] << " closed";
            }
        }
        // A generous guard: a program that does not hear the notice never ends.
        EXPECT_EQ(program.wait(30), 0) << c.name << ": " << program.errors();
        EXPECT_EQ(program.errors(), c.errors) << c.name;
        EXPECT_TRUE(noProcessLeft(10)) << c.name;
    }
}
#endif

#if defined(TVK_PAUSE_LOOP_PROGRAM) && defined(TVK_END_PROGRAM)
// A window manager may destroy the console window outright instead of
// asking it to close (xdotool windowclose does): that counts as its close
// button, for a running program that asked to end then, and for the window
// kept after its program ended, whose back end then ends.
TEST(DesktopConsole, AConsoleWindowDestroyedByTheWindowManagerCountsAsClosed) {
    struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        std::string title;
        bool endedBefore;           // the program has ended before its console goes
        std::string errors;
    };
    const std::vector<Case> cases = {
        {"a running program that ends then", TVK_PAUSE_LOOP_PROGRAM, {"exit-on-close"},
         "pause_loop_program - console", false, "The console window was closed; the program ends.\n"},
        {"the window kept after the end", TVK_END_PROGRAM, {"3", "return"},
         "backend_end_program - console \\(program ended\\)", true, ""},
    };
    adoptOrphans();
    for (const Case& c : cases) {
        TempFolder dir;
        RunningProgram program(c.program, {}, dir, c.args);
        std::string console = findWindow(c.title);
        ASSERT_NE(console, "") << c.name << ": " << program.errors();
        int status = -1;
        if (c.endedBefore) {
            status = program.wait(30);
            EXPECT_FALSE(noProcessLeft(0.5)) << c.name << ": the window went with the program";
        }
        shell("xdotool windowclose " + console);
        if (!c.endedBefore) status = program.wait(30);
        EXPECT_EQ(status, 0) << c.name << ": " << program.errors();
        EXPECT_EQ(program.errors(), c.errors) << c.name;
        EXPECT_TRUE(noProcessLeft(10)) << c.name;
    }
}
#endif

// The exact lines: the console-closed event goes out once, in answer to the
// request that waits when the window closes, or else to the next console read.
TEST(DesktopConsole, ClosingTheConsoleWindowIsTheConsoleClosedEventOnce) {
    struct Case {
        const char* name;
        std::string before;                  // sent before the window closes
        std::vector<std::string> expected;   // every answer, a console read sent after the close included
    };
    const std::vector<Case> cases = {
        {"during a console read", "QVRConsole.getLine()\n",
         {"event:consoleWindowClosed", "error:Console input ended", "error:Console input ended"}},
        {"during an event request", openWindow(100, 100) + "GEvent.waitForEvent(16)\n",
         {"result:ok", "event:consoleWindowClosed", "result:___qvr___ack___", "error:Console input ended"}},
        {"while nothing waits", "", {"event:consoleWindowClosed", "error:Console input ended"}},
    };
    for (auto& c : cases) {
        BackendProcess backend(Launch{});
        backend.send("QVRConsole.print(\"hello\",false)\n" + c.before);
        backend.deliver();
        std::string console = findWindow("backendtest - console");
        ASSERT_NE(console, "") << c.name;
        // The wait for events gives the graphics window the keyboard: let it
        // take it before the console is closed.
        if (c.before.find("GWindow.create(") != std::string::npos) {
            std::string window = findWindow("backendtest");
            ASSERT_NE(window, "") << c.name;
            for (int i = 0; i < 100 && shell("xdotool getactivewindow") != window + "\n"; ++i) usleep(100000);
        }
        keysTo(console, "key --clearmodifiers alt+F4");
        backend.send("QVRConsole.getLine()\n");
        std::vector<std::string> got;
        for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(backend.readLine());
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(backend.finish().status, 0) << c.name;
    }
}

TEST(DesktopConsole, TypedLinesReachTheProgramAndErrorTextIsRed) {
    TempFolder dir;
    BackendProcess backend(Launch{});
    backend.send("QVRConsole.setFont(\"Monospaced-20\")\nQVRConsole.print(\"Name?\",false)\nQVRConsole.println()\n"
                 "QVRConsole.print(\"oops\",true)\nQVRConsole.println()\nQVRConsole.getLine()\n");
    backend.deliver();
    std::string console = findWindow("backendtest - console");
    ASSERT_NE(console, "");
    keysTo(console, "type --delay 20 'Ada Lovelace'");
    keysTo(console, "key Return");
    EXPECT_EQ(backend.readLine(), "result:Ada Lovelace");
    // The program's text is dark and its error text, on the line below, red.
    Picture p = capture(areaOf(console), dir.file("console.png"));
    int firstBlackRow = -1, firstRedRow = -1, red = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            bool dark = (c >> 16) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
            if (dark && firstBlackRow < 0) firstBlackRow = y;
            if (p.at(x, y) == RED) {
                if (firstRedRow < 0) firstRedRow = y;
                ++red;
            }
        }
    }
    EXPECT_GT(red, 20) << "the red letters of \"oops\"";
    EXPECT_GE(firstBlackRow, 0);
    EXPECT_GT(firstRedRow, firstBlackRow) << "\"oops\" is on the line below \"Name?\"";
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0);
}

// The program's bytes are UTF-8 wherever they show: the title, and the
// console text, the bytes of a character split between two print commands
// as cout's 1024-byte pieces may split them; a byte that is no UTF-8 shows
// as U+FFFD, the rest as it is. A typed line goes back as its UTF-8 bytes.
// (Texts reach the back end as the library quotes them: every byte above
// 127 as an octal escape.)
TEST(DesktopConsole, TextInAnyLanguageShowsAsItsUtf8AndTypedTextGoesBackAsUtf8) {
    const std::string title = "Caf\303\251 Zo\303\253 \346\227\245\346\234\254";
    BackendProcess backend(Launch{});
    backend.send(openTitledWindow("0x1", "0x2", 200, 100, title) +
                 "QVRConsole.print(\"" + title + "\",false)\nQVRConsole.println()\n"
                 "QVRConsole.print(\"broken \\377 byte\",false)\nQVRConsole.println()\n"
                 "QVRConsole.print(\"split caf\\303\",false)\nQVRConsole.print(\"\\251 here\",false)\n"
                 "QVRConsole.println()\nQVRConsole.getLine()\n");
    backend.deliver();
    const std::string shownTitle = "Café Zoë 日本";
    std::string window = findWindow(shownTitle);
    EXPECT_NE(window, "") << "no window titled " << shownTitle;
    if (!window.empty()) {
        EXPECT_EQ(shell("xdotool getwindowname " + window), shownTitle + "\n");
    }
    std::string console = findWindow("backendtest - console");
    ASSERT_NE(console, "");
    EXPECT_EQ(copiedTextHolding(console, "shift+Tab", {"here\n"}),
              shownTitle + "\nbroken \uFFFD byte\nsplit café here\n");
    // Letters beyond the keyboard's make xdotool remap a key on the fly,
    // which a busy display may take too late: a line typed wrong is asked for again.
    std::vector<std::string> replies;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) backend.send("QVRConsole.getLine()\n");
        // The copy above left the keyboard in the text: Tab leads to the input line.
        keysTo(console, std::string(attempt == 0 ? "key Tab " : "") + "type --delay 50 'Zoë'");
        keysTo(console, "key Return");
        replies.push_back(backend.readLine());
        if (replies.back() == "result:Zo\xC3\xAB") break;
    }
    std::string hex;
    for (unsigned char ch : replies.back()) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", ch);
        hex += digits;
    }
    EXPECT_EQ(replies.back(), "result:Zo\xC3\xAB") << "the bytes of the last line typed:" << hex;
    keysTo(console, "key --clearmodifiers alt+F4");
    EXPECT_EQ(backend.finish().status, 0);
}

// A colour text that names no colour is said when the window first shows the
// shape, once per name: in the console window as error text (red) and on
// standard error, a name in any language as its UTF-8 spells it in both.
TEST(DesktopConsole, AColourThatNamesNoneIsSaidOnceInRedInTheConsoleWindow) {
    TempFolder dir;
    BackendProcess backend(Launch{});
    backend.send("QVRConsole.print(\"before\",false)\nQVRConsole.println()\n" + openWindow(100, 100) +
                 "GRect.create(\"0x5\", 40, 40)\nGObject.setFilled(\"0x5\", true)\n"
                 "GObject.setColor(\"0x5\", \"purple\")\nGCompound.add(\"0x2\", \"0x5\")\n"
                 "GRect.create(\"0x6\", 20, 20)\nGObject.setColor(\"0x6\", \"Pur ple\")\nGCompound.add(\"0x2\", \"0x6\")\n"
                 "GRect.create(\"0x7\", 10, 10)\nGObject.setColor(\"0x7\", \"p\xC3\xBCrpur\")\n"
                 "GCompound.add(\"0x2\", \"0x7\")\n");
    backend.deliver();
    std::string console = findWindow("backendtest - console");
    ASSERT_NE(console, "");
    const std::string known = "; drawn in black; known: black, darkgray, gray, lightgray, white, red, yellow, "
                              "green, cyan, blue, magenta, orange, pink, #rrggbb, #aarrggbb";
    const std::string line = "tvk.jar: unknown colour \"purple\"" + known;
    const std::string accented = "tvk.jar: unknown colour \"p\xC3\xBCrpur\"" + known;
    // The program's own text is dark: the red is the line's. (Looked at
    // before the text is copied, which selects it and so changes its colour.)
    int red = 0;
    for (int i = 0; i < 40 && red <= 20; ++i) {
        usleep(100000);
        Picture p = capture(areaOf(console), dir.file("console.png"));
        red = int(std::count(p.pixels.begin(), p.pixels.end(), RED));
    }
    EXPECT_GT(red, 20) << "the red letters of the line";
    EXPECT_EQ(copiedTextHolding(console, "shift+Tab", {accented}), "before\n" + line + "\n" + accented + "\n");
    keysTo(console, "key --clearmodifiers alt+F4");
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0);
    size_t at = r.err.find(line + "\n");
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line, at + 1), std::string::npos) << "said twice: " << r.err;
    EXPECT_NE(r.err.find(accented + "\n"), std::string::npos) << r.err;
}

// A burst of lines reaches the window whole and in order, however it comes
// (how soon it shows is measured by bench/desktop_latency_run.sh).
TEST(DesktopConsole, ABurstOfLinesShowsWholeInTheConsoleWindow) {
    const int count = 20000;
    std::string commands, lines;
    for (int i = 1; i <= count; ++i) {
        commands += "QVRConsole.print(\"line " + std::to_string(i) + "\",false)\nQVRConsole.println()\n";
        lines += "line " + std::to_string(i) + "\n";
    }
    BackendProcess backend(Launch{});
    backend.send(commands + "GTimer.pause(1)\n");
    backend.deliver();
    std::string console = findWindow("backendtest - console");
    ASSERT_NE(console, "");
    EXPECT_EQ(backend.readLine(), "result:ok");
    std::string shown = copiedTextHolding(console, "shift+Tab", {"line " + std::to_string(count) + "\n"});
    EXPECT_TRUE(shown == lines) << "the window shows " << splitLines(shown).size() << " lines, not the " << count
                                << " printed";
    backend.closeInput();
    // The text was not read: the window stays until it is closed.
    keysTo(console, "key --clearmodifiers alt+F4");
    EXPECT_EQ(backend.finish().status, 0);
}

TEST(DesktopConsole, TheTerminalSettingKeepsTheTerminalAsTheConsole) {
    Launch launch;
    launch.env = {"TVK_CONSOLE=terminal"};
    launch.consoleFds = true;
    launch.consoleInput = "typed\n";
    launch.commands = "QVRConsole.print(\"Name?\",false)\nQVRConsole.getLine()\n";
    auto r = runBackend(launch);
    EXPECT_EQ(r.console, "Name?");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:typed"}));
    EXPECT_EQ(shell("xdotool search --onlyvisible --name '^backendtest - console$'"), "");
}

// A dialog command, the window title it shows, the keys a user presses there and the answer.
struct DialogCase {
    const char* name;
    std::string command;
    std::string title;
    std::string typed;   // typed first, when not empty (xdotool types every word after "type")
    std::string keys;
    std::string expected;
};

void expectAnswers(const std::vector<DialogCase>& cases, const std::vector<std::string>& env = {}) {
    Launch launch;
    launch.env = env;
    BackendProcess backend(launch);
    for (auto& c : cases) {
        backend.send(c.command + "\n");
        backend.deliver();
        std::string dialog = findWindow(c.title);
        ASSERT_NE(dialog, "") << c.name;
        if (!c.typed.empty()) keysTo(dialog, "type --delay 20 '" + c.typed + "'");
        keysTo(dialog, c.keys);
        EXPECT_EQ(backend.readLine(), "result:" + c.expected) << c.name;
    }
    EXPECT_EQ(backend.finish().status, 0);
}

TEST(DesktopDialogs, OptionPanesAreModalDialogsAnsweredByKeys) {
    expectAnswers({
        // ENTER takes the initial selection, the second option.
        {"option", "GOptionPane.showOptionDialog(\"Pick\",\"Options\",{\"a\", \"b\", \"c\"},\"b\",\"\")", "Options",
         "", "key Return", "1"},
        // The focus moves from "Yes" to "No", which the space bar presses.
        {"confirm no", "GOptionPane.showConfirmDialog(\"Sure?\",\"Confirm\",1,\"\")", "Confirm", "", "key Tab key space",
         "1"},
        {"confirm closed", "GOptionPane.showConfirmDialog(\"Sure?\",\"Closed\",0,\"\")", "Closed", "", "key Escape", "-1"},
        // "Cancel" of an ok/cancel dialog is the option pane's 2, as goptionpane.h says.
        {"confirm cancelled", "GOptionPane.showConfirmDialog(\"Sure?\",\"OK or not\",2,\"\")", "OK or not", "",
         "key Tab key space", "2"},
        {"input", "GOptionPane.showInputDialog(\"Name?\",\"Input\",\"\")", "Input", "Ada Lovelace",
         "key Return", "Ada Lovelace"},
        {"input cancelled", "GOptionPane.showInputDialog(\"Name?\",\"Cancelled\",\"\")", "Cancelled", "Ada",
         "key Escape", ""},
        {"message", "GOptionPane.showMessageDialog(\"Hi\\n\",\"Message\",1,\"\")", "Message", "", "key Return", "ok"},
    });
}

TEST(DesktopDialogs, FileChoosersAnswerThePathTypedOrNothingWhenCancelled) {
    TempFolder dir;
    writeWholeFile(dir.file("in.txt"), "x");
    const std::string folder = dir.path + "/ ";
    expectAnswers({
        {"open", "File.openFileDialog(\"Open File\", \"load\", \"" + folder + "\", \"*.txt\")", "Open File", "in.txt",
         "key Return", dir.file("in.txt")},
        {"save", "File.openFileDialog(\"Save file\", \"save\", \"" + folder + "\", \"\")", "Save file", "out.txt",
         "key Return", dir.file("out.txt")},
        {"cancelled", "File.openFileDialog(\"Cancelled\", \"load\", \"" + folder + "\", \"\")", "Cancelled", "",
         "key Escape", ""},
    });
}

// Names are the program's bytes both ways: the chooser starts in the folder
// "été" the path names and answers the typed name as its UTF-8 bytes. The
// back end runs under the UTF-8 character type the library gives it.
TEST(DesktopDialogs, FileChoosersTakeAndAnswerNamesInAnyLanguageAsTheirBytes) {
    TempFolder dir;
    const std::string folder = dir.file("\xC3\xA9t\xC3\xA9");   // été
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The name is pasted: typing letters beyond the keyboard's makes xdotool
    // remap keys on the fly, which a busy display sometimes takes too late.
    const std::string name = "caf\xC3\xA9-\xCE\xBB.txt";   // café-λ.txt
    shell("printf '%s' '" + name + "' | xclip -i -selection clipboard >/dev/null 2>&1");
    expectAnswers({
        {"save", "File.openFileDialog(\"Save file\", \"save\", \"" + folder + "/ \", \"\")", "Save file",
         "", "key ctrl+v key Return", folder + "/" + name},
    }, {"LC_CTYPE=C.UTF-8"});
}

TEST(DesktopDialogs, TheScriptStillAnswersDialogsOnADesktop) {
    TempFolder dir;
    writeWholeFile(dir.file("script"), "answer 1\n");
    auto r = runCommands("GOptionPane.showConfirmDialog(\"Sure?\",\"Scripted\",0,\"\")\n",
                         {"TVK_SCRIPT=" + dir.file("script")});
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:1"}));
}

}  // namespace
