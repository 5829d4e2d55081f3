/*
 * running_program.h: a program built with the library, run by a test in its
 * own folder (where it finds tvk.jar), with its output in files and a
 * console input that the test holds open until it types or closes it.
 *
 *     RunningProgram program(TVK_CONSOLE_PROGRAM, {"TVK_CONSOLE=terminal"}, dir);
 *     program.type("Ada\n");
 *     EXPECT_TRUE(program.waitForOutput("Hi Ada", 30));
 */
#ifndef _running_program_h
#define _running_program_h

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/backend_driver.h"

class ChildProcess;

namespace backend_driver {

// The parent and the state letter of a process ("R", "S", "Z", ...) from
// /proc; {-1, ""} once it is gone.
struct ProcessState {
    pid_t parent = -1;
    std::string state;
};

ProcessState processState(pid_t pid);

// True when the process has ended (gone, or a zombie its parent has not
// collected yet) within the time.
bool processEnds(pid_t pid, double seconds);

// A child of the process, once one shows within the time (a program's back
// end); -1 when none does.
pid_t childOf(pid_t parent, double seconds);

class RunningProgram {
public:
    // env: NAME=value settings added, or "-NAME" for one taken away; args: its arguments.
    RunningProgram(const std::string& path, const std::vector<std::string>& env, const TempFolder& dir,
                   const std::vector<std::string>& args = {});
    ~RunningProgram();

    // The exit status, or -1 when the program has not ended within the time.
    int wait(double seconds);

    // Waits until the program's standard output holds the text.
    bool waitForOutput(const std::string& text, double seconds);

    std::string output() const;
    std::string errors() const;

    // What the user types on the program's standard input.
    void type(const std::string& text);

    // The end of the program's standard input.
    void closeInput();

    void signal(int sig);

    // The program's back end, once it has started one (within the time); -1 when none shows.
    pid_t backend(double seconds) const;

private:
    std::string out, err;
    std::unique_ptr<ChildProcess> child;
};

}  // namespace backend_driver

#endif // _running_program_h
