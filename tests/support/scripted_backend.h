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
 *     #include "support/scripted_backend.h"
 *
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
 * lost), "notice TEXT" (tells on its notice descriptor, as the back end tells
 * a program that reads no line of a notice: "L" the last window closed, "C"
 * the console window closed), "ignoreterm" (SIGTERM no longer ends it). After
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
 *
 * The scenarios are part of the test support library, which also gives a
 * test program that runs them its Main (support/scripted_main.cpp).
 */
#ifndef _scripted_backend_h
#define _scripted_backend_h

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/split_lines.h"
#include "support/temp_folder.h"

class ChildProcess;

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


// For bodies: writes one line to the program's own standard output (the
// scenario's stdoutText), bypassing the console routing of cout.
void report(const std::string& text);

// For bodies: waits until the back end (the program's only child) has
// ended, for scenarios about a back end that is gone.
void waitForBackendExit();

// The body that the child runs as Main (support/scripted_main.cpp).
std::function<int()>& currentBody();

// Whether this system lets a test's child have a /dev of its own (a user
// and mount namespace, as unshare -rm makes), which devicesWithoutTerminal
// needs: as root or not, where the kernel allows user namespaces.
bool privateDevicesPossible();

// What lies at /dev/tty on a /dev of the program's own, where the terminal
// device would be.
struct TerminalStandIn {
    enum Kind { NOTHING, PLAIN_FILE, FIFO };
    Kind kind = NOTHING;
    std::string text;       // a plain file's

    static TerminalStandIn nothing() { return {NOTHING, ""}; }
    static TerminalStandIn plainFile(const std::string& text) { return {PLAIN_FILE, text}; }
    static TerminalStandIn fifo() { return {FIFO, ""}; }      // a named pipe that nobody reads
};

class Scenario {
public:
    Scenario();
    ~Scenario();

    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    Scenario& script(const std::vector<std::string>& steps);
    Scenario& env(const std::string& name, const std::string& value);
    Scenario& unsetEnv(const std::string& name);
    // The program's own standard input.
    Scenario& input(const std::string& text);
    // The program starts with its standard input closed (program <&-).
    Scenario& closedInput();
    // The options file in the scenario's HOME.
    Scenario& optionsFile(const std::string& text);
    // The first command-line word (the program path); relative paths are
    // taken from the scenario's folder.
    Scenario& programPath(const std::string& word);
    Scenario& extraArguments(const std::vector<std::string>& words);
    // No "java" on the search path at all (the path is the empty bin/ alone).
    Scenario& withoutBackend();
    // No tvk.jar in the scenario's folder.
    Scenario& withoutJar();
    // The "java" on the search path is a copy of the scripted back end at the
    // top of an installation whose release file gives this version.
    Scenario& javaRelease(const std::string& version);
    // Runs the program on a pseudo-terminal of its own (its /dev/tty).
    Scenario& onTerminal();
    // The program runs with this limit on its open files (ulimit -n).
    Scenario& openFilesLimit(int limit);
    // The program starts holding descriptor fd (on /dev/null), as one
    // inherited from whatever started it (an editor, a CI runner); it may
    // lie above the limit on open files.
    Scenario& inheritedDescriptor(int fd);
    // The program runs on a /dev of its own, as on a system without a
    // terminal device: it holds the system's /dev/null and, at /dev/tty,
    // what tty says. What the program leaves there goes with it: its body
    // looks before it ends. Only where privateDevicesPossible().
    Scenario& devicesWithoutTerminal(const TerminalStandIn& tty);
    Scenario& keepFolder();

    const std::string& folder() const {
        return dir;
    }

    Outcome run(std::function<int()> body);

    // Starts the program and returns at once.
    void start(std::function<int()> body);

    // Waits for the program started, and for what it left running.
    Outcome collect();

    // The executable, started as the scenario's program.
    Outcome runProgram(const std::string& executable);

private:
    int runEntry(const std::function<int()>& body);

    TempFolder folderHolder{"tvk-scenario"};
    std::string dir;
    std::unique_ptr<ChildProcess> child;
    pid_t group = -1;           // the program's process group, which its back end joins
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
    int filesLimit = -1;                // no limit of the scenario's own
    std::vector<int> inheritedDescriptors;
    bool privateDevices = false;
    TerminalStandIn privateTty;
};

} // namespace scripted

#endif // _scripted_backend_h
