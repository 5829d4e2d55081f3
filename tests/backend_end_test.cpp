/*
 * A program's end among signal handlers of its own, end to end against the
 * real back end: handlers that pass the signal ending the program on to the
 * handler they replaced.
 */
#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

// Generous guards against a hang; none of these runs takes long.
const double LIMIT_SECONDS = 60;

// "line 1" to "line <count>", as the end program prints them.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The end program, run in a folder of the test's with these arguments; its
// output and errors are read until every writer has closed them, its back
// end included.
struct EndRun {
    int status;
    std::string out, err;
};

EndRun runEndProgram(const std::vector<std::string>& arguments) {
    TempFolder dir;
    ChildSetup setup;
    setup.descriptors = {{0, Descriptor::readFile("/dev/null")}, {1, Descriptor::fromChild()},
                         {2, Descriptor::fromChild()}};
    setup.folder = dir.path;
    std::vector<std::string> argv = {"backend_end_program"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(setup, argv, TVK_END_PROGRAM);
    program.drain(LIMIT_SECONDS);
    int status = program.waitOrKill(LIMIT_SECONDS);
    return {status, program.received(1), program.received(2)};
}

// A program's own handler of the signal that ends it calls the handler it
// replaced (the library's): the signal then ends the program, whose status
// shows it, instead of the two handlers calling each other without end
// (the program gives up with 99 after 1,000 rounds). The back end still
// delivers every line.
TEST(ProgramEnd, AHandlerThatPassesTheSignalOnEndsTheProgramByIt) {
    struct Case {
        const char* how;
        int signal;
    };
    const std::vector<Case> cases = {{"term", SIGTERM}, {"segv", SIGSEGV}};
    for (const Case& c : cases) {
        EndRun run = runEndProgram({"300", c.how, "chained"});
        EXPECT_EQ(128 + c.signal, run.status) << c.how << ": " << run.err;
        EXPECT_EQ("", run.err) << c.how;
        EXPECT_TRUE(run.out == numberedLines(300)) << c.how << ": the lines written are not all the lines printed";
    }
}

}  // namespace
