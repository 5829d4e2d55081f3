/*
 * child_process.h: the one way the tests start the programs they test and
 * talk to them (the desktop session's short tool commands, xdotool and the
 * like, go through popen): fork, the child's descriptors placed as asked (pipes to the
 * test, files, or closed), its folder and environment, then exec of a
 * program or a function run in the forked test itself; on the test's side
 * every pipe is pumped without blocking, so neither side can stall the
 * other whatever the amount of text, and the child is waited for with a
 * limit. The scripted back end's scenarios, the back-end driver, the
 * running programs of the end-to-end and desktop tests and the crash tests
 * all run their processes through it.
 *
 *     ChildSetup setup;
 *     setup.descriptors = {{0, Descriptor::toChild()}, {1, Descriptor::fromChild()}};
 *     ChildProcess cat(setup, {"/bin/cat"});
 *     cat.send(0, "hello\n");
 *     cat.closeWhenSent(0);
 *     cat.drain(10);              // until cat has closed its output
 *     EXPECT_EQ("hello\n", cat.received(1));
 *     EXPECT_EQ(0, cat.wait(10));
 *
 * A child that is still running when its ChildProcess goes is killed
 * (SIGKILL) and waited for.
 */
#ifndef _child_process_h
#define _child_process_h

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What one of the child's descriptors is.
struct Descriptor {
    enum Kind { TO_CHILD, FROM_CHILD, READ_FILE, WRITE_FILE, CLOSED };
    Kind kind = CLOSED;
    std::string path;       // the file of READ_FILE and WRITE_FILE

    static Descriptor toChild() { return {TO_CHILD, ""}; }       // a pipe the test writes
    static Descriptor fromChild() { return {FROM_CHILD, ""}; }   // a pipe the test reads
    static Descriptor readFile(const std::string& path) { return {READ_FILE, path}; }
    static Descriptor writeFile(const std::string& path) { return {WRITE_FILE, path}; }   // made or emptied
    static Descriptor closed() { return {CLOSED, ""}; }
};

struct ChildSetup {
    // The child's descriptors by number. Standard descriptors not named stay
    // the test's own; every other descriptor is closed before an exec (a
    // child running a function keeps the test's other descriptors).
    std::map<int, Descriptor> descriptors;
    std::string folder;                         // the child's current folder; "" keeps the test's
    // Changes to the test's environment, in order: "NAME=value" sets,
    // "-NAME" removes, "-PREFIX*" removes every variable whose name begins so.
    std::vector<std::string> environment;
    std::function<void()> inChild;              // run in the child first (a session, a process group)
};

class ChildProcess {
public:
    // Runs the program at path (argv[0] when "") with these arguments.
    ChildProcess(const ChildSetup& setup, const std::vector<std::string>& argv, const std::string& path = "");
    // Runs body in the forked test; the child ends with body's result
    // through exit, as a program's main would.
    ChildProcess(const ChildSetup& setup, const std::function<int()>& body);
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t id() const { return pid; }
    void signal(int sig) const;

    // Text for a TO_CHILD descriptor, written as the child takes it.
    void send(int fd, const std::string& text);
    // The descriptor closes once all sent to it is written (at once when nothing is pending).
    void closeWhenSent(int fd);
    // Pumps until everything sent to fd is written; false when the time ran out.
    bool flush(int fd, double seconds);

    // Everything read so far from a FROM_CHILD descriptor.
    const std::string& received(int fd) const;
    // Whether a FROM_CHILD descriptor is still open (the child may write more).
    bool isOpen(int fd) const;

    // Pumps the pipes until until() holds, or, without until, until the
    // child (and whatever shares its pipes) has closed every FROM_CHILD
    // descriptor. False when the time ran out first, or when every pipe
    // closed before until() held.
    bool drain(double seconds, const std::function<bool()>& until = nullptr);

    // The exit status (128 + the signal for a child a signal ended), or -1
    // when it has not ended within the time.
    int wait(double seconds);
    // The same, killing the child with SIGKILL when the time runs out.
    int waitOrKill(double seconds);
    // What waitpid reported for the child once it has ended, for the
    // WIFSIGNALED family of tests; -1 before.
    int rawStatus() const { return raw; }

private:
    using Clock = std::chrono::steady_clock;

    struct Pipe {
        int fd = -1;                    // the test's end
        bool toChild = false;
        std::string pending;            // TO_CHILD: what is to write, from its byte written on
        size_t written = 0;
        bool closeWhenSent = false;
        std::string received;           // FROM_CHILD: read so far

        bool drained() const { return written == pending.size(); }
    };

    void start(const ChildSetup& setup, const std::function<void()>& work, bool exec);
    bool pump(Clock::time_point deadline);
    void writeSome(Pipe& pipe);
    void readSome(Pipe& pipe);
    static Clock::time_point after(double seconds);

    pid_t pid = -1;
    int raw = -1;
    std::map<int, Pipe> pipes;          // by the child's descriptor number
};

// The status waitpid reports, as a shell shows it: the exit code, or 128
// plus the signal that ended the process; -1 for anything else.
int statusOf(int waitStatus);

#endif // _child_process_h
