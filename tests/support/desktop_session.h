/*
 * desktop_session.h: what the tests under a display share. They run whole
 * under tests/desktop/with-display.sh, which gives them a virtual X display
 * with the openbox window manager. Windows are found by title with xdotool,
 * which also sends real clicks and keys; the screen is read back with the
 * JDK's screen capture (desktop/ScreenCapture.java).
 */
#ifndef _desktop_session_h
#define _desktop_session_h

#if !defined(TVK_SCREEN_CAPTURE)
#error "TVK_SCREEN_CAPTURE (the screen capture program) is set by tests/desktop.cmake"
#endif

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/backend_driver.h"

namespace desktop_session {

using namespace backend_driver;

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
inline std::string shell(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
        pclose(p);
    }
    return text;
}

// The id of the visible window with exactly this title, once it shows within
// 30 seconds; "" when none does. (A search fails at once when a window goes
// while it looks, as those of the test before may: it looks again.)
inline std::string findWindow(const std::string& title) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        auto ids = splitLines(shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
        if (!ids.empty()) return ids[0];
        usleep(100000);
    }
    return "";
}

// Where a window's content lies on the screen.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

inline Area areaOf(const std::string& window) {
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
inline Picture capture(const Area& a, const std::string& file) {
    shell(std::string(TVK_JAVA) + " " + TVK_SCREEN_CAPTURE + " " + std::to_string(a.x) + " " + std::to_string(a.y) +
          " " + std::to_string(a.width) + " " + std::to_string(a.height) + " '" + file + "'");
    return readPicture(file);
}

}  // namespace desktop_session

#endif
