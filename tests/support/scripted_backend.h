/*
 * scripted_backend.h: protocol tests against a scripted stand-in for the
 * Java back end.
 *
 * Start-up runs once per process, so each scenario runs as a process of its
 * own: Scenario::run forks the test, and the child goes through the same
 * entry as a real program (saved streams, start-up, options, launch of
 * "java" from the search path, console routing) and then runs the body as
 * the user's Main. The "java" it finds is the scripted back end
 * (tests/support/scripted_java.cpp), installed in a fresh temporary folder
 * that is also the child's current folder and its HOME (home/ in it).
 *
 *     #include "support/scripted_backend.h"   // in ONE source of the test
 *                                             // program: it defines Main()
 *     TEST(WindowCommands, CreateWaitsForOk) {
 *         scripted::Outcome out = scripted::Scenario()
 *             .script({"await", "send result:ok"})
 *             .run([] { GWindow gw(800, 600); return 0; });
 *         EXPECT_EQ(0, out.status) << out.stderrText;
 *         EXPECT_THAT(out.received, ElementsAre(StartsWith("GCompound.create("), ...));
 *     }
 *
 * Script steps (one string each): "await" (one more line received),
 * "await N" (N lines in all), "awaitline TEXT" (a line beginning with TEXT,
 * after the one the previous awaitline matched), "send TEXT" (a line to the program; "${N}" is
 * the first quoted argument of received line N, "${N.K}" the K-th, "${matched}" that of the
 * line the last awaitline matched),
 * "sendraw TEXT" (no newline), "console TEXT" (to the program's own
 * standard output through descriptor 4), "die CODE" (end at once), "eof"
 * (wait until the program has closed its command pipe), "sleep MS",
 * "work MS" (busy for MS milliseconds, as a back end that starts or draws
 * on a crowded machine), "deliver CODE" (says on its delivery descriptor
 * that the program's output is delivered: CODE 0, or 74 when some was
 * lost), "ignoreterm" (SIGTERM no longer ends it). After
 * the last step the back end keeps receiving until the program ends.
 *
 * Outcome: the exit status (128 + signal number when killed), the program's
 * own standard output and error (also as they were the moment the status
 * arrived, before anything the program left running could add to them), every line the back end received in order
 * (byte for byte, without the newline; a last unterminated piece is kept as
 * a line), its arguments, the console descriptors it was given, whether it
 * was sent SIGTERM, and what the program wrote on its terminal (with
 * onTerminal()).
 *
 * start(body) and collect() split run in two, so that several scenarios
 * run side by side: start each, then collect each.
 *
 * runProgram(file) runs a program built with the library's own entry
 * (library/main.cpp) in place of a body: the child executes that file,
 * with the scenario's program path as its first command-line word.
 *
 * The body runs in the child: report what it sees with scripted::report
 * (a line on the program's own standard output) or through the exit status;
 * gtest assertions there do not reach the parent.
 */
#ifndef _scripted_backend_h
#define _scripted_backend_h

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>   // the test adopts the back end when the program ends
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "startup.h"
#include "support/split_lines.h"
#include "support/temp_folder.h"

#ifndef TVK_SCRIPTED_JAVA
#error "TVK_SCRIPTED_JAVA (the scripted back end's path) is set by tests/scripted_backend.cmake"
#endif

namespace scripted {

struct Outcome {
    int status = -1;                    // exit status, or 128 + signal
    std::string stdoutText;             // the program's own standard output
    std::string stderrText;             // the program's own standard error
    std::string stdoutAtStatus;         // standard output when the status arrived
    std::string stderrAtStatus;         // standard error when the status arrived
    double secondsToStatus = 0;         // from the start to the status
    std::string terminalText;           // its terminal, carriage returns removed
    std::vector<std::string> received;  // lines the back end received
    std::string receivedBytes;          // the same, byte for byte
    std::vector<std::string> arguments; // the back end's argv, argv[0] first
    std::string backendEnv;             // "fds=...", "fd3=...", "fd4=...", "cwd=..." lines
    bool backendStarted = false;
    bool backendTerminated = false;     // it was sent SIGTERM
    std::string folder;                 // the scenario's folder (removed by the Scenario)
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// For bodies: writes one line to the program's own standard output (the
// scenario's stdoutText), bypassing the console routing of cout.
inline void report(const std::string& text) {
    std::string line = text + "\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(1, p, left);
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

// For bodies: waits until the back end (the program's only child) has
// ended, for scenarios about a back end that is gone.
inline void waitForBackendExit() {
    int status = 0;
    while (waitpid(-1, &status, 0) < 0 && errno == EINTR) {
    }
}

// The body that the child runs as Main.
inline std::function<int()>& currentBody() {
    static std::function<int()> body;
    return body;
}

class Scenario {
public:
    Scenario() : dir(folderHolder.path) {
        ::mkdir((dir + "/bin").c_str(), 0755);
        ::mkdir((dir + "/home").c_str(), 0755);
        if (::symlink(TVK_SCRIPTED_JAVA, (dir + "/bin/java").c_str()) != 0) {
            throw std::runtime_error("cannot install the scripted back end");
        }
        programWord = dir + "/scenario";
        // The program finds its back end in its current folder.
        writeWholeFile(dir + "/tvk.jar", "");
    }

    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    Scenario& script(const std::vector<std::string>& steps) {
        std::string text;
        for (const std::string& step : steps) text += step + "\n";
        writeWholeFile(dir + "/script", text);
        return *this;
    }

    Scenario& env(const std::string& name, const std::string& value) {
        setVars[name] = value;
        return *this;
    }

    Scenario& unsetEnv(const std::string& name) {
        unsetVars.push_back(name);
        return *this;
    }

    // The program's own standard input.
    Scenario& input(const std::string& text) {
        stdinText = text;
        return *this;
    }

    // The program starts with its standard input closed (program <&-).
    Scenario& closedInput() {
        inputClosed = true;
        return *this;
    }

    // The options file in the scenario's HOME.
    Scenario& optionsFile(const std::string& text) {
        writeWholeFile(dir + "/home/.tvk", text);
        return *this;
    }

    // The first command-line word (the program path); relative paths are
    // taken from the scenario's folder.
    Scenario& programPath(const std::string& word) {
        programWord = word;
        return *this;
    }

    Scenario& extraArguments(const std::vector<std::string>& words) {
        extraWords = words;
        return *this;
    }

    // No "java" on the search path at all (the path is the empty bin/ alone).
    Scenario& withoutBackend() {
        ::unlink((dir + "/bin/java").c_str());
        noSystemPath = true;
        return *this;
    }

    // No tvk.jar in the scenario's folder.
    Scenario& withoutJar() {
        ::unlink((dir + "/tvk.jar").c_str());
        return *this;
    }

    // Runs the program on a pseudo-terminal of its own (its /dev/tty).
    Scenario& onTerminal() {
        terminal = true;
        return *this;
    }

    Scenario& keepFolder() {
        folderHolder.keep();
        return *this;
    }

    const std::string& folder() const {
        return dir;
    }

    Outcome run(std::function<int()> body) {
        start(body);
        return collect();
    }

    // Starts the program and returns at once.
    void start(std::function<int()> body) {
        if (!fileExists(dir + "/script")) script({});
        std::string slaveName;
        if (terminal) {
            master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
                throw std::runtime_error("no pseudo-terminal");
            }
            slaveName = ptsname(master);
        }
        // Orphaned descendants (the back end outliving the program) become
        // this process's children, so their end can be waited for.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        std::fflush(nullptr);
        started = std::chrono::steady_clock::now();
        pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) runChild(body, master, slaveName);   // never returns
    }

    // Waits for the program started, and for what it left running.
    Outcome collect() {
        Outcome out;
        out.folder = dir;
        out.status = waitForChild(pid);
        out.secondsToStatus = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        out.stdoutAtStatus = readWholeFile(dir + "/stdout");
        out.stderrAtStatus = readWholeFile(dir + "/stderr");
        waitForDescendants(pid);
        out.backendStarted = fileExists(dir + "/argv");
        if (master >= 0) {
            out.terminalText = drainTerminal(master);
            ::close(master);
            master = -1;
        }
        out.stdoutText = readWholeFile(dir + "/stdout");
        out.stderrText = readWholeFile(dir + "/stderr");
        out.receivedBytes = readWholeFile(dir + "/received");
        out.received = splitLines(out.receivedBytes);
        out.arguments = splitLines(readWholeFile(dir + "/argv"));
        out.backendEnv = readWholeFile(dir + "/env");
        out.backendTerminated = fileExists(dir + "/signal");
        return out;
    }

    // The executable, started as the scenario's program.
    Outcome runProgram(const std::string& executable) {
        programFile = executable;
        return run([] { return 0; });
    }

private:
    static bool fileExists(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

    // Waits until every process adopted from the scenario (of the program's
    // own process group, which is numbered after it) has ended.
    static void waitForDescendants(pid_t group) {
        for (int waited = 0; waited < 60000; waited += 5) {
            int status = 0;
            pid_t r = waitpid(-group, &status, WNOHANG);
            if (r < 0 && errno != EINTR) return;        // no children left
            if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // A scenario that does not end within a minute is killed: a hang shows
    // as status 128 + SIGKILL instead of stopping the whole test run.
    static int waitForChild(pid_t pid) {
        int status = 0;
        for (int waited = 0; ; waited += 5) {
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) break;
            if (r < 0 && errno != EINTR) return -1;
            if (waited > 60000) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return -1;
    }

    static std::string drainTerminal(int master) {
        int flags = fcntl(master, F_GETFL);
        fcntl(master, F_SETFL, flags | O_NONBLOCK);
        std::string text;
        char buffer[4096];
        while (true) {
            ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, size_t(n));
        }
        std::string clean;
        for (char ch : text) {
            if (ch != '\r') clean += ch;
        }
        return clean;
    }

    [[noreturn]] void runChild(std::function<int()>& body, int master, const std::string& slaveName) {
        if (::chdir(dir.c_str()) != 0) _exit(90);
        if (master >= 0) {
            ::close(master);
            setsid();
            int slave = ::open(slaveName.c_str(), O_RDWR);   // becomes the controlling terminal
            if (slave < 0) _exit(91);
        } else {
            setpgid(0, 0);      // a group of its own, that its back end joins
        }
        writeWholeFile(dir + "/stdin", stdinText);
        int in = ::open((dir + "/stdin").c_str(), O_RDONLY);
        int out = ::open((dir + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open((dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(92);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        ::close(in);
        ::close(out);
        ::close(err);
        if (inputClosed) ::close(0);

        std::string path = dir + "/bin";
        const char* oldPath = std::getenv("PATH");
        if (oldPath != nullptr && !noSystemPath) path += std::string(":") + oldPath;
        setenv("PATH", path.c_str(), 1);
        setenv("HOME", (dir + "/home").c_str(), 1);
        setenv("TVK_SCRIPT_DIR", dir.c_str(), 1);
        unsetenv("NOCONSOLE");
        unsetenv("QVRTRACE");
        unsetenv("CPPFONT");
        for (const std::string& name : unsetVars) unsetenv(name.c_str());
        for (const auto& entry : setVars) setenv(entry.first.c_str(), entry.second.c_str(), 1);

        std::vector<std::string> words = {programWord};
        words.insert(words.end(), extraWords.begin(), extraWords.end());
        static std::vector<std::string> keptWords;   // argv must outlive the run
        keptWords = words;
        static std::vector<char*> argv;
        for (std::string& w : keptWords) argv.push_back(&w[0]);
        argv.push_back(nullptr);

        if (!programFile.empty()) {
            execv(programFile.c_str(), argv.data());
            _exit(93);
        }

        currentBody() = body;
        // As from a real main, an exception leaving the entry is uncaught
        // (terminate), never caught by the test framework in this child.
        auto entry = [&]() noexcept { return tvkProcessEntry(int(keptWords.size()), argv.data()); };
        std::exit(entry());
    }

    TempFolder folderHolder{"tvk-scenario"};
    std::string dir;
    pid_t pid = -1;
    int master = -1;            // the terminal's other end, with onTerminal()
    std::chrono::steady_clock::time_point started;
    std::string stdinText;
    bool inputClosed = false;
    std::string programWord;
    std::string programFile;            // an executable to run instead of the body
    std::vector<std::string> extraWords;
    std::map<std::string, std::string> setVars;
    std::vector<std::string> unsetVars;
    bool terminal = false;
    bool noSystemPath = false;
};

} // namespace scripted

// The user's program of every scenario: the body given to Scenario::run.
int Main() {
    return scripted::currentBody()();
}

#endif // _scripted_backend_h
