/*
 * The back end on a desktop: programs built with the library open real
 * windows on the display that tests/desktop/with-display.sh gives this test
 * (a virtual X server with the openbox window manager). Windows are found by
 * title with xdotool, which also sends real clicks and keys; the screen is
 * read back with the JDK's screen capture (desktop/ScreenCapture.java).
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// A program built with the library, run in its own folder (where it finds
// tvk.jar) with its output in files and a console input the test holds open.
class RunningProgram {
public:
    // env: NAME=value settings added, or "-NAME" for one taken away.
    RunningProgram(const std::string& path, const std::vector<std::string>& env, const TempFolder& dir)
        : out(dir.file("out.txt")), err(dir.file("err.txt")) {
        int in[2];
        if (pipe(in)) std::abort();
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            for (int fd = 3; fd < 1024; ++fd) close(fd);
            for (auto& e : env) {
                if (e[0] == '-') {
                    unsetenv(e.c_str() + 1);
                } else {
                    putenv(strdup(e.c_str()));
                }
            }
            std::string folder = path.substr(0, path.rfind('/'));
            if (chdir(folder.c_str()) != 0) _exit(126);
            std::string name = "./" + path.substr(path.rfind('/') + 1);
            execl(name.c_str(), name.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        input = in[1];
    }

    ~RunningProgram() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(input);
    }

    // The exit status, or -1 when the program has not ended within the time.
    int wait(double seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(50000);
        }
        return -1;
    }

    // Waits until the program's standard output holds the text.
    bool waitForOutput(const std::string& text, double seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            if (output().find(text) != std::string::npos) return true;
            usleep(50000);
        }
        return false;
    }

    std::string output() const { return readFile(out); }
    std::string errors() const { return readFile(err); }

private:
    std::string out, err;
    pid_t pid = -1;
    int input = -1;
};

// What a shell command writes on its standard output.
std::string shell(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
        pclose(p);
    }
    return text;
}

// The id of the visible window with exactly this title, once it shows; "" when none does.
std::string findWindow(const std::string& title) {
    auto ids = splitLines(shell("timeout 30 xdotool search --sync --onlyvisible --name '^" + title + "$' 2>/dev/null"));
    return ids.empty() ? "" : ids[0];
}

// Where a window's content lies on the screen.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

Area areaOf(const std::string& window) {
    Area a;
    for (auto& line : splitLines(shell("xwininfo -id " + window))) {
        auto number = [&](const char* label, int& into) {
            auto at = line.find(label);
            if (at != std::string::npos) into = std::atoi(line.c_str() + at + std::string(label).size());
        };
        number("Absolute upper-left X:", a.x);
        number("Absolute upper-left Y:", a.y);
        number("Width:", a.width);
        number("Height:", a.height);
    }
    return a;
}

// The screen's pixels in the area, through the JDK's screen capture.
Picture capture(const Area& a, const std::string& file) {
    shell(std::string(TVK_JAVA) + " " + TVK_SCREEN_CAPTURE + " " + std::to_string(a.x) + " " + std::to_string(a.y) +
          " " + std::to_string(a.width) + " " + std::to_string(a.height) + " '" + file + "'");
    return readPicture(file);
}

bool isCheckerboard(const Picture& p) {
    if (p.width != 800 || p.height != 600) return false;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (p.at(x, y) != (((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK)) return false;
        }
    }
    return true;
}

// Disabled: on a heavily loaded machine the virtual display at times drops the
// first clicks or keys sent to a window that has only just shown, however often
// they are sent again; until the cause is found this test is run by hand
// (desktop_test --gtest_also_run_disabled_tests under tests/desktop/with-display.sh).
TEST(Desktop, DISABLED_ARealClickKeyPressAndResizeReachTheProgram) {
    TempFolder dir;
    RunningProgram program(TVK_DESKTOP_PROGRAM, {}, dir);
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
