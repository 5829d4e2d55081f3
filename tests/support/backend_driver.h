/*
 * backend_driver.h: the driver that the back end's tests share. Each test
 * starts "java -jar tvk.jar", writes command lines as the library writes
 * them, and checks the exact lines that come back, the console streams and
 * the pixels of the pictures it writes. Pictures are read back through the
 * back end's own image loading (a buffered image's pixel payload), which
 * decodes them with the JDK's PNG reader, independent of the writer under test.
 *
 *     auto r = runCommands(openWindow(800, 600) + "GWindow.getCanvasWidth(\"0x1\")\n");
 *     EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", "result:800"}));
 */
#ifndef _backend_driver_h
#define _backend_driver_h

#if !defined(TVK_JAR) || !defined(TVK_JAVA)
#error "TVK_JAR and TVK_JAVA (the back end and the java launcher) are set by tests/backend.cmake"
#endif

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base64.h"
#include "support/split_lines.h"
#include "support/temp_folder.h"

extern char** environ;

namespace backend_driver {

// ---------------------------------------------------------------------------
// Running the back end

struct Launch {
    std::string commands;                   // written to the back end's standard input, then closed
    std::vector<std::string> env;           // NAME=value settings added for this run
    bool consoleFds = false;                // give it the program's console on descriptors 3 and 4
    std::string consoleInput;               // what the program's standard input holds
    std::string programName = "backendtest";
};

struct Result {
    std::string out;        // the reply pipe
    std::string err;        // standard error (shared with the program)
    std::string console;    // the program's standard output (descriptor 4)
    int status = -1;        // exit status, or 128 + signal
    bool timedOut = false;
};

// One running back end, with every pipe pumped without blocking, so that
// neither side can stall the other whatever the amount of text.
class BackendProcess {
public:
    explicit BackendProcess(const Launch& launch) {
        int in[2], out[2], err[2], conIn[2] = {-1, -1}, conOut[2] = {-1, -1};
        if (pipe(in) || pipe(out) || pipe(err)) std::abort();
        if (launch.consoleFds && (pipe(conIn) || pipe(conOut))) std::abort();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "TVK_", 4) != 0) env.push_back(*e);
        }
        for (auto& e : launch.env) env.push_back(e);
        if (launch.consoleFds) env.push_back("TVK_CONSOLE_FDS=3,4");
        pid = fork();
        if (pid == 0) {
            // Move every end that the child keeps out of the way before placing it.
            int keep[5] = {fcntl(in[0], F_DUPFD, 20), fcntl(out[1], F_DUPFD, 20), fcntl(err[1], F_DUPFD, 20),
                           launch.consoleFds ? fcntl(conIn[0], F_DUPFD, 20) : -1,
                           launch.consoleFds ? fcntl(conOut[1], F_DUPFD, 20) : -1};
            // A console descriptor not asked for is closed: 3 and 4 may still hold
            // this side's ends of the back end's own input pipe, and then its input never ends.
            for (int target = 0; target < 5; ++target) {
                if (keep[target] >= 0) {
                    dup2(keep[target], target);
                } else {
                    close(target);
                }
            }
            // Without console descriptors 3 and 4 are closed too: one of them may be
            // this pipe's own write end, which would keep the back end's input from ever ending.
            for (int fd = launch.consoleFds ? 5 : 3; fd < 1024; ++fd) close(fd);
            std::vector<char*> envp;
            for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            const char* argv[] = {"java", "-jar", TVK_JAR, launch.programName.c_str(), nullptr};
            execve(TVK_JAVA, const_cast<char**>(argv), envp.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        toBackend = in[1];
        fromBackend = out[0];
        errors = err[0];
        if (launch.consoleFds) {
            close(conIn[0]);
            close(conOut[1]);
            consoleIn = conIn[1];
            consoleOut = conOut[0];
            pendingConsole = launch.consoleInput;
            closeConsoleWhenDone = true;
        }
        // Our ends stay ours: a command the test runs meanwhile must not hold the back end's input open.
        for (int fd : {toBackend, fromBackend, errors, consoleIn, consoleOut}) {
            if (fd >= 0) {
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
                fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
        }
        ::signal(SIGPIPE, SIG_IGN);
    }

    ~BackendProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {toBackend, fromBackend, errors, consoleIn, consoleOut}) {
            if (fd >= 0) close(fd);
        }
    }

    void send(const std::string& text) { pendingInput += text; }

    // Writes what was sent so far, for a command whose answer waits on something else (a user).
    void deliver(double seconds = 30) {
        auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (!pendingInput.empty() && clock::now() < deadline && pump(deadline)) {
        }
    }
    void closeInput() { closeInputWhenDone = true; }

    // The next reply line, or "<timeout>" when none comes within the limit.
    std::string readLine(double seconds = 30) {
        auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (true) {
            auto newline = result.out.find('\n', consumed);
            if (newline != std::string::npos) {
                std::string line = result.out.substr(consumed, newline - consumed);
                consumed = newline + 1;
                return line;
            }
            if (clock::now() > deadline || !pump(deadline)) return "<timeout>";
        }
    }

    void signal(int sig) { kill(pid, sig); }
    pid_t processId() const { return pid; }

    // Waits for the back end to end (killing it after the limit) and returns all it wrote.
    Result finish(double seconds = 60) {
        closeInput();
        auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (fromBackend >= 0 || errors >= 0 || consoleOut >= 0) {
            if (clock::now() > deadline || !pump(deadline)) {
                result.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }

private:
    using clock = std::chrono::steady_clock;

    // One round of polling; false when nothing can move any more.
    bool pump(clock::time_point deadline) {
        std::vector<pollfd> fds;
        auto want = [&](int fd, short events) {
            if (fd >= 0) fds.push_back({fd, events, 0});
        };
        if (toBackend >= 0 && (!pendingInput.empty() || closeInputWhenDone)) want(toBackend, POLLOUT);
        if (consoleIn >= 0) want(consoleIn, POLLOUT);
        want(fromBackend, POLLIN);
        want(errors, POLLIN);
        want(consoleOut, POLLIN);
        if (fds.empty()) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(1, left))) < 0) return false;
        for (auto& p : fds) {
            if (!p.revents) continue;
            if (p.fd == toBackend) {
                writeSome(toBackend, pendingInput, closeInputWhenDone);
            } else if (p.fd == consoleIn) {
                writeSome(consoleIn, pendingConsole, closeConsoleWhenDone);
            } else if (p.fd == fromBackend) {
                readSome(fromBackend, result.out);
            } else if (p.fd == errors) {
                readSome(errors, result.err);
            } else if (p.fd == consoleOut) {
                readSome(consoleOut, result.console);
            }
        }
        return true;
    }

    void writeSome(int& fd, std::string& pending, bool closeWhenDone) {
        if (!pending.empty()) {
            ssize_t n = write(fd, pending.data(), pending.size());
            if (n > 0) pending.erase(0, static_cast<size_t>(n));
            if (n < 0 && errno != EAGAIN) pending.clear();
        }
        if (pending.empty() && closeWhenDone) {
            close(fd);
            fd = -1;
        }
    }

    void readSome(int& fd, std::string& into) {
        char buffer[65536];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
            close(fd);
            fd = -1;
        }
    }

    pid_t pid = -1;
    int toBackend = -1, fromBackend = -1, errors = -1, consoleIn = -1, consoleOut = -1;
    std::string pendingInput, pendingConsole;
    bool closeInputWhenDone = false, closeConsoleWhenDone = false;
    Result result;
    std::string::size_type consumed = 0;
};

inline Result runBackend(const Launch& launch) {
    BackendProcess backend(launch);
    backend.send(launch.commands);
    return backend.finish();
}

inline Result runCommands(const std::string& commands, std::vector<std::string> env = {}) {
    Launch launch;
    launch.commands = commands;
    launch.env = std::move(env);
    return runBackend(launch);
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole file; "" when there is none.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// Pixel payloads

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Width line, height line, then "#RRGGBB" per pixel, row by row.
inline Picture parsePayload(const std::string& base64) {
    Picture p;
    auto text = splitLines(Base64::decode(base64));
    if (text.size() < 2) return p;
    p.width = std::stoi(text[0]);
    p.height = std::stoi(text[1]);
    for (size_t i = 2; i < text.size(); ++i) {
        p.pixels.push_back(static_cast<uint32_t>(std::stoul(text[i].substr(1), nullptr, 16)));
    }
    return p;
}

// The pixels of picture files, as one back end loads them into buffered images.
inline std::vector<Picture> readPictures(const std::vector<std::string>& paths) {
    std::string commands;
    for (auto& path : paths) {
        commands += "GBufferedImage.create(\"0xa\", 0, 0, 1, 1, 0)\nGBufferedImage.load(\"0xa\", \"" + path + "\")\n";
    }
    auto replies = splitLines(runCommands(commands).out);
    std::vector<Picture> pictures;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i >= replies.size() || replies[i].rfind("result:", 0) != 0) {
            ADD_FAILURE() << "cannot read the picture " << paths[i] << ": "
                          << (i < replies.size() ? replies[i] : "no reply");
            pictures.emplace_back();
        } else {
            pictures.push_back(parsePayload(replies[i].substr(7)));
        }
    }
    return pictures;
}

inline Picture readPicture(const std::string& path) { return readPictures({path})[0]; }

constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;
// Controls are drawn as a grey edge around a light face, a slider's knob over its groove; regions lie on a
// background of their own.
constexpr uint32_t EDGE = 0x7A7A7A, FACE = 0xEEEEEE, REGION = 0xD4D4D4, GROOVE = 0xC8C8C8;

// The commands that open window 0x1 of the size given, with top compound 0x2.
inline std::string openWindow(int width, int height) {
    return "GCompound.create(\"0x2\")\nGWindow.create(\"0x1\", " + std::to_string(width) + ", " +
           std::to_string(height) + ", \"0x2\")\nGWindow.setVisible(\"0x1\", true)\n";
}

// Replaces every whole quoted id "from" by "to".
inline std::string renameId(std::string text, const std::string& from, const std::string& to) {
    const std::string quotedFrom = "\"" + from + "\"", quotedTo = "\"" + to + "\"";
    for (auto p = text.find(quotedFrom); p != std::string::npos; p = text.find(quotedFrom, p + quotedTo.size())) {
        text.replace(p, quotedFrom.size(), quotedTo);
    }
    return text;
}

// Draws each set of commands in a window of its own (window "0x1" with top
// compound "0x2" as the commands name them), closing it after its commands, all
// in one back end; returns the windows' pictures in order.
inline std::vector<Picture> picturesOf(const std::vector<std::string>& commandSets, int width = 200, int height = 100) {
    TempFolder dir;
    std::string all;
    std::vector<std::string> files;
    for (size_t i = 0; i < commandSets.size(); ++i) {
        std::string window = "0xf" + std::to_string(i), top = "0xe" + std::to_string(i);
        all += renameId(renameId(openWindow(width, height) + commandSets[i], "0x1", window), "0x2", top);
        all += "GWindow.close(\"" + window + "\")\n";
        files.push_back(dir.file("backendtest-" + std::to_string(i + 1) + ".png"));
    }
    auto r = runCommands(all, {"TVK_PICTURE_DIR=" + dir.path});
    EXPECT_EQ(r.status, 0) << r.err;
    return readPictures(files);
}

inline Picture pictureOf(const std::string& commands, int width = 200, int height = 100) {
    return picturesOf({commands}, width, height)[0];
}

inline std::string hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
}

// The checkerboard's picture: 800 by 600, cells of 100 by 75, red in the top-left corner.
inline void expectCheckerboard(const Picture& p) {
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            uint32_t expected = ((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK;
            if (p.at(x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(p.at(x, y)) << ", not "
                              << hex(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(p.at(0, 0), RED);
}

// The exact lines that the library sends for one square of the checkerboard.
inline std::string fillRect(int x, int y, int w, int h, const std::string& colour, const std::string& id = "0x7f10") {
    std::ostringstream s;
    s << "GRect.create(\"" << id << "\", " << w << ", " << h << ")\n"
      << "GObject.setLocation(\"" << id << "\", " << x << ", " << y << ")\n"
      << "GObject.setColor(\"" << id << "\", \"" << colour << "\")\n"
      << "GObject.setFilled(\"" << id << "\", true)\n"
      << "GWindow.draw(\"0x1\", \"" << id << "\")\n"
      << "GObject.delete(\"" << id << "\")\n";
    return s.str();
}

// An event line without its time argument (the second, or the last for an
// action event), which differs from run to run.
inline std::string withoutTime(const std::string& line) {
    auto open = line.find('(');
    if (line.rfind("event:", 0) != 0 || open == std::string::npos || line.back() != ')') return line;
    std::vector<std::string> args;
    std::string inner = line.substr(open + 1, line.size() - open - 2);
    for (std::string::size_type start = 0;;) {
        auto comma = inner.find(", ", start);
        args.push_back(inner.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    bool action = line.rfind("event:actionPerformed(", 0) == 0;
    if (args.size() >= 2) args.erase(action ? args.end() - 1 : args.begin() + 1);
    std::string out = line.substr(0, open + 1);
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

// ---------------------------------------------------------------------------
// Tables of cases

// A query and the whole reply line it must get, after the commands that set its objects up.
struct QueryCase {
    const char* name;
    std::string commands;
    std::string query;
    std::string expected;
};

// Runs every case in one back end: each makes its objects afresh, and a create replaces an old id.
inline void expectReplies(const std::vector<QueryCase>& cases) {
    std::string commands;
    for (auto& c : cases) commands += c.commands + c.query + "\n";
    auto replies = splitLines(runCommands(commands).out);
    ASSERT_EQ(replies.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(replies[i], cases[i].expected) << cases[i].name;
    }
}

// A pixel of a picture, the colour it must have, and what it shows.
struct Probe {
    int x, y;
    uint32_t rgb;
    const char* what = "";
};

// Checks each probe of the picture; the failures name the case and the probe.
inline void expectPixels(const Picture& p, const std::vector<Probe>& probes, const std::string& name = "") {
    for (auto& probe : probes) {
        std::string where = name + (name.empty() ? "" : ": ") + probe.what + " (" + std::to_string(probe.x) + ", " +
                            std::to_string(probe.y) + ")";
        if (probe.x < 0 || probe.y < 0 || probe.x >= p.width || probe.y >= p.height) {
            ADD_FAILURE() << where << " lies outside the " << p.width << " by " << p.height << " picture";
        } else {
            EXPECT_EQ(hex(p.at(probe.x, probe.y)), hex(probe.rgb)) << where;
        }
    }
}

// Commands that draw in window "0x1" (top compound "0x2"), and pixels that its picture must have.
struct PictureCase {
    const char* name;
    std::string commands;
    std::vector<Probe> probes;
};

// Draws each case in a 200 by 100 window of its own and checks its probes; the
// pictures go to a caller that checks more (in ASSERT_NO_FATAL_FAILURE).
inline void expectProbes(const std::vector<PictureCase>& cases, std::vector<Picture>* pictures = nullptr) {
    std::vector<std::string> commandSets;
    for (auto& c : cases) commandSets.push_back(c.commands);
    auto drawn = picturesOf(commandSets);
    if (pictures) *pictures = drawn;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Picture& p = drawn[i];
        ASSERT_EQ(p.pixels.size(), 200u * 100u) << cases[i].name;
        expectPixels(p, cases[i].probes, cases[i].name);
    }
}

}  // namespace backend_driver

#endif
