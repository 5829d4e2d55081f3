/*
 * Programs built with the library whose back end is lost before it has
 * delivered their output, end to end against the real back end: killed
 * while idle, while it writes a large picture and while a late reader takes
 * the console text; a java that cannot run, a corrupt tvk.jar and a JVM
 * that refuses to start. None of these may end as a success without a word.
 * And back ends that are not lost: one someone stopped, one the program
 * ends by a signal during a console read, and one launched under a small
 * limit on open files.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>      // FIONREAD: console text waits for the late reader
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/running_program.h"
#include "support/split_lines.h"
#include "support/temp_folder.h"

using ::testing::HasSubstr;
using backend_driver::childOf;

namespace {

const std::string ENDED_EARLY = "Back-end link: the back end ended before it had delivered the program's output";
const std::string KILLED = " (killed by signal 9)";
const std::string MAY_BE_LOST = "; console text or pictures may be lost";

// Generous guards against a hang; none of these runs takes long.
const double LIMIT_SECONDS = 60;

// Waits until ready() holds, looking every few milliseconds; false when the
// time runs out first.
bool waitUntil(const std::function<bool()>& ready, double seconds) {
    for (int waited = 0; waited < seconds * 1000; waited += 2) {
        if (ready()) return true;
        usleep(2000);
    }
    return ready();
}

// The temporary files in the folder: every name that begins with '.' and ends in ".tmp".
std::vector<std::string> temporaryFiles(const std::string& folder) {
    std::vector<std::string> found;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* entry = readdir(d)) {
            std::string name = entry->d_name;
            if (name[0] == '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
                found.push_back(name);
            }
        }
        closedir(d);
    }
    return found;
}

// A program in the test's folder with its output and errors read by the test.
ChildSetup programSetup(const TempFolder& dir, const std::vector<std::string>& env) {
    ChildSetup setup;
    setup.descriptors = {{0, Descriptor::readFile("/dev/null")}, {1, Descriptor::fromChild()},
                         {2, Descriptor::fromChild()}};
    setup.folder = dir.path;
    setup.environment = env;
    return setup;
}

// The program's exit status once it has ended and closed its output.
int statusAtEnd(ChildProcess& program) {
    program.drain(LIMIT_SECONDS);
    return program.waitOrKill(LIMIT_SECONDS);
}

#ifdef TVK_LOST_PROGRAM
// The program, run with its pictures kept in a folder of the test's, until
// the test creates its file "go".
struct LostProgram {
    LostProgram(const TempFolder& dir, const std::string& size, int lines, const ChildSetup& setup)
        : go(dir.file("go")), pictures(dir.file("pictures")),
          run(withPictures(setup, pictures), {"backend_lost_program", size, std::to_string(lines), go},
              TVK_LOST_PROGRAM) {}

    static ChildSetup withPictures(ChildSetup setup, const std::string& folder) {
        mkdir(folder.c_str(), 0755);
        setup.environment.push_back("TVK_PICTURE_DIR=" + folder);
        return setup;
    }

    // True once the program has sent all it prints to the back end.
    bool sent() const {
        return access((go + ".sent").c_str(), F_OK) == 0;
    }

    void end() const {
        writeWholeFile(go, "");
    }

    const std::string go, pictures;
    ChildProcess run;
};

// The line of a back end killed at the program's end; one killed earlier
// may have been writing a picture the program was not told of.
std::string killedLine(const LostProgram& program, bool atTheEnd) {
    return ENDED_EARLY + KILLED + MAY_BE_LOST +
           (atTheEnd ? "" : "; an unfinished picture may be left in " + program.pictures) + "\n";
}

// The back end is killed at a moment the case waits for: with nothing to do
// while the program runs, or while it writes the picture of a window of 4000
// by 4000 pixels at the program's end. The program fails with one line; the
// temporary file of the unfinished picture, named to the program before it
// was made, is gone, and the line names the picture folder only when no
// name could have been told.
TEST(LostBackEnd, ABackEndKilledAtAnyMomentFailsTheProgramWithOneLine) {
    struct Case {
        const char* when;
        const char* size;
        bool atTheEnd;          // the program ends without waiting for the kill
        std::function<bool(const LostProgram&)> moment;
    };
    const std::vector<Case> cases = {
        {"idle", "100", false, [](const LostProgram& program) { return program.sent(); }},
        {"writing a large picture", "4000", true,
         [](const LostProgram& program) { return !temporaryFiles(program.pictures).empty(); }},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        LostProgram program(dir, c.size, 0, programSetup(dir, {}));
        if (c.atTheEnd) program.end();
        pid_t backend = childOf(program.run.id(), LIMIT_SECONDS);
        ASSERT_GT(backend, 0) << c.when;
        ASSERT_TRUE(waitUntil([&] { return c.moment(program); }, LIMIT_SECONDS)) << c.when << ": the moment never came";
        kill(backend, SIGKILL);
        program.end();
        EXPECT_EQ(1, statusAtEnd(program.run)) << c.when;
        EXPECT_EQ(killedLine(program, c.atTheEnd), program.run.received(2)) << c.when;
        EXPECT_THAT(temporaryFiles(program.pictures), ::testing::IsEmpty()) << c.when;
    }
}

// A back end that someone stopped (SIGSTOP) does nothing at the program's
// end: it is sent SIGTERM and SIGCONT, on which it still writes the picture
// and the console text and says that all is delivered; the program says
// that it was stopped, and succeeds.
TEST(LostBackEnd, AStoppedBackEndIsContinuedAtTheEndAndStillDelivers) {
    TempFolder dir;
    LostProgram program(dir, "100", 0, programSetup(dir, {}));
    pid_t backend = childOf(program.run.id(), LIMIT_SECONDS);
    ASSERT_GT(backend, 0);
    ASSERT_TRUE(waitUntil([&] { return program.sent(); }, LIMIT_SECONDS));
    kill(backend, SIGSTOP);
    program.end();
    EXPECT_EQ(0, statusAtEnd(program.run));
    EXPECT_EQ("Back-end link: the back end did not end after the program and was stopped\n", program.run.received(2));
    EXPECT_EQ("drawn\n", program.run.received(1));
    EXPECT_EQ(0, access((program.pictures + "/backend_lost_program-1.png").c_str(), F_OK));
}

// The back end is killed while it waits for a reader of the program's
// standard output that has not begun to read: the reader gets only part
// of the 10,001 lines printed, and the program's status and one line say so.
TEST(LostBackEnd, ABackEndKilledWhileALateReaderTakesItsTextFailsTheProgram) {
    TempFolder dir;
    const std::string fifo = dir.file("output");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ChildSetup setup = programSetup(dir, {});
    setup.descriptors[1] = Descriptor::writeFile(fifo);
    LostProgram program(dir, "100", 10000, setup);
    pid_t backend = childOf(program.run.id(), LIMIT_SECONDS);
    ASSERT_GT(backend, 0);
    // The pipe holds less than the 10,001 lines: once the back end has begun
    // to write them, it cannot have delivered them all, however far it got.
    int waiting = 0;
    ASSERT_TRUE(waitUntil(
        [&] { return program.sent() && ioctl(reader, FIONREAD, &waiting) == 0 && waiting > 0; }, LIMIT_SECONDS))
        << "no console text came";
    kill(backend, SIGKILL);
    program.end();
    fcntl(reader, F_SETFL, 0);
    std::string read;
    char block[65536];
    for (ssize_t n; (n = ::read(reader, block, sizeof block)) > 0;) read.append(block, size_t(n));
    close(reader);
    EXPECT_EQ(1, statusAtEnd(program.run));
    EXPECT_EQ(killedLine(program, false), program.run.received(2));
    EXPECT_LT(splitLines(read).size(), 10001u) << "all that the program printed arrived";
}
#endif

#ifdef TVK_END_PROGRAM
// A back end that never starts: a java that only says why it cannot run, a
// tvk.jar that Java refuses, a JVM whose thread stacks are too small and one
// without room for its classes. Its reason reaches standard error whole (the
// JVM's own among them, which it would write on the reply pipe by default),
// and the program fails with one line of its own.
TEST(LostBackEnd, ABackEndThatNeverStartsShowsWhyAndFailsTheProgram) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string standIn;        // the "java" first on the search path; "" for the real one
        std::string jar;            // a tvk.jar of the program's own, beside a copy of it; "" for the build's
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a java that cannot run here", {}, "echo 'stand-in java: no JVM here' >&2; exit 1", "",
         "stand-in java: no JVM here\n"},
        {"a corrupt tvk.jar", {}, "", "PK not a jar at all", "Invalid or corrupt jarfile"},
        {"thread stacks too small", {"_JAVA_OPTIONS=-Xss1k"}, "", "",
         "The Java thread stack size specified is too small"},
        {"too little memory", {}, "ulimit -v 2000000; exec '" TVK_JAVA "' \"$@\"", "",
         "Could not allocate compressed class space"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::vector<std::string> env = c.env;
        if (!c.standIn.empty()) {
            ASSERT_EQ(0, mkdir(dir.file("bin").c_str(), 0755));
            writeWholeFile(dir.file("bin/java"), "#!/bin/sh\n" + c.standIn + "\n");
            ASSERT_EQ(0, chmod(dir.file("bin/java").c_str(), 0755));
            env.push_back("PATH=" + dir.file("bin") + ":" + getenv("PATH"));
        }
        std::string program = TVK_END_PROGRAM;
        if (!c.jar.empty()) {
            program = dir.file("program");
            writeWholeFile(program, readWholeFile(TVK_END_PROGRAM));
            ASSERT_EQ(0, chmod(program.c_str(), 0755));
            writeWholeFile(dir.file("tvk.jar"), c.jar);
        }
        ChildProcess run(programSetup(dir, env), {"program", "3", "return"}, program);
        EXPECT_EQ(1, statusAtEnd(run)) << c.what;
        const std::string err = run.received(2);
        EXPECT_THAT(err, HasSubstr(c.reason)) << c.what;
        // "ended before it had delivered", or "writing ... failed" when it had already gone.
        std::vector<std::string> lines = splitLines(err);
        EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("Back-end link: ", 0) == 0; }))
            << c.what << ": " << err;
    }
}

// A program that ends while another of its threads waits for a console
// line ends its back end by a signal, on which the back end still writes the
// console text and says that all of it is delivered: nothing is lost, and
// nothing said.
TEST(LostBackEnd, ABackEndEndedByTheProgramDuringAConsoleReadStillDelivers) {
    TempFolder dir;
    ChildSetup setup = programSetup(dir, {});
    setup.descriptors[0] = Descriptor::toChild();      // open, and never a line
    ChildProcess program(setup, {"backend_end_program", "10000", "close"}, TVK_END_PROGRAM);
    EXPECT_EQ(0, statusAtEnd(program));
    EXPECT_EQ("", program.received(2));
    std::vector<std::string> lines = splitLines(program.received(1));
    EXPECT_EQ(10001u, lines.size());
    EXPECT_EQ("Name? ", lines.back());
}

// With 20 open files allowed, as the JVM itself needs, the launch works.
TEST(LostBackEnd, TheBackEndStartsUnderALimitOfTwentyOpenFiles) {
    TempFolder dir;
    ChildSetup setup = programSetup(dir, {});
    setup.inChild = [] {
        struct rlimit limit;
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 20;
        setrlimit(RLIMIT_NOFILE, &limit);
    };
    ChildProcess program(setup, {"backend_end_program", "100", "return"}, TVK_END_PROGRAM);
    EXPECT_EQ(0, statusAtEnd(program)) << program.received(2);
    EXPECT_EQ("", program.received(2));
    EXPECT_EQ(100u, splitLines(program.received(1)).size());
}
#endif

}  // namespace
