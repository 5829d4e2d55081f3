/*
 * A program's end among processes and signal handlers of its own, end to
 * end against the real back end: a child made by the system's fork that
 * ends with exit, a child that runs another program, and handlers that pass
 * the signal ending the program on to the handler they replaced.
 */
#include <signal.h>

#include <algorithm>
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

// A child of the system's fork inherits the program's link: when it ends
// with exit, its end does nothing to the parent's back end and says
// nothing, and its status is its own. What it prints goes straight to the
// program's standard output, once: what the parent had not sent yet stays
// the parent's to send. A child that runs another program holds none of the
// link's descriptors, and a child's own child leaves the child's files
// alone. A library call another thread was making at the
// fork, which goes on only in the parent, does not keep the child's own
// calls waiting, and a child made while another thread ends the program
// ends by its own exit without waiting for that thread. The parent's output
// arrives whole, once, and its status is its own.
TEST(ProgramEnd, AForkedChildLeavesTheParentsBackEndAlone) {
    struct Case {
        const char* how;
        const char* what;
        bool childPrints;
    };
    const std::vector<Case> cases = {
        {"fork", "a child that prints and calls exit(0)", true},
        {"exec", "a child that runs a shell", false},
        {"forkheld", "a child made while another thread is in a library call", true},
        {"forktwice", "a child whose own child writes to a pipe the child made", false},
        {"forkending", "a child made while another thread ends the program", true},
    };
    const std::string childLine = "the child's line\n";
    for (const Case& c : cases) {
        EndRun run = runEndProgram({"200", c.how});
        EXPECT_EQ(0, run.status) << c.what << ": " << run.err;
        EXPECT_EQ("", run.err) << c.what;
        std::string parents = run.out;
        size_t child = parents.find(childLine);
        if (c.childPrints) {
            EXPECT_NE(child, std::string::npos) << c.what << ": the child's line is missing";
            if (child != std::string::npos) parents.erase(child, childLine.size());
        }
        EXPECT_EQ(parents.find(childLine), std::string::npos) << c.what << ": the child's line came more than once";
        const std::string expected = numberedLines(200) + "the child ended with status 0\n";
        EXPECT_TRUE(parents == expected) << c.what << ": the output is not the parent's, whole and once; it has "
                                         << parents.size() << " bytes for " << expected.size() << ", and ends in:\n"
                                         << parents.substr(parents.size() - std::min<size_t>(parents.size(), 200));
    }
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
