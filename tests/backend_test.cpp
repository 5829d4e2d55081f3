/*
 * Tests of the back end, tvk.jar, driven directly: each test starts
 * "java -jar tvk.jar", writes command lines as the library writes them, and
 * checks the exact lines that come back, the console streams and the pixels
 * of the pictures it writes. Pictures are read back through the back end's
 * own image loading (a buffered image's pixel payload), which decodes them
 * with the JDK's PNG reader, independent of the writer under test.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base64.h"
#include "support/split_lines.h"
#include "support/temp_folder.h"

// Drives the back end as a child process and compares its reply lines, streams and written
// pictures with exact expectations. A test builds command text, gives it to runCommands,
// runBackend or a BackendProcess of its own, and splits the returned text into lines. Queued text
// moves only while readLine or finish pumps the pipes, and finish ends the conversation and reaps
// the child. Picture checks take two runs: the first back end writes PNG files, then a second
// loads them and returns base64 payloads that parsePayload turns into pixels. Tests share no
// process or folder, so they can run in any order.
extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Running the back end

struct Launch {
    std::string commands;                   // written to the back end's standard input, then closed
    std::vector<std::string> env;           // NAME=value settings added for this run
    bool consoleFds = false;                // give it the program's console on descriptors 3 and 4
    // Reaches the back end only when consoleFds is set; otherwise no console pipe is made and the
    // constructor does not copy this text.
    std::string consoleInput;               // what the program's standard input holds
    // Passed as the argument after the jar. The pictures written are named after it, so the tests
    // look for "backendtest-1.png", "backendtest-2.png" and so on.
    std::string programName = "backendtest";
};

struct Result {
    std::string out;        // the reply pipe
    // Holds the console text too when no console descriptors are given, because the back end then
    // prints on standard error.
    std::string err;        // standard error (shared with the program)
    std::string console;    // the program's standard output (descriptor 4)
    // Stays -1 until finish has reaped the child. A back end killed by SIGKILL, which is signal 9,
    // shows up here as 128 + 9 = 137.
    int status = -1;        // exit status, or 128 + signal
    // Set by finish when the limit passes, and also when polling fails while an output pipe is
    // still open. The child has then been killed, so the texts may be cut short.
    bool timedOut = false;
};

// One running back end, with every pipe pumped without blocking, so that
// neither side can stall the other whatever the amount of text.
class BackendProcess {
public:
    // Creates the pipes, forks, and turns the child into the back end. The parent keeps the
    // opposite end of each pipe and makes it non-blocking. Nothing is written here: commands wait
    // in pendingInput and console text in pendingConsole until pump runs. Failing to make a pipe
    // aborts the whole test program, since no test could continue without one.
    explicit BackendProcess(const Launch& launch) {
        int in[2], out[2], err[2], conIn[2] = {-1, -1}, conOut[2] = {-1, -1};
        if (pipe(in) || pipe(out) || pipe(err)) std::abort();
        if (launch.consoleFds && (pipe(conIn) || pipe(conOut))) std::abort();
        std::vector<std::string> env;
        // Settings whose names begin with TVK_ are dropped from the inherited environment, so that
        // a log, script or picture folder set in the developer's shell cannot change what a test
        // sees.
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "TVK_", 4) != 0) env.push_back(*e);
        }
        // Added after the filter above, so the TVK_ settings that a test asks for do reach the
        // back end. The list is complete before fork, and the child only has to build pointers to
        // it.
        for (auto& e : launch.env) env.push_back(e);
        if (launch.consoleFds) env.push_back("TVK_CONSOLE_FDS=3,4");
        pid = fork();
        if (pid == 0) {
            // Move every end that the child keeps out of the way before placing it.
            int keep[5] = {fcntl(in[0], F_DUPFD, 20), fcntl(out[1], F_DUPFD, 20), fcntl(err[1], F_DUPFD, 20),
                           launch.consoleFds ? fcntl(conIn[0], F_DUPFD, 20) : -1,
                           launch.consoleFds ? fcntl(conOut[1], F_DUPFD, 20) : -1};
            // The index in keep is also the descriptor number the back end expects: 0 commands, 1
            // replies, 2 errors, 3 console input, 4 console output. The copies were made at 20 or
            // above, so placing one of them here cannot overwrite another that is still to be
            // placed, as could happen if a pipe end had been given number 1 to 4 at the start.
            for (int target = 0; target < 5; ++target) {
                if (keep[target] >= 0) dup2(keep[target], target);
            }
            for (int fd = 5; fd < 1024; ++fd) close(fd);
            // These pointers refer to the characters inside the strings of env, so env must not
            // change between here and execve. The closing null pointer is how execve finds the end
            // of the list.
            std::vector<char*> envp;
            for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
            envp.push_back(nullptr);
            const char* argv[] = {"java", "-jar", TVK_JAR, launch.programName.c_str(), nullptr};
            execve(TVK_JAVA, const_cast<char**>(argv), envp.data());
            // Reached only if execve failed. _exit skips the exit handlers and buffered output
            // that the child inherited from the test program, which would otherwise run or be
            // printed twice. Status 127 then appears in Result::status.
            _exit(127);
        }
        // The parent must give up its copies of the child's ends. While it held a write end of the
        // reply or error pipe, reading would not come to end of file after the back end had gone,
        // and finish would wait until its limit.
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
            // The console text is known in full from the start, so its pipe is closed as soon as
            // the text is written. That gives the program's standard input an end, which the
            // console tests rely on.
            closeConsoleWhenDone = true;
        }
        // pump handles several pipes in turn, so no single read or write may block. A blocking
        // write of a long command text would hang if the back end were itself waiting for its
        // replies to be read. The entries that are -1 belong to a console that was not asked for.
        for (int fd : {toBackend, fromBackend, errors, consoleIn, consoleOut}) {
            if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        ::signal(SIGPIPE, SIG_IGN);
    }

    // Cleans up after a test that left early, for instance through a failed ASSERT, without
    // calling finish. After finish, pid is -1 and the kill is skipped, so a process that has since
    // been given the same number is not hit. Waiting after the kill keeps the child from staying
    // behind as a zombie.
    ~BackendProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {toBackend, fromBackend, errors, consoleIn, consoleOut}) {
            if (fd >= 0) close(fd);
        }
    }

    // Only queues the text; the bytes move when readLine or finish pumps. A test that sends a
    // command and then looks at its effect must therefore read a reply in between.
    void send(const std::string& text) { pendingInput += text; }
    // Takes effect after the queued text has been written, so commands sent before this call still
    // reach the back end.
    void closeInput() { closeInputWhenDone = true; }

    // The next reply line, or "<timeout>" when none comes within the limit.
    std::string readLine(double seconds = 30) {
        // The deadline is fixed once for the whole call, so a back end that keeps sending bits of
        // text without a line end cannot extend the wait. The steady clock is unaffected by
        // changes of the system time.
        auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (true) {
            // Text that arrived earlier is searched before any polling, so several lines received
            // in one read are handed out one per call without waiting. A line whose end has not
            // come yet stays in result.out for a later round.
            auto newline = result.out.find('\n', consumed);
            if (newline != std::string::npos) {
                std::string line = result.out.substr(consumed, newline - consumed);
                // Only the position moves on; the text itself stays in result.out. That is why
                // finish returns the whole conversation, including lines already read.
                consumed = newline + 1;
                return line;
            }
            // "<timeout>" is returned as well when pump has nothing left to poll, for example
            // after the back end has closed its pipes. No reply line has that form, so a plain
            // comparison with the expected line fails and shows it.
            if (clock::now() > deadline || !pump(deadline)) return "<timeout>";
        }
    }

    // Only for use before finish: finish sets pid to -1, and kill with -1 addresses every process
    // the user may signal.
    void signal(int sig) { kill(pid, sig); }

    // Waits for the back end to end (killing it after the limit) and returns all it wrote.
    Result finish(double seconds = 60) {
        // The end of input is requested first, because a back end with nothing more to do would
        // otherwise go on waiting for commands while this function waits for it.
        closeInput();
        auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        // The loop waits for end of file on the output pipes rather than for the process to exit.
        // Output still in a pipe is thus collected in full, and the back end cannot get stuck
        // writing to a pipe that nobody reads.
        while (fromBackend >= 0 || errors >= 0 || consoleOut >= 0) {
            if (clock::now() > deadline || !pump(deadline)) {
                // After a kill the text gathered so far is still returned, so a failing test can
                // show how far the back end came.
                result.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
        }
        // Runs after a normal end and after a kill alike, and is what fetches the exit status.
        // Clearing pid next tells the destructor that the child has been reaped.
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        // Puts both ways of ending into one number, as a shell does: exit(0) gives 0, and an end
        // by SIGTERM, signal 15, gives 143.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }

private:
    using clock = std::chrono::steady_clock;

    // One round of polling; false when nothing can move any more.
    bool pump(clock::time_point deadline) {
        // Built anew in each round, because writeSome and readSome set a descriptor to -1 once its
        // pipe is finished, and the set of pipes shrinks as the back end ends.
        std::vector<pollfd> fds;
        auto want = [&](int fd, short events) {
            if (fd >= 0) fds.push_back({fd, events, 0});
        };
        // The command pipe is watched only when there is text to write or a close to carry out. An
        // idle pipe is nearly always writable, so watching it without need would make poll return
        // at once and turn the wait for a reply into a busy loop.
        if (toBackend >= 0 && (!pendingInput.empty() || closeInputWhenDone)) want(toBackend, POLLOUT);
        // Needs no such condition: the console pipe is closed as soon as its text is written, and
        // from then on the descriptor is -1 and want leaves it out.
        if (consoleIn >= 0) want(consoleIn, POLLOUT);
        want(fromBackend, POLLIN);
        want(errors, POLLIN);
        want(consoleOut, POLLIN);
        if (fds.empty()) return false;
        // A negative timeout would make poll wait without limit, and the deadline may pass between
        // the caller's check and this line. The lower bound of 1 ms turns that into one short
        // wait, after which the caller sees the deadline itself.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(1, left))) < 0) return false;
        for (auto& p : fds) {
            // revents can also report a hang-up or an error that was not asked for. Such a pipe
            // goes through the same branches, where the read or write meets the end or the error
            // and closes the descriptor or drops the text.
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
        // Also returned when poll merely timed out; readLine and finish notice the passed deadline
        // at the start of their next round.
        return true;
    }

    // Writes as much as the pipe takes now and keeps the rest for the next round. The descriptor
    // is a reference so that closing it here also clears the member, which takes the pipe out of
    // later rounds and out of the destructor.
    void writeSome(int& fd, std::string& pending, bool closeWhenDone) {
        if (!pending.empty()) {
            ssize_t n = write(fd, pending.data(), pending.size());
            // A write may be partial. If a pipe has room for 65536 bytes and 100000 are pending,
            // the first 65536 are removed and 34464 wait until the back end has read some.
            if (n > 0) pending.erase(0, static_cast<size_t>(n));
            // EAGAIN means the pipe is full, so the text is kept. With another error, such as
            // EPIPE from a back end that has ended, the text can no longer be delivered; dropping
            // it lets the close below happen instead of trying again in every round. SIGPIPE is
            // ignored, which is why the failure arrives here as an error code.
            if (n < 0 && errno != EAGAIN) pending.clear();
        }
        // Checked after the write, so the pipe can be closed in the round that sends its last
        // byte. With nothing pending at all, this is the only step that runs.
        if (pending.empty() && closeWhenDone) {
            close(fd);
            fd = -1;
        }
    }

    // Takes one buffer at most per round, which lets the other pipes have their turn even when one
    // of them delivers a lot of text.
    void readSome(int& fd, std::string& into) {
        char buffer[65536];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EAGAIN) {
            // Zero bytes mean that the last writer has closed its end. Setting the descriptor to
            // -1 is the signal that finish waits for on the reply, error and console pipes.
            close(fd);
            fd = -1;
        }
    }

    // Above zero while the child is running or not yet reaped, and -1 again after finish. The
    // destructor relies on this to decide whether there is something to kill.
    pid_t pid = -1;
    // The parent's ends of the pipes. A value of -1 means that the pipe was not asked for or has
    // been closed, and the loops over these members skip it.
    int toBackend = -1, fromBackend = -1, errors = -1, consoleIn = -1, consoleOut = -1;
    // Text accepted but not yet written. writeSome removes it from the front as the pipes take it,
    // so the order of send calls is kept.
    std::string pendingInput, pendingConsole;
    bool closeInputWhenDone = false, closeConsoleWhenDone = false;
    // Filled piece by piece by pump while the back end runs; status and timedOut are set by finish
    // alone.
    Result result;
    // The offset in result.out just after the last line that readLine returned. It only grows, and
    // stays valid because result.out is only ever appended to.
    std::string::size_type consumed = 0;
};

// For tests that need no answer before sending the next command: everything is queued at once, the
// input is closed behind it, and all output is gathered at the end. Tests whose timing matters use
// a BackendProcess directly.
Result runBackend(const Launch& launch) {
    BackendProcess backend(launch);
    backend.send(launch.commands);
    return backend.finish();
}

Result runCommands(const std::string& commands, std::vector<std::string> env = {}) {
    Launch launch;
    launch.commands = commands;
    launch.env = std::move(env);
    return runBackend(launch);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---------------------------------------------------------------------------
// Pixel payloads

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB
    // Has no range check, so callers first assert the size of pixels; a picture that could not be
    // read has none. With a width of 200, the pixel (50, 30) is element 30 * 200 + 50 = 6050.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Width line, height line, then "#RRGGBB" per pixel, row by row.
Picture parsePayload(const std::string& base64) {
    Picture p;
    auto text = splitLines(Base64::decode(base64));
    // Without both size lines the result is a 0 by 0 picture with no pixels, which the size checks
    // in the tests report as a failure, instead of std::stoi throwing.
    if (text.size() < 2) return p;
    p.width = std::stoi(text[0]);
    p.height = std::stoi(text[1]);
    for (size_t i = 2; i < text.size(); ++i) {
        // The leading "#" is cut off before the rest is read as base 16: "#FF0000" becomes
        // "FF0000" and then 0xFF0000, directly comparable with RED.
        p.pixels.push_back(static_cast<uint32_t>(std::stoul(text[i].substr(1), nullptr, 16)));
    }
    return p;
}

// The pixels of picture files, as one back end loads them into buffered images.
std::vector<Picture> readPictures(const std::vector<std::string>& paths) {
    std::string commands;
    for (auto& path : paths) {
        // The same id serves for all the paths, because a create for an existing id replaces the
        // old image. The create itself sends no reply, so there is one reply per path, in path
        // order.
        commands += "GBufferedImage.create(\"0xa\", 0, 0, 1, 1, 0)\nGBufferedImage.load(\"0xa\", \"" + path + "\")\n";
    }
    auto replies = splitLines(runCommands(commands).out);
    std::vector<Picture> pictures;
    for (size_t i = 0; i < paths.size(); ++i) {
        // A missing reply and an error reply are both reported as test failures. An empty picture
        // is still added for such a path, so that the returned pictures keep the same indices as
        // the paths.
        if (i >= replies.size() || replies[i].rfind("result:", 0) != 0) {
            ADD_FAILURE() << "cannot read the picture " << paths[i] << ": "
                          << (i < replies.size() ? replies[i] : "no reply");
            pictures.emplace_back();
        } else {
            // Skips the 7 characters of "result:", leaving the base64 text.
            pictures.push_back(parsePayload(replies[i].substr(7)));
        }
    }
    return pictures;
}

// Indexing is valid even after a failure, since readPictures returns one entry per path.
Picture readPicture(const std::string& path) { return readPictures({path})[0]; }

constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;

// The commands that open window 0x1 of the size given, with top compound 0x2.
std::string openWindow(int width, int height) {
    // Of these three commands only GWindow.create answers, so each use of this text adds one
    // "result:ok" in front of the replies that a test expects.
    return "GCompound.create(\"0x2\")\nGWindow.create(\"0x1\", " + std::to_string(width) + ", " +
           std::to_string(height) + ", \"0x2\")\nGWindow.setVisible(\"0x1\", true)\n";
}

// Replaces every whole quoted id "from" by "to".
std::string renameId(std::string text, const std::string& from, const std::string& to) {
    // The quotes are part of what is searched for, so renaming "0x1" leaves "0x12" and a bare
    // number alone.
    const std::string quotedFrom = "\"" + from + "\"", quotedTo = "\"" + to + "\"";
    // The search goes on behind the inserted text. Starting again at the same place would loop
    // without end if the new quoted id were the same as the old one.
    for (auto p = text.find(quotedFrom); p != std::string::npos; p = text.find(quotedFrom, p + quotedTo.size())) {
        text.replace(p, quotedFrom.size(), quotedTo);
    }
    return text;
}

// Draws each set of commands in a window of its own (window "0x1" with top
// compound "0x2" as the commands name them), closing it after its commands, all
// in one back end; returns the windows' pictures in order.
std::vector<Picture> picturesOf(const std::vector<std::string>& commandSets, int width = 200, int height = 100) {
    TempFolder dir;
    std::string all;
    std::vector<std::string> files;
    for (size_t i = 0; i < commandSets.size(); ++i) {
        // The index is appended in decimal, so set 0 gets window "0xf0" with top "0xe0", and set
        // 10 gets "0xf10" with "0xe10". Distinct ids keep the windows apart. Other ids, such as
        // "0x5", are not renamed and are reused from set to set, where a new create replaces the
        // old object.
        std::string window = "0xf" + std::to_string(i), top = "0xe" + std::to_string(i);
        // The rename covers the opening commands and the set itself, so a set can name "0x1" and
        // "0x2" as if it were alone.
        all += renameId(renameId(openWindow(width, height) + commandSets[i], "0x1", window), "0x2", top);
        all += "GWindow.close(\"" + window + "\")\n";
        // Pictures are numbered from 1 in the order in which the windows close. Closing each
        // window right after its own commands therefore makes set i end up in file i + 1.
        files.push_back(dir.file("backendtest-" + std::to_string(i + 1) + ".png"));
    }
    // The back end has ended before the files are read, so the pictures are complete by then. The
    // folder must also outlive readPictures, which it does because dir is destroyed only when this
    // function returns.
    auto r = runCommands(all, {"TVK_PICTURE_DIR=" + dir.path});
    EXPECT_EQ(r.status, 0) << r.err;
    return readPictures(files);
}

Picture pictureOf(const std::string& commands, int width = 200, int height = 100) {
    return picturesOf({commands}, width, height)[0];
}

std::string hex(uint32_t rgb) {
    char text[16];
    // Six digits with leading zeros, so that BLUE prints as #0000FF. Tests compare these strings
    // in place of the numbers where a readable failure message is wanted.
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
}

// The exact lines that the library sends for one square of the checkerboard.
std::string fillRect(int x, int y, int w, int h, const std::string& colour, const std::string& id = "0x7f10") {
    std::ostringstream s;
    // The object is deleted right after it is drawn. GWindow.draw paints it into the window's
    // paint layer, so the colours remain and the same id can be used for the next square.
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
std::string withoutTime(const std::string& line) {
    auto open = line.find('(');
    // Lines that are not events, and events without arguments such as "event:consoleWindowClosed",
    // come back unchanged. The prefix is tested first, which guarantees that the line is not empty
    // when back() is called.
    if (line.rfind("event:", 0) != 0 || open == std::string::npos || line.back() != ')') return line;
    std::vector<std::string> args;
    std::string inner = line.substr(open + 1, line.size() - open - 2);
    // Splits at each ", ". A text argument that itself holds that separator is cut as well, but
    // the pieces are joined again with the same separator further down, so its text is preserved.
    for (std::string::size_type start = 0;;) {
        auto comma = inner.find(", ", start);
        args.push_back(inner.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    bool action = line.rfind("event:actionPerformed(", 0) == 0;
    // An action line such as event:actionPerformed("0x5", "go", 123) loses its last argument, and
    // event:mouseClicked("0x1", 123, 0, 10, 20) its second, leaving event:mouseClicked("0x1", 0,
    // 10, 20). An event with one argument is left as it is.
    if (args.size() >= 2) args.erase(action ? args.end() - 1 : args.begin() + 1);
    std::string out = line.substr(0, open + 1);
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

// ---------------------------------------------------------------------------
// The protocol

TEST(BackendProtocol, EachWaitingCommandGetsExactlyItsFinalLine) {
    struct Case {
        const char* name;
        std::string commands;
        std::vector<std::string> expected;
    };
    const std::string window = openWindow(800, 600);
    // Each expected list names every reply line in order, so a create or a setter that answered
    // would make its case fail. The object cases also fix the number format: -0 prints as 0, both
    // nan and -nan print as nan, and 1e+07 prints as 10000000. The three-way compound case must
    // end with empty bounds, which shows that the additions closing a cycle were refused.
    const std::vector<Case> cases = {
        {"window creation answers ok", window, {"result:ok"}},
        {"canvas size", window + "GWindow.getCanvasWidth(\"0x1\")\nGWindow.getCanvasHeight(\"0x1\")\n",
         {"result:ok", "result:800", "result:600"}},
        {"screen size without a display", "GWindow.getScreenWidth()\nGWindow.getScreenHeight()\n",
         {"result:1920", "result:1080"}},
        {"query about an unknown id", "GWindow.getCanvasWidth(\"0x99\")\nGObject.getBounds(\"0x98\")\n",
         {"error:No such window: 0x99", "error:No such object: 0x98"}},
        {"query about a deleted object",
         "GRect.create(\"0x5\", 1, 1)\nGObject.delete(\"0x5\")\nGObject.contains(\"0x5\", 0, 0)\n",
         {"error:No such object: 0x5"}},
        {"malformed query", "GObject.contains(\"0x5\", 1)\n",
         {"error:Malformed command: GObject.contains(\"0x5\", 1)"}},
        {"a create for an existing id replaces it",
         "GRect.create(\"0x5\", 10, 10)\nGOval.create(\"0x5\", 30, 40)\nGObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, 0, 30, 40)"}},
        {"special numbers are read", "GRect.create(\"0x5\", inf, 2)\nGObject.setLocation(\"0x5\", -0, nan)\n"
                                     "GObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, nan, inf, 2)"}},
        {"negative nan and infinity", "GRect.create(\"0x5\", 1, 2)\nGObject.setLocation(\"0x5\", -inf, -nan)\n"
                                      "GObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(-inf, nan, 1, 2)"}},
        {"exponent forms", "GRect.create(\"0x5\", 1e+07, 1e-05)\nGObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, 0, 10000000, 0.00001)"}},
        {"pause answers ok", "GTimer.pause(0)\nGTimer.pause(5)\n", {"result:ok", "result:ok"}},
        {"a compound is never added into itself",
         "GCompound.create(\"0x5\")\nGCompound.create(\"0x6\")\nGCompound.add(\"0x5\", \"0x6\")\n"
         "GCompound.add(\"0x6\", \"0x5\")\nGCompound.add(\"0x5\", \"0x5\")\nGObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, 0, 0, 0)"}},
        {"event request with nothing queued", "GEvent.getNextEvent(1023)\n", {"result:___qvr___ack___"}},
    };
    for (auto& c : cases) {
        // A fresh back end per case, so that ids made in one case, such as "0x5", cannot turn an
        // expected "No such object" into an answer.
        auto r = runCommands(c.commands);
        EXPECT_EQ(splitLines(r.out), c.expected) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(BackendProtocol, CommandsThatDoNotWaitNeverGetALine) {
    // Malformed, unknown and well-formed commands alike; the final query shows the
    // back end read past all of them and answered nothing else.
    const std::string commands = openWindow(100, 100) +
        "GObject.setLocation(\"0x77\", 1, 2)\n"          // unknown id
        "GObject.setLocation(\"0x2\", 1)\n"              // missing argument
        "GObject.setFilled(\"0x2\", 1)\n"                // not a boolean word
        "GObject.setColor(\"0x2\", \"no such colour\")\n"
        "GRect.create(\"0x3\", 10)\n"
        "Nonsense.command(1, 2)\n"
        "no parenthesis at all\n"
        "\n"
        "GWindow.draw(\"0x1\", \"0x404\")\n"
        "GCompound.add(\"0x3\", \"0x2\")\n"              // 0x3 was never made
        "GWindow.getScreenWidth()\n";
    TempFolder dir;
    // Since these commands get no reply, the log is the only place where their problems can be
    // seen. The test therefore turns it on and looks for one message of each kind.
    auto r = runCommands(commands, {"TVK_LOG=" + dir.file("log")});
    // "result:ok" belongs to the window creation and 1920 to the last query. A stray answer to one
    // of the commands between them would appear as an extra line.
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", "result:1920"}));
    std::ifstream log(dir.file("log"));
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("malformed command"), std::string::npos) << logged;
    EXPECT_NE(logged.find("unknown command: Nonsense.command(1, 2)"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no object 0x77"), std::string::npos) << logged;
}

TEST(BackendProtocol, TextArgumentsAreReadAsTheProgramWritesThem) {
    // A raw label text runs to the line's closing quote and parenthesis, quotes and
    // backslashes included; the quoted form of the same text must measure the same.
    auto r = runCommands(
        "GLabel.create(\"0x5\", \"say \"hi\" \\ done\")\nGLabel.getGLabelSize(\"0x5\")\n"
        "GLabel.setLabel(\"0x5\", \"say \\042hi\\042 \\\\ done\")\nGLabel.getGLabelSize(\"0x5\")\n"
        "GLabel.setLabel(\"0x5\", \"say hi  done\")\nGLabel.getGLabelSize(\"0x5\")\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 3u) << r.out << r.err;
    EXPECT_EQ(replies[0].rfind("result:GDimension(", 0), 0u) << replies[0];
    // The first label is sent with bare quotes and a single backslash, the second with \042 and a
    // doubled backslash. Equal sizes show that both were read as the same text. The third label
    // lacks those characters and must measure differently, which rules out a size that ignores the
    // text.
    EXPECT_EQ(replies[0], replies[1]);
    EXPECT_NE(replies[0], replies[2]);

    // Every escape form of the quoted text, shown on the console (standard error here).
    auto printed = runCommands("QVRConsole.print(\"a\\tb\\042\\\\\\101\\x42\\n\\351\",false)\n");
    // The escapes stand for single bytes: \042 is a quote, \101 is octal for 65, the letter A,
    // \x42 is B, and \351 is octal for 233, the byte 0xE9. That byte must come out as it is, not
    // as a two-byte UTF-8 sequence.
    EXPECT_EQ(printed.err, std::string("a\tb\"\\AB\n\xE9"));
}

// ---------------------------------------------------------------------------
// Objects: bounds and hit tests

TEST(BackendObjects, BoundsAndHitTestsFollowTheTransforms) {
    struct Case {
        const char* name;
        std::string commands;
        std::string query;
        std::string expected;
    };
    // Y grows downwards, and the location (10, 20) is the fixed point of turning and scaling.
    // Turned by 90 degrees counter-clockwise, the width of 100 points up and the height of 50
    // points right, so y runs from 20 - 100 = -80 and the box is 50 by 100. Scaling by 2 and 3
    // after that gives 100 by 300, starting at 20 - 300 = -280.
    const std::string rect = "GRect.create(\"0x5\", 100, 50)\nGObject.setLocation(\"0x5\", 10, 20)\n";
    // Some expected values are worked from geometry. The arc from 45 to 135 degrees on a circle of
    // radius 50 spans x from 50 - 35.355 = 14.645 to 85.355, and y from 0 to 14.645; filled, it
    // reaches down to the centre at y = 50. The compound at (10, 20) holds a child at (5, 5),
    // hence bounds from (15, 25), and the point (20, 30) is (10, 10) in its own frame.
    const std::vector<Case> cases = {
        {"rectangle", rect, "GObject.getBounds(\"0x5\")", "GRectangle(10, 20, 100, 50)"},
        {"rotated 90 degrees counter-clockwise", rect + "GObject.rotate(\"0x5\", 90)\n",
         "GObject.getBounds(\"0x5\")", "GRectangle(10, -80, 50, 100)"},
        {"scaled about its location", rect + "GObject.scale(\"0x5\", 2, 3)\n", "GObject.getBounds(\"0x5\")",
         "GRectangle(10, 20, 200, 150)"},
        {"scaled, then rotated: the rotation acts first", rect + "GObject.scale(\"0x5\", 2, 3)\n"
                                                          "GObject.rotate(\"0x5\", 90)\n",
         "GObject.getBounds(\"0x5\")", "GRectangle(10, -280, 100, 300)"},
        {"near edge of a rectangle is outside", rect, "GObject.contains(\"0x5\", 10, 20)", "false"},
        {"far edge of a rectangle is inside", rect, "GObject.contains(\"0x5\", 110, 70)", "true"},
        {"rotated rectangle holds a point above its location", rect + "GObject.rotate(\"0x5\", 90)\n",
         "GObject.contains(\"0x5\", 30, -50)", "true"},
        {"rotated rectangle lost its old area", rect + "GObject.rotate(\"0x5\", 90)\n",
         "GObject.contains(\"0x5\", 80, 40)", "false"},
        {"arc with parametric angles", "GArc.create(\"0x6\", 100, 100, 45, 90)\n", "GObject.getBounds(\"0x6\")",
         "GRectangle(14.644660941, 0, 70.710678119, 14.644660941)"},
        {"filled arc is a pie wedge", "GArc.create(\"0x6\", 100, 100, 45, 90)\nGObject.setFilled(\"0x6\", true)\n",
         "GObject.getBounds(\"0x6\")", "GRectangle(14.644660941, 0, 70.710678119, 50)"},
        {"unfilled arc does not hold its centre", "GArc.create(\"0x6\", 100, 100, 0, 90)\n",
         "GObject.contains(\"0x6\", 50, 50)", "false"},
        {"filled arc holds its centre", "GArc.create(\"0x6\", 100, 100, 0, 90)\nGObject.setFilled(\"0x6\", true)\n",
         "GObject.contains(\"0x6\", 50, 50)", "true"},
        {"line holds points near it", "GLine.create(\"0x7\", 0, 0, 100, 100)\n", "GObject.contains(\"0x7\", 50, 51)",
         "true"},
        {"line end point moves alone", "GLine.create(\"0x7\", 0, 0, 100, 100)\nGLine.setEndPoint(\"0x7\", 10, 0)\n",
         "GObject.getBounds(\"0x7\")", "GRectangle(0, 0, 10, 0)"},
        {"line start point keeps the end", "GLine.create(\"0x7\", 0, 0, 100, 100)\n"
                                           "GLine.setStartPoint(\"0x7\", 50, 80)\n",
         "GObject.getBounds(\"0x7\")", "GRectangle(50, 80, 50, 20)"},
        {"polygon by even-odd: a doubled square holds nothing",
         "GPolygon.create(\"0x8\")\nGPolygon.addVertex(\"0x8\", 0, 0)\nGPolygon.addVertex(\"0x8\", 10, 0)\n"
         "GPolygon.addVertex(\"0x8\", 10, 10)\nGPolygon.addVertex(\"0x8\", 0, 10)\nGPolygon.addVertex(\"0x8\", 0, 0)\n"
         "GPolygon.addVertex(\"0x8\", 10, 0)\nGPolygon.addVertex(\"0x8\", 10, 10)\nGPolygon.addVertex(\"0x8\", 0, 10)\n",
         "GObject.contains(\"0x8\", 5, 5)", "false"},
        {"compound bounds in window coordinates",
         "GCompound.create(\"0x9\")\nGObject.setLocation(\"0x9\", 10, 20)\nGRect.create(\"0x5\", 30, 40)\n"
         "GObject.setLocation(\"0x5\", 5, 5)\nGCompound.add(\"0x9\", \"0x5\")\n",
         "GObject.getBounds(\"0x9\")", "GRectangle(15, 25, 30, 40)"},
        {"compound asks its children in its own frame",
         "GCompound.create(\"0x9\")\nGObject.setLocation(\"0x9\", 10, 20)\nGRect.create(\"0x5\", 30, 40)\n"
         "GObject.setLocation(\"0x5\", 5, 5)\nGCompound.add(\"0x9\", \"0x5\")\n",
         "GObject.contains(\"0x9\", 20, 30)", "true"},
        {"object removed from its compound",
         "GCompound.create(\"0x9\")\nGRect.create(\"0x5\", 30, 40)\nGCompound.add(\"0x9\", \"0x5\")\n"
         "GObject.remove(\"0x5\")\n",
         "GObject.contains(\"0x9\", 10, 10)", "false"},
    };
    // One back end for all: each case makes its objects afresh, and a create replaces an old id.
    std::string commands;
    for (auto& c : cases) commands += c.commands + c.query + "\n";
    auto replies = splitLines(runCommands(commands).out);
    // The setup commands do not answer, so there is exactly one reply per query and the index of a
    // reply is the index of its case. The loop below may index replies only because of this check.
    ASSERT_EQ(replies.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(replies[i], "result:" + cases[i].expected) << cases[i].name;
    }
}

TEST(BackendObjects, LabelMetricsAreConsistentAndRepeatable) {
    const std::string commands = "GLabel.create(\"0x5\", \"Hello\")\nGLabel.setFont(\"0x5\", \"Dialog-13\")\n"
                                 "GLabel.getGLabelSize(\"0x5\")\nGLabel.getFontAscent(\"0x5\")\n"
                                 "GLabel.getFontDescent(\"0x5\")\nGObject.getBounds(\"0x5\")\n"
                                 "GLabel.setFont(\"0x5\", \"Monospaced-40\")\nGLabel.getGLabelSize(\"0x5\")\n";
    auto first = splitLines(runCommands(commands).out);
    // The replies in order: size, ascent, descent and bounds with the 13-point font, then the size
    // with the 40-point font. Creating the label and setting its font give none.
    ASSERT_EQ(first.size(), 5u);
    // Runs the same commands in a second back end. Programs place text by these numbers, so they
    // have to be the same from run to run.
    EXPECT_EQ(splitLines(runCommands(commands).out), first) << "metrics differ between runs";
    double w, h, bigW, bigH;
    ASSERT_EQ(std::sscanf(first[0].c_str(), "result:GDimension(%lf, %lf)", &w, &h), 2) << first[0];
    ASSERT_EQ(std::sscanf(first[4].c_str(), "result:GDimension(%lf, %lf)", &bigW, &bigH), 2) << first[4];
    // substr(7) drops "result:" and leaves the number.
    double ascent = std::stod(first[1].substr(7)), descent = std::stod(first[2].substr(7));
    EXPECT_GT(w, 0);
    // Not an equality, because a line height may include some leading in addition to ascent and
    // descent.
    EXPECT_GE(h, ascent + descent);
    EXPECT_GT(bigW, 2 * w) << "a 40-point font must be wider than a 13-point one";
    // A label is placed by its baseline: its box starts an ascent above the location.
    std::string size = first[0].substr(first[0].find('(') + 1);   // "w, h)"
    // The expected box is put together from the reply texts themselves, so the numbers must agree
    // to the last printed digit. If the size were (31, 15) and the ascent 12, the bounds would
    // have to read GRectangle(0, -12, 31, 15).
    EXPECT_EQ(first[3], "result:GRectangle(0, -" + first[1].substr(7) + ", " + size);
}

// ---------------------------------------------------------------------------
// Pictures

TEST(BackendPictures, CheckerboardIsExactInEveryPixel) {
    // A console font setting is part of the commands here. It must neither send a reply nor change
    // a pixel of the window.
    std::string commands = "QVRConsole.setFont(\"Monospaced-20\")\n";
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            // The order of drawing matters. A rectangle's outline also covers the column at x + w
            // and the row at y + h, so the first square reaches into column 100 and row 75. The
            // neighbours to the right and below are drawn later and paint over that.
            commands += fillRect(i * 100, j * 75, 100, 75, (i + j) % 2 == 0 ? "red" : "black");
        }
    }
    Picture p = pictureOf(commands, 800, 600);
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // Integer division gives the square's column and row. The pixel (150, 80) is in column
            // 1 and row 1; their sum 2 is even, so it must be red.
            uint32_t expected = ((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK;
            // The counter goes up for each wrong pixel, but only the first five are described, so
            // a wholly wrong picture does not flood the output with 480000 messages.
            if (p.at(x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(p.at(x, y)) << ", not "
                              << hex(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(p.at(0, 0), RED);
}

TEST(BackendPictures, DirectRectanglesMatchJava2D) {
    // A scale by 1 changes no geometry but sends the rectangle through Java2D.
    struct Rect {
        int x, y, w, h;
        const char* colour;
        bool filled;
        const char* fill;
    };
    // The sizes and places are chosen for their edges: one rectangle starts left of and above the
    // window, one reaches past its right and lower sides, one is a single unit wide and high, and
    // one is an outline crossing a filled one.
    const std::vector<Rect> rects = {{0, 0, 50, 30, "blue", true, ""},     {40, 20, 60, 40, "red", false, ""},
                                     {-10, -5, 30, 20, "green", true, "#FF00FF"}, {180, 80, 40, 40, "black", true, ""},
                                     {70, 10, 1, 1, "#123456", true, ""}};
    std::string direct, throughJava2D;
    for (auto& r : rects) {
        // Both texts are built by the same lines and differ only in the scale command, so a
        // difference between the two pictures can come only from the way the rectangle was drawn.
        for (bool scaled : {false, true}) {
            std::ostringstream s;
            s << "GRect.create(\"0x5\", " << r.w << ", " << r.h << ")\nGObject.setLocation(\"0x5\", " << r.x << ", "
              << r.y << ")\nGObject.setColor(\"0x5\", \"" << r.colour << "\")\nGObject.setFilled(\"0x5\", "
              << (r.filled ? "true" : "false") << ")\n";
            if (*r.fill) s << "GObject.setFillColor(\"0x5\", \"" << r.fill << "\")\n";
            if (scaled) s << "GObject.scale(\"0x5\", 1, 1)\n";
            s << "GWindow.draw(\"0x1\", \"0x5\")\n";
            (scaled ? throughJava2D : direct) += s.str();
        }
    }
    auto both = picturesOf({direct, throughJava2D});
    const Picture &a = both[0], &b = both[1];
    // Checks both pictures before they are indexed: the first against the window size, and the
    // next line the second against the first.
    ASSERT_EQ(a.pixels.size(), 200u * 100u);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int differ = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (a.at(x, y) != b.at(x, y) && differ++ < 5) {
                ADD_FAILURE() << "(" << x << ", " << y << "): direct " << hex(a.at(x, y)) << ", Java2D "
                              << hex(b.at(x, y));
            }
        }
    }
    // Agreement alone would also hold if both ways drew the same wrong thing, so the checks that
    // follow pin a few pixels to known colours.
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(a.at(25, 15), BLUE);           // filled in its colour
    EXPECT_EQ(a.at(5, 5), 0xFF00FFu);        // fill colour inside, green outline ...
    EXPECT_EQ(a.at(20, 5), GREEN);           // ... on its right edge, x = -10 + 30
    EXPECT_EQ(a.at(70, 30), WHITE);          // inside the unfilled red outline
    EXPECT_EQ(a.at(100, 30), RED);           // its right edge
}

TEST(BackendPictures, ShapesColoursAndStackingLookRight) {
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    struct Case {
        const char* name;
        std::string commands;
        std::vector<Probe> probes;
    };
    // The red square covers 0 to 60 and the blue one 30 to 90 in both directions. The point (45,
    // 45) lies in both and shows which is on top, (10, 10) is in red only, and (80, 80) in blue
    // only.
    const std::string twoSquares =
        "GRect.create(\"0x5\", 60, 60)\nGObject.setColor(\"0x5\", \"red\")\nGObject.setFilled(\"0x5\", true)\n"
        "GRect.create(\"0x6\", 60, 60)\nGObject.setLocation(\"0x6\", 30, 30)\nGObject.setColor(\"0x6\", \"blue\")\n"
        "GObject.setFilled(\"0x6\", true)\nGCompound.add(\"0x2\", \"0x5\")\nGCompound.add(\"0x2\", \"0x6\")\n";
    // The half-transparent case can be worked out: alpha 0x80 is 128 of 255, so over white the
    // green and blue parts become 255 - 128 = 127, which is 0x7F, while red stays 0xFF. The label
    // case has to remain the last entry, because the glyph count after the loop takes the last
    // picture.
    const std::vector<Case> cases = {
        {"filled oval: fill colour inside, outline colour on the edge, corners untouched",
         "GOval.create(\"0x5\", 100, 60)\nGObject.setColor(\"0x5\", \"blue\")\nGObject.setFilled(\"0x5\", true)\n"
         "GObject.setFillColor(\"0x5\", \"yellow\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 30, 0xFFFF00}, {0, 30, BLUE}, {2, 2, WHITE}}},
        {"rounded rectangle: the corner is the diameter of the rounding",
         "GRoundRect.create(\"0x5\", 100, 60, 40)\nGObject.setColor(\"0x5\", \"red\")\n"
         "GObject.setFilled(\"0x5\", true)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{3, 3, WHITE}, {50, 0, RED}, {0, 30, RED}, {50, 30, RED}, {97, 57, WHITE}}},
        {"raised rectangle: light top edge, dark bottom edge",
         "G3DRect.create(\"0x5\", 100, 60, true)\nGObject.setColor(\"0x5\", \"gray\")\n"
         "GObject.setFilled(\"0x5\", true)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 0, 0xDADADA}, {50, 60, 0x6B6B6B}, {50, 30, 0x999999}}},
        {"lowered rectangle: dark top edge, light bottom edge",
         "G3DRect.create(\"0x5\", 100, 60, true)\nG3DRect.setRaised(\"0x5\", false)\n"
         "GObject.setColor(\"0x5\", \"gray\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 0, 0x6B6B6B}, {50, 60, 0xDADADA}, {50, 30, WHITE}}},
        {"filled arc from 0 to 90 degrees covers the upper right quarter only",
         "GArc.create(\"0x5\", 100, 100, 0, 90)\nGObject.setFilled(\"0x5\", true)\n"
         "GObject.setColor(\"0x5\", \"green\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{70, 30, GREEN}, {30, 30, WHITE}, {70, 70, WHITE}}},
        {"half-transparent red over white",
         "GRect.create(\"0x5\", 50, 50)\nGObject.setColor(\"0x5\", \"#80FF0000\")\nGObject.setFilled(\"0x5\", true)\n"
         "GWindow.draw(\"0x1\", \"0x5\")\n",
         {{25, 25, 0xFF7F7F}}},
        {"fully transparent colour paints nothing",
         "GRect.create(\"0x5\", 50, 50)\nGObject.setColor(\"0x5\", \"#00000000\")\nGObject.setFilled(\"0x5\", true)\n"
         "GWindow.draw(\"0x1\", \"0x5\")\n",
         {{25, 25, WHITE}, {0, 0, WHITE}}},
        {"pentagram filled by the even-odd rule leaves its centre empty",
         "GPolygon.create(\"0x5\")\nGPolygon.addVertex(\"0x5\", 50, 0)\nGPolygon.addVertex(\"0x5\", 79, 90)\n"
         "GPolygon.addVertex(\"0x5\", 2, 35)\nGPolygon.addVertex(\"0x5\", 98, 35)\nGPolygon.addVertex(\"0x5\", 21, 90)\n"
         "GObject.setFilled(\"0x5\", true)\nGObject.setColor(\"0x5\", \"black\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{50, 50, WHITE}, {50, 15, BLACK}}},
        {"line in its colour", "GLine.create(\"0x5\", 10, 50, 190, 50)\nGObject.setColor(\"0x5\", \"red\")\n"
                               "GWindow.draw(\"0x1\", \"0x5\")\n",
         {{100, 50, RED}, {100, 52, WHITE}}},
        {"a wider line", "GLine.create(\"0x5\", 10, 50, 190, 50)\nGObject.setColor(\"0x5\", \"red\")\n"
                         "GObject.setLineWidth(\"0x5\", 5)\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{100, 52, RED}, {100, 48, RED}, {100, 55, WHITE}}},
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
        {"label text is drawn in its colour above its baseline",
         "GLabel.create(\"0x5\", \"MMMM\")\nGLabel.setFont(\"0x5\", \"Dialog-bold-40\")\n"
         "GObject.setLocation(\"0x5\", 10, 60)\nGObject.setColor(\"0x5\", \"red\")\nGWindow.draw(\"0x1\", \"0x5\")\n",
         {{10, 90, WHITE}}},
    };
    std::vector<std::string> commandSets;
    for (auto& c : cases) commandSets.push_back(c.commands);
    auto pictures = picturesOf(commandSets);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Picture& p = pictures[i];
        // A failed assertion leaves the test here, before at() could read outside an empty or
        // smaller picture.
        ASSERT_EQ(p.pixels.size(), 200u * 100u) << cases[i].name;
        for (auto& probe : cases[i].probes) {
            // Compares the colours as text, so a failure shows #FF0000 and not a decimal number.
            EXPECT_EQ(hex(p.at(probe.x, probe.y)), hex(probe.rgb))
                << cases[i].name << ": pixel (" << probe.x << ", " << probe.y << ")";
        }
    }
    // The label case above only shows where no text is; count its red pixels too.
    const Picture& label = pictures.back();
    int red = 0;
    for (int y = 0; y < 100; ++y) {
        // Adds 1 for each pixel that is pure red and not below the baseline at y = 60. Pixels
        // blended at the edges of glyphs are not counted.
        for (int x = 0; x < 200; ++x) red += label.at(x, y) == RED && y <= 60;
    }
    EXPECT_GT(red, 200) << "the label's glyphs are missing";
}

TEST(BackendPictures, LabelGlyphsLieInsideTheBoundsAnswered) {
    TempFolder dir;
    auto r = runCommands(openWindow(300, 100) +
                             "GLabel.create(\"0x5\", \"Quaking jiffy\")\nGLabel.setFont(\"0x5\", \"Serif-italic-30\")\n"
                             "GObject.setLocation(\"0x5\", 20, 60)\nGObject.setColor(\"0x5\", \"blue\")\n"
                             "GWindow.draw(\"0x1\", \"0x5\")\nGObject.getBounds(\"0x5\")\n",
                         {"TVK_PICTURE_DIR=" + dir.path});
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 2u) << r.out;
    double x, y, w, h;
    ASSERT_EQ(std::sscanf(replies[1].c_str(), "result:GRectangle(%lf, %lf, %lf, %lf)", &x, &y, &w, &h), 4) << replies[1];
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.pixels.size(), 300u * 100u);
    int inside = 0, outside = 0;
    for (int py = 0; py < 100; ++py) {
        for (int px = 0; px < 300; ++px) {
            // Only pure blue pixels are examined. Softened edge pixels have other values and are
            // left out of both counts.
            if (p.at(px, py) != BLUE) continue;
            // One pixel of slack on each side allows for the bounds being fractions while pixels
            // are whole.
            bool in = px >= x - 1 && px <= x + w + 1 && py >= y - 1 && py <= y + h + 1;
            (in ? inside : outside)++;
            // outside has already been increased for this pixel, so the first three strays are
            // described and the others only counted.
            if (!in && outside <= 3) ADD_FAILURE() << "glyph pixel (" << px << ", " << py << ") outside " << replies[1];
        }
    }
    // Without a minimum the test would pass on a picture with no text in it, since nothing would
    // lie outside the bounds.
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST(BackendPictures, WrittenWhenAWindowClosesAndWhenTheBackEndEnds) {
    struct Case {
        const char* name;
        std::string ending;
    };
    // Both endings leave the second window open, so its picture depends on the back end writing it
    // at its own end. In the exit case a query follows GWindow.exitGraphics, and its answer must
    // not appear.
    const std::vector<Case> cases = {{"end of input", ""},
                                     {"exit command", "GWindow.exitGraphics()\nGWindow.getScreenWidth()\n"}};
    for (auto& c : cases) {
        TempFolder dir;
        std::string commands =
            openWindow(30, 20) + fillRect(0, 0, 30, 20, "red", "0x5") + "GWindow.close(\"0x1\")\nGWindow.delete(\"0x1\")\n" +
            "GCompound.create(\"0x12\")\nGWindow.create(\"0x11\", 40, 10, \"0x12\")\n" + c.ending;
        auto r = runCommands(commands, {"TVK_PICTURE_DIR=" + dir.path});
        EXPECT_EQ(r.status, 0) << c.name;
        // Two lines, one per window creation. In the exit case this also shows that the commands
        // after the exit were not carried out.
        EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", "result:ok"})) << c.name;
        auto pictures = readPictures({dir.file("backendtest-1.png"), dir.file("backendtest-2.png")});
        const Picture &first = pictures[0], &second = pictures[1];
        EXPECT_EQ(first.width, 30) << c.name;
        ASSERT_EQ(first.pixels.size(), 600u) << c.name;
        // The last pixel of the 30 by 20 picture, which shows that the fill reached the far
        // corner.
        EXPECT_EQ(first.at(29, 19), RED) << c.name;
        EXPECT_EQ(second.width, 40) << c.name;
        EXPECT_EQ(second.height, 10) << c.name;
        // Only the two pictures: the temporary files were renamed into place.
        EXPECT_EQ(std::system(("test $(ls -A '" + dir.path + "' | wc -l) -eq 2").c_str()), 0) << c.name;
    }
}

TEST(BackendPictures, TerminationSignalWritesPicturesAndEnds) {
    TempFolder dir;
    Launch launch;
    launch.env = {"TVK_PICTURE_DIR=" + dir.path};
    BackendProcess backend(launch);
    backend.send(openWindow(20, 20) + fillRect(0, 0, 20, 20, "blue", "0x5") + "GWindow.getScreenHeight()\n");
    ASSERT_EQ(backend.readLine(), "result:ok");
    // Waiting for this answer ensures that the window and its blue rectangle have been dealt with
    // before the signal is sent. Without it the signal could arrive while the commands were still
    // queued or unread.
    ASSERT_EQ(backend.readLine(), "result:1080");
    backend.signal(SIGTERM);
    // A shorter limit than usual, so that a back end that does not end is reported after 20
    // seconds.
    auto r = backend.finish(20);
    EXPECT_FALSE(r.timedOut);
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.pixels.size(), 400u);
    EXPECT_EQ(p.at(10, 10), BLUE);
}

// ---------------------------------------------------------------------------
// Interactors, text areas and buffered images

TEST(BackendInteractors, KeepTheirStateAndAnswerQueries) {
    struct Case {
        const char* name;
        std::string commands;
        std::string query;
        std::string expected;   // the whole reply line
    };
    // Values outside a slider's range are expected to move to the nearer bound: 150 in 0 to 100
    // gives 100, -50 in -10 to 10 gives -10, and a start value of 99 in 0 to 10 gives 10.
    // Selecting an item that a chooser lacks leaves its selection unchanged.
    const std::vector<Case> cases = {
        {"slider starts at its value", "GSlider.create(\"0x5\", 0, 100, 50)\n", "GSlider.getValue(\"0x5\")", "result:50"},
        {"slider value clamped to the top", "GSlider.create(\"0x5\", 0, 100, 50)\nGSlider.setValue(\"0x5\", 150)\n",
         "GSlider.getValue(\"0x5\")", "result:100"},
        {"slider value clamped to the bottom", "GSlider.create(\"0x5\", -10, 10, 0)\nGSlider.setValue(\"0x5\", -50)\n",
         "GSlider.getValue(\"0x5\")", "result:-10"},
        {"slider created outside its bounds", "GSlider.create(\"0x5\", 0, 10, 99)\n", "GSlider.getValue(\"0x5\")",
         "result:10"},
        {"check box starts cleared", "GCheckBox.create(\"0x5\", \"Go\")\n", "GCheckBox.isSelected(\"0x5\")", "result:false"},
        {"check box selected", "GCheckBox.create(\"0x5\", \"Go\")\nGCheckBox.setSelected(\"0x5\", true)\n",
         "GCheckBox.isSelected(\"0x5\")", "result:true"},
        {"text field text, escapes decoded",
         "GTextField.create(\"0x5\", 10)\nGTextField.setText(\"0x5\", \" a \\042b\\042 \")\n",
         "GTextField.getText(\"0x5\")", "result: a \"b\" "},
        {"new text field is empty", "GTextField.create(\"0x5\", 10)\n", "GTextField.getText(\"0x5\")", "result:"},
        {"chooser selects its first item",
         "GChooser.create(\"0x5\")\nGChooser.addItem(\"0x5\", \"one\")\nGChooser.addItem(\"0x5\", \"two\")\n",
         "GChooser.getSelectedItem(\"0x5\")", "result:one"},
        {"chooser selection", "GChooser.create(\"0x5\")\nGChooser.addItem(\"0x5\", \"one\")\n"
                              "GChooser.addItem(\"0x5\", \"two\")\nGChooser.setSelectedItem(\"0x5\", \"two\")\n",
         "GChooser.getSelectedItem(\"0x5\")", "result:two"},
        {"chooser ignores an item it lacks", "GChooser.create(\"0x5\")\nGChooser.addItem(\"0x5\", \"one\")\n"
                                             "GChooser.setSelectedItem(\"0x5\", \"three\")\n",
         "GChooser.getSelectedItem(\"0x5\")", "result:one"},
        {"empty chooser", "GChooser.create(\"0x5\")\n", "GChooser.getSelectedItem(\"0x5\")", "result:"},
        {"size set by the program", "GButton.create(\"0x5\", \"OK\")\nGObject.setSize(\"0x5\", 120, 30)\n",
         "GInteractor.getSize(\"0x5\")", "result:GDimension(120, 30)"},
        {"query of the wrong kind", "GButton.create(\"0x5\", \"OK\")\n", "GSlider.getValue(\"0x5\")", "error:No such object: 0x5"},
    };
    std::string commands;
    // The cases run in one back end and reuse "0x5" for different kinds of object; each create
    // replaces what the case before it left.
    for (auto& c : cases) commands += c.commands + c.query + "\n";
    auto replies = splitLines(runCommands(commands).out);
    ASSERT_EQ(replies.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // The whole line is compared, prefix included, because the last case expects an "error:"
        // reply.
        EXPECT_EQ(replies[i], cases[i].expected) << cases[i].name;
    }
    // A button's own size grows with its label.
    auto sizes = splitLines(runCommands("GButton.create(\"0x5\", \"OK\")\nGInteractor.getSize(\"0x5\")\n"
                                   "GButton.create(\"0x6\", \"A much longer label\")\nGInteractor.getSize(\"0x6\")\n")
                           .out);
    ASSERT_EQ(sizes.size(), 2u);
    double w1, h1, w2, h2;
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "result:GDimension(%lf, %lf)", &w1, &h1), 2) << sizes[0];
    ASSERT_EQ(std::sscanf(sizes[1].c_str(), "result:GDimension(%lf, %lf)", &w2, &h2), 2) << sizes[1];
    // Sizes depend on the fonts of the machine, so only their relation is checked: the longer
    // label makes the button wider but not higher.
    EXPECT_GT(w2, w1);
    EXPECT_EQ(h1, h2);
}

TEST(BackendImages, TextAreaTextComesBackAsOneLineOfBase64) {
    // A reply is a single line, while this text has line breaks, quotes and bytes above 127.
    // Encoding it keeps the reply on one line, and the text must come back byte for byte, each
    // \351 as the single byte 0xE9.
    const std::string text = "first line\nsecond \"quoted\" line\n\xE9t\xE9";
    auto r = runCommands("GTextArea.create(\"0x5\", 300, 200)\n"
                         "GTextArea.getText(\"0x5\")\n"
                         "GTextArea.setText(\"0x5\", \"first line\\nsecond \\042quoted\\042 line\\n\\351t\\351\")\n"
                         "GTextArea.getText(\"0x5\")\n");
    // The first reply belongs to the still empty area and has nothing after the prefix. Creating
    // the area and setting its text add no lines.
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:", "result:" + Base64::encode(text)}));
}

TEST(BackendImages, PixelPayloadIsWidthHeightAndOneColourPerPixel) {
    // A 3 by 2 image: background blue, one red pixel, a green region clipped at the edge.
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 3, 2, 255)\n"
                         "GBufferedImage.setRGB(\"0x5\", 1, 0, 16711680)\n"
                         "GBufferedImage.fillRegion(\"0x5\", 2, 1, 5, 5, 65280)\n"
                         "GBufferedImage.setRGB(\"0x5\", 7, 7, 0)\n"
                         "GBufferedImage.scale(\"0x5\", \"0x5\", 3, 2)\n");
    auto replies = splitLines(r.out);
    // Only the scale command answers. Scaling the image onto itself at its present size is used
    // here to obtain its pixels without altering them.
    ASSERT_EQ(replies.size(), 1u) << r.out << r.err;
    ASSERT_EQ(replies[0].rfind("result:", 0), 0u);
    // The colours are sent as plain numbers: 255 is blue, 16711680 is 0xFF0000 and 65280 is
    // 0x00FF00. The 5 by 5 region starting at (2, 1) overlaps the 3 by 2 image in one pixel, the
    // last one listed, and the write to (7, 7) lies outside and changes nothing.
    EXPECT_EQ(Base64::decode(replies[0].substr(7)),
              "3\n2\n#0000FF\n#FF0000\n#0000FF\n#0000FF\n#0000FF\n#00FF00\n");
    EXPECT_EQ(replies[0].find('\n'), std::string::npos);
}

TEST(BackendImages, SavedPicturesLoadBackAndScale) {
    TempFolder dir;
    std::string saved = dir.file("saved.png");
    auto r = runCommands("GBufferedImage.create(\"0x5\", 0, 0, 4, 2, 16777215)\n"
                         "GBufferedImage.fillRegion(\"0x5\", 0, 0, 2, 2, 16711680)\n"
                         "GBufferedImage.save(\"0x5\", \"" + saved + "\")\n"
                         "GBufferedImage.save(\"0x5\", \"" + dir.file("no/such/folder/x.png") + "\")\n"
                         "GImage.create(\"0x6\", \"" + saved + "\")\n"
                         "GImage.create(\"0x7\", \"" + dir.file("missing.png") + "\")\n"
                         "GBufferedImage.create(\"0x8\", 0, 0, 1, 1, 0)\n"
                         "GBufferedImage.scale(\"0x5\", \"0x8\", 2, 1)\n");
    auto replies = splitLines(r.out);
    // The replies come from the two saves, the two image creations and the scale, in that order;
    // creating a buffered image and filling a region send none.
    ASSERT_EQ(replies.size(), 5u) << r.out;
    EXPECT_EQ(replies[0], "result:ok");
    EXPECT_EQ(replies[1].rfind("result:", 0), 0u);
    // The wording of the failure is left open; it must merely keep the "result:" prefix and differ
    // from ok.
    EXPECT_NE(replies[1], "result:ok") << "saving into a missing folder must fail";
    EXPECT_EQ(replies[2], "result:GDimension(4, 2)");
    EXPECT_EQ(replies[3].rfind("error:", 0), 0u) << replies[3];
    // The left half of the 4 by 2 image is red and the right half white, so halving both sides
    // leaves one red and one white pixel.
    EXPECT_EQ(Base64::decode(replies[4].substr(7)), "2\n1\n#FF0000\n#FFFFFF\n");
    Picture p = readPicture(saved);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{RED, RED, WHITE, WHITE, RED, RED, WHITE, WHITE}));

    // The saved file drawn as an image, its top-left corner at (10, 20), twice its size.
    Picture drawn = pictureOf("GImage.create(\"0x6\", \"" + saved + "\")\nGObject.setLocation(\"0x6\", 10, 20)\n"
                              "GObject.setSize(\"0x6\", 8, 4)\nGObject.setColor(\"0x6\", \"blue\")\n"
                              "GRect.create(\"0x7\", 200, 100)\nGObject.setFilled(\"0x7\", true)\n"
                              "GObject.setColor(\"0x7\", \"blue\")\nGWindow.draw(\"0x1\", \"0x7\")\n"
                              "GWindow.draw(\"0x1\", \"0x6\")\n");
    ASSERT_EQ(drawn.pixels.size(), 200u * 100u);
    // The 4 by 2 image drawn at 8 by 4 turns each of its pixels into a 2 by 2 block: red in
    // columns 10 to 13, white in 14 to 17, both in rows 20 to 23. The blue rectangle drawn beneath
    // tells the image's white from the window's own white background, and shows at (18, 20) and
    // (10, 24) that the image ends where it should.
    EXPECT_EQ(hex(drawn.at(10, 20)), hex(RED));
    EXPECT_EQ(hex(drawn.at(13, 23)), hex(RED));
    EXPECT_EQ(hex(drawn.at(14, 20)), hex(WHITE));
    EXPECT_EQ(hex(drawn.at(17, 23)), hex(WHITE));
    EXPECT_EQ(hex(drawn.at(18, 20)), hex(BLUE));
    EXPECT_EQ(hex(drawn.at(10, 24)), hex(BLUE));
}

// ---------------------------------------------------------------------------
// Timers, sounds, dialogs, scripted input

TEST(BackendTimers, TickEveryDelayWithAtMostOneTickPending) {
    // Like a program: each command's answer is awaited before the next is sent.
    BackendProcess backend{Launch{}};
    // Sends one command and gathers the lines up to its final "result:" line, so event lines sent
    // ahead of it are returned too. A timeout also ends the loop and is kept as the last entry,
    // which makes the comparisons below fail instead of hanging.
    auto ask = [&](const std::string& command) {
        backend.send(command + "\n");
        std::vector<std::string> replies;
        do {
            replies.push_back(backend.readLine());
        } while (replies.back().rfind("result:", 0) != 0 && replies.back() != "<timeout>");
        return replies;
    };
    const std::string ack = "result:___qvr___ack___", tick = "event:timerTicked(\"0x5\", ";
    // Counts tick events by the start of the line, because the time that follows the id changes
    // from run to run.
    auto ticks = [&](const std::vector<std::string>& replies) {
        size_t n = 0;
        for (auto& line : replies) n += line.rfind(tick, 0) == 0;
        return n;
    };
    backend.send("GTimer.create(\"0x5\", 10)\n");
    // The timer exists but has not been started, so the request must return its acknowledgement
    // alone.
    EXPECT_EQ(ask("GEvent.getNextEvent(64)"), std::vector<std::string>{ack}) << "not started yet";
    backend.send("GTimer.startTimer(\"0x5\")\n");
    auto first = ask("GEvent.waitForEvent(64)");
    // A waiting request returns the event it waited for and then the acknowledgement, so two lines
    // are expected.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].rfind(tick, 0), 0u) << first[0];
    // At 10 ms per tick this pause covers about ten delays, during which no request takes an
    // event. Ticks that piled up would all show in the next answer.
    EXPECT_EQ(ask("GTimer.pause(100)"), std::vector<std::string>{"result:ok"});
    auto pending = ask("GEvent.getNextEvent(64)");
    EXPECT_EQ(ticks(pending), 1u) << "ten delays passed, but one tick waits";
    EXPECT_EQ(pending.back(), ack);
    backend.send("GTimer.stopTimer(\"0x5\")\n");
    EXPECT_LE(ticks(ask("GEvent.getNextEvent(64)")), 1u);   // perhaps one from just before the stop
    // The request before this took whatever tick was left from before the stop. Five more delays
    // now pass, so a timer that was still running would show up in the next request.
    ask("GTimer.pause(50)");
    EXPECT_EQ(ask("GEvent.getNextEvent(64)"), std::vector<std::string>{ack}) << "ticked after its stop";
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0);
}

TEST(BackendSounds, ReadableAudioFilesAreAccepted) {
    TempFolder dir;
    // A WAV file of 8 silent 8-bit mono samples at 8000 Hz.
    std::string wav = std::string("RIFF") + std::string("\x2c\0\0\0", 4) + "WAVEfmt " + std::string("\x10\0\0\0", 4) +
                      std::string("\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 16) + "data" +
                      std::string("\x08\0\0\0", 4) + std::string(8, '\x80');
    writeFile(dir.file("beep.wav"), wav);
    // The name ends in .wav but the content is no sound, so accepting it would mean that only the
    // name had been looked at.
    writeFile(dir.file("text.wav"), "not a sound");
    auto r = runCommands("Sound.create(\"0x5\", \"" + dir.file("beep.wav") + "\")\nSound.play(\"0x5\")\n"
                         "Sound.create(\"0x6\", \"" + dir.file("text.wav") + "\")\n"
                         "Sound.create(\"0x7\", \"" + dir.file("none.wav") + "\")\nSound.delete(\"0x5\")\n");
    auto replies = splitLines(r.out);
    // Three creations give three replies; playing and deleting a sound add none.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], "result:ok");
    EXPECT_EQ(replies[1], "result:Cannot read the sound file " + dir.file("text.wav"));
    EXPECT_EQ(replies[2], "result:Cannot read the sound file " + dir.file("none.wav"));
}

TEST(BackendDialogs, CancelledWithoutAScriptAndAnsweredInOrderWithOne) {
    // One dialog of each kind. Without a script they are answered as if cancelled: -1 for the
    // confirm and option dialogs, an empty text for the input and file dialogs, and ok for the
    // message.
    const std::string dialogs = "GOptionPane.showConfirmDialog(\"Sure?\",\"Select an option\",0,\"\")\n"
                                "GOptionPane.showInputDialog(\"Name?\",\"\",\"0x1\")\n"
                                "GOptionPane.showMessageDialog(\"Hi\\n\",\"Message\",1,\"\")\n"
                                "GOptionPane.showOptionDialog(\"Pick\",\"T\",{\"a\", \"b\"},\"a\",\"\")\n"
                                "File.openFileDialog(\"Open File\", \"load\", \"/tmp/ \", \"*.txt\")\n";
    auto cancelled = runCommands(dialogs);
    EXPECT_EQ(splitLines(cancelled.out),
              (std::vector<std::string>{"result:-1", "result:", "result:ok", "result:-1", "result:"}));

    TempFolder dir;
    // The line beginning with # is skipped, and each dialog then takes the next answer. Everything
    // after the word "answer" belongs to the reply, so the space in "Ada Lovelace" is kept.
    writeFile(dir.file("script"), "# answers for the dialogs, in order\nanswer 0\nanswer Ada Lovelace\n"
                                  "answer ok\nanswer 1\nanswer /tmp/in.txt\n");
    auto answered = runCommands(dialogs, {"TVK_SCRIPT=" + dir.file("script")});
    EXPECT_EQ(splitLines(answered.out), (std::vector<std::string>{"result:0", "result:Ada Lovelace", "result:ok",
                                                             "result:1", "result:/tmp/in.txt"}));
}

TEST(BackendEvents, ScriptedUserInputArrivesByMaskInOrder) {
    TempFolder dir;
    // One click step yields a press, a release and a click. The action step names the button by
    // its label, quotes included, while the event carries the action command that the program set.
    writeFile(dir.file("script"), "click 10 20\nkey 65\naction Press \"me\"\nmouse moved 5 6\ncloseconsole\n");
    std::string commands = openWindow(100, 100) +
                           "GButton.create(\"0x5\", \"Press \\042me\\042\")\n"
                           "GInteractor.setActionCommand(\"0x5\", \"go\\\\now\")\n"
                           "GEvent.getNextEvent(512)\n"     // the click step: only mouseClicked is taken
                           "GEvent.getNextEvent(256)\n"     // pressed and released were kept
                           "GEvent.waitForEvent(16)\n"      // skips past the key step to the action
                           "GEvent.getNextEvent(32)\n"      // the key events waited
                           "GEvent.getNextEvent(64)\n";     // the next step (a move) is not a timer event
    auto r = runCommands(commands, {"TVK_SCRIPT=" + dir.file("script")});
    auto replies = splitLines(r.out);
    std::vector<std::string> shapes;
    // The times differ from run to run and are removed, so that the rest can be compared line by
    // line.
    for (auto& line : replies) shapes.push_back(withoutTime(line));
    const std::string ack = "result:___qvr___ack___";
    EXPECT_EQ(shapes, (std::vector<std::string>{
                          "result:ok",
                          "event:mouseClicked(\"0x1\", 0, 10, 20)", ack,
                          "event:mousePressed(\"0x1\", 0, 10, 20)", "event:mouseReleased(\"0x1\", 0, 10, 20)", ack,
                          "event:actionPerformed(\"0x5\", \"go\\\\now\")", ack,
                          "event:keyPressed(\"0x1\", 0, 65, 65)", "event:keyTyped(\"0x1\", 0, 65, 65)",
                          "event:keyReleased(\"0x1\", 0, 65, 65)", ack,
                          ack}))
        << r.out;
    // The remaining steps: the move, then the console closed, which every mask takes.
    auto rest = runCommands(commands + "GEvent.getNextEvent(256)\nGEvent.getNextEvent(0)\n",
                            {"TVK_SCRIPT=" + dir.file("script")});
    auto tail = splitLines(rest.out);
    // Guards the indexing from the end. The last four lines are the move, its acknowledgement, the
    // closed console and its acknowledgement.
    ASSERT_GE(tail.size(), 4u);
    EXPECT_EQ(tail[tail.size() - 4].rfind("event:mouseMoved(\"0x1\", ", 0), 0u) << rest.out;
    // The final request has mask 0, which selects no kind of event, and it still receives this
    // one.
    EXPECT_EQ(tail[tail.size() - 2], "event:consoleWindowClosed");
}

TEST(BackendEvents, UserClosingTheLastWindowWritesItAndSaysSo) {
    TempFolder dir;
    // The step in capitals is not recognised and must be passed over without using up a request or
    // stopping the script; the correctly written one after it closes the window.
    writeFile(dir.file("script"), "window 1\ncloseWindow\nclosewindow\n");
    auto r = runCommands(openWindow(10, 10) + fillRect(0, 0, 10, 10, "green", "0x5") +
                             "GEvent.waitForEvent(128)\nGEvent.getNextEvent(1023)\n",
                         {"TVK_SCRIPT=" + dir.file("script"), "TVK_PICTURE_DIR=" + dir.path});
    auto replies = splitLines(r.out);
    // The window creation, the closed window, the notice that it was the last, and one
    // acknowledgement for each of the two requests.
    ASSERT_EQ(replies.size(), 5u) << r.out;
    EXPECT_EQ(replies[1].rfind("event:windowClosed(\"0x1\", ", 0), 0u) << replies[1];
    EXPECT_EQ(replies[2], "event:lastWindowClosed");
    EXPECT_EQ(replies[3], "result:___qvr___ack___");
    EXPECT_EQ(replies[4], "result:___qvr___ack___");   // nothing left: the misspelt step was skipped
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.pixels.size(), 100u);
    EXPECT_EQ(p.at(5, 5), GREEN);
}

// ---------------------------------------------------------------------------
// The console and the end

TEST(BackendConsole, UsesTheProgramsOwnStreams) {
    Launch launch;
    launch.consoleFds = true;
    // Holds three lines: a text, an empty one, and one that ends with the input and not with a
    // line break. The fourth getLine then finds nothing left, which gives the closing event and an
    // error in place of a result.
    launch.consoleInput = "first answer\n\nlast without newline";
    launch.commands = "QVRConsole.print(\"Name? \",false)\nQVRConsole.getLine()\n"
                      "QVRConsole.print(\"oops\",true)\nQVRConsole.print(\"\",true)\nQVRConsole.println()\n"
                      "QVRConsole.print(\"out again\",false)\nQVRConsole.println()\n"
                      "QVRConsole.getLine()\nQVRConsole.getLine()\nQVRConsole.getLine()\n"
                      "QVRConsole.print(\"bye\",false)\n";
    auto r = runBackend(launch);
    // A println goes to the stream of the text printed before it: after "oops" the line end
    // appears on standard error, after "out again" on standard output. The empty print to standard
    // error leaves no trace, and the input lines are not echoed.
    EXPECT_EQ(r.console, "Name? out again\nbye");
    EXPECT_EQ(r.err, "oops\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:first answer", "result:", "result:last without newline",
                                                      "event:consoleWindowClosed", "error:Console input ended"}));
    EXPECT_EQ(r.status, 0);
}

TEST(BackendConsole, WithoutDescriptorsTextGoesToStandardErrorAndInputIsAtItsEnd) {
    auto r = runCommands("QVRConsole.print(\"shown\",false)\nQVRConsole.println()\nQVRConsole.getLine()\n");
    EXPECT_EQ(r.err, "shown\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"event:consoleWindowClosed", "error:Console input ended"}));
}

TEST(BackendConsole, OutputToARedirectedFileKeepsWhatIsThere) {
    // The program's standard output is a file it has already written to: the back
    // end must go on at the shared position, not truncate or rewind the file.
    TempFolder dir;
    std::string file = dir.file("out.txt");
    // The group in braces has the file as its standard output, and both printf and the back end
    // write through that one open file, so they share its position. The order of redirections
    // counts: 4>&1 first hands the file to descriptor 4, and only then does >/dev/null send the
    // replies away, which keeps them out of the file.
    std::string command = "cd '" + dir.path + "' && { printf 'before\\n'; printf '%s\\n' "
                          "'QVRConsole.print(\"after\",false)' 'QVRConsole.println()' | TVK_CONSOLE_FDS=3,4 '" +
                          TVK_JAVA + "' -jar '" + TVK_JAR + "' prog 3</dev/null 4>&1 >/dev/null; } >'" + file + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "before" would be missing if the file had been truncated, and overwritten if the back end
    // had started again at position 0.
    EXPECT_EQ(text, "before\nafter\n");
}

TEST(BackendEnding, EndOfInputEndsEvenAWaitingCommand) {
    // Nothing can ever answer this wait; closing the command pipe must still end
    // the back end (the harness kills it, and says so, if it hangs instead).
    auto r = runCommands(openWindow(10, 10) + "GEvent.waitForEvent(1023)\n");
    // Checked besides the status because it tells a hang that the harness ended from a back end
    // that failed by itself.
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(splitLines(r.out), std::vector<std::string>{"result:ok"});
}

#ifdef TVK_CONSOLE_PROGRAM
// ---------------------------------------------------------------------------
// A program built with the library, end to end: the real launch and link

TEST(BackendEndToEnd, ConsoleAndTimerProgramRunsAndEndsWhenInputEnds) {
    TempFolder dir;
    std::string program = TVK_CONSOLE_PROGRAM;
    // The program is started from its own folder as ./name, so the path is split at its last
    // slash.
    std::string folder = program.substr(0, program.rfind('/'));
    std::string name = program.substr(program.rfind('/') + 1);
    // The back end holds the program's output open: "cat" ends only when both have ended.
    std::string command = "cd '" + folder + "' && printf 'Ada\\n' | ./" + name + " 2>'" + dir.file("err.txt") +
                          "' | cat > '" + dir.file("out.txt") + "'; exit \\${PIPESTATUS[1]}";
    // PIPESTATUS exists in bash, not in every sh, hence the explicit bash. The outer sh that
    // std::system starts would expand it inside the double quotes, so the command carries a
    // backslash before the dollar sign. Index 1 is the program, between printf at 0 and cat at 2;
    // without this the exit status would be that of cat.
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream out(dir.file("out.txt")), err(dir.file("err.txt"));
    std::string outText((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    std::string errText((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    // The single input line answers the first question. The second prompt is printed and then
    // meets the end of input, so it is the last text, without a line end.
    EXPECT_EQ(outText, "Hello \\ there\nName? Hi Ada\ntick 65 mine\ntick 65 mine\nAgain? ");
    // Only the beginning is fixed; further text on standard error is allowed and is shown if the
    // check fails.
    EXPECT_EQ(errText.rfind("err\n", 0), 0u) << errText;
}
#endif

#ifdef TVK_GRAPHICS_PROGRAM
TEST(BackendEndToEnd, CompoundsAndATurnedRectangleFromALibraryProgram) {
    TempFolder dir;
    std::string program = TVK_GRAPHICS_PROGRAM;
    std::string folder = program.substr(0, program.rfind('/'));
    std::string name = program.substr(program.rfind('/') + 1);
    // Here the program is first in the pipeline, so its status is at index 0. Waiting for cat also
    // waits for the back end, which holds the output open, so the picture can be read straight
    // afterwards.
    std::string command = "cd '" + folder + "' && TVK_PICTURE_DIR='" + dir.path + "' ./" + name +
                          " </dev/null | cat > '" + dir.file("out.txt") + "'; exit \\${PIPESTATUS[0]}";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream out(dir.file("out.txt"));
    std::string outText((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(outText, "contains 1 0\n");
    // The back end was started by the library this time, and the picture carries the program's own
    // name in place of the harness's default.
    Picture p = readPicture(dir.file(name + "-1.png"));
    ASSERT_EQ(p.pixels.size(), 200u * 100u);
    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    // Each probe has a description of its own, because one picture checks several things at once
    // and the coordinates alone would not say which of them failed.
    const std::vector<Probe> probes = {
        {40, 25, RED, "first rectangle of the compound, moved with it"},
        {90, 25, BLUE, "second rectangle of the compound"},
        {65, 25, WHITE, "the gap between them"},
        {5, 5, WHITE, "outside the compound"},
        {155, 60, GREEN, "the turned rectangle, now above its corner"},
        {170, 85, WHITE, "where it lay before it was turned"},
    };
    for (auto& probe : probes) {
        EXPECT_EQ(hex(p.at(probe.x, probe.y)), hex(probe.rgb)) << probe.what;
    }
}
#endif

#ifdef TVK_CHECKERBOARD
// ---------------------------------------------------------------------------
// The checkerboard program itself, end to end, with ENTER piped in

TEST(BackendEndToEnd, CheckerboardPaintsItsBoardAndEndsOnEnter) {
    TempFolder dir;
    std::string program = TVK_CHECKERBOARD;
    std::string folder = program.substr(0, program.rfind('/'));
    // Reading the program's output to its end waits for the back end too, which holds it open.
    std::string command = "cd '" + folder + "' && printf '\\n' | TVK_PICTURE_DIR='" + dir.path +
                          "' ./checkerboard > '" + dir.file("out.txt") + "'";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be taken apart before the
    // code can be compared.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir.file("out.txt"));
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("Program finished. Press ENTER to close window(s)"), std::string::npos) << out;
    // The picture may still be on its way when the program has ended: wait for the file.
    std::string picture = dir.file("checkerboard-1.png");
    // Looks up to 1200 times, 50 ms apart, which is one minute at most. If the file does not
    // appear, readPicture reports it and returns an empty picture, and the size check ends the
    // test before a pixel is read.
    for (int i = 0; i < 1200 && access(picture.c_str(), R_OK) != 0; ++i) usleep(50000);
    Picture p = readPicture(picture);
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // The same rule as in the test that sends the commands directly: column plus row even
            // means red. A failure here alone therefore points at the program, the library or the
            // launch and not at the drawing.
            uint32_t expected = ((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK;
            if (p.at(x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(p.at(x, y));
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(p.at(0, 0), RED);
}
#endif

}  // namespace
