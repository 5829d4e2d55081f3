/*
 * backendlink_test.cpp: the two pipes once the back end runs: lines written
 * and read, their trace on the terminal, what happens when the back end is
 * gone or was never started, and how the program waits for the back end
 * when it ends. Each scenario runs as a process of its own against the
 * scripted back end.
 */
#include "private/link/backendlink.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>     // the program holds SIGPIPE back for itself
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console.h"
#include "error.h"
#include "gevents.h"
#include "gwindow.h"
#include "platform.h"
#include "thread.h"
#include "private/link/commandline.h"
#include "private/link/linklock.h"
#include "support/child_process.h"      // statusOf
#include "support/error_of.h"
#include "support/launch_words.h"
#include "support/no_start_up.h"
#include "support/quoted_id.h"
#include "support/running_program.h"    // the program's back end, by process
#include "support/scripted_backend.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// An address whose id the scenarios send; the same in the forked child.
int windowA = 0;

// ---- Before the launch ----

// This test program has a main of its own (GoogleTest's), so start-up never
// runs: whatever the operation, the one message says why.
TEST(ClosedLink, EveryBackEndOperationOfAProgramWithItsOwnMainSaysWhy) {
    EXPECT_EQ(OWN_MAIN_MESSAGE, errorOf([] { putPipe("GWindow.clear(\"0x1\")"); }));
    EXPECT_EQ(OWN_MAIN_MESSAGE, errorOf([] { getPlatform()->setConsoleFont("Serif-12"); }));
    EXPECT_EQ(OWN_MAIN_MESSAGE, errorOf([] { GWindow window(10, 10); }));
    EXPECT_EQ(OWN_MAIN_MESSAGE, errorOf([] { waitForClick(); }));
    EXPECT_FALSE(isLinkOpen());
}

// ---- Lines ----

TEST(Trace, EveryLineIsShownOnTheTerminal) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", "TRUE")
        .script({"await", "send event:fooBar(1)", "send result:ok"})
        .run([] {
            LinkGuard hold;
            CommandLine("GWindow.clear(").id(&windowA).sendForStatus(hold);
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("-> GWindow.clear(" + quotedId(&windowA) + ")\n<- event:fooBar(1)\n<- result:ok\n",
              out.terminalText);
}

TEST(Trace, WithoutTraceTheTerminalStaysEmpty) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", "no")
        .script({"await", "send result:ok"})
        .run([] {
            LinkGuard hold;
            CommandLine("GWindow.clear(").id(&windowA).sendForStatus(hold);
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("", out.terminalText);
    EXPECT_EQ(javaWith({"-jar", "tvk.jar", "scenario"}), out.arguments);
}

// The trace's terminal is opened only for the trace, and never made or
// emptied: on a system whose /dev has no terminal device (a container), or
// has a plain file or a named pipe that nobody reads of that name, the
// program leaves it as it was, and never waits on it. With the trace asked
// for, it says in one line that the trace is off.
TEST(Trace, TheTerminalDeviceIsNeverMadeOrEmptied) {
    if (!scripted::privateDevicesPossible()) {
        GTEST_SKIP() << "this system gives a test's child no /dev of its own (no user namespaces)";
    }
    using scripted::TerminalStandIn;
    const std::string lineStart = "Back-end link: QVRTRACE asks for a trace on /dev/tty, which ";
    const std::string lineEnd = "; the program runs without the trace\n";
    const std::string noTerminal = lineStart + "is no terminal" + lineEnd;
    const TerminalStandIn plainFile = TerminalStandIn::plainFile("someone's text\n");
    struct Case {
        const char* what;
        TerminalStandIn tty;
        const char* trace;
        std::string found;      // what the body finds at /dev/tty at the end
        std::string err;
    };
    const std::vector<Case> cases = {
        {"no terminal device, no trace", TerminalStandIn::nothing(), "false", "no /dev/tty", ""},
        {"no terminal device, trace", TerminalStandIn::nothing(), "true", "no /dev/tty",
         lineStart + "cannot be opened (No such file or directory)" + lineEnd},
        {"a plain file, no trace", plainFile, "false", "/dev/tty: " + plainFile.text, ""},
        {"a plain file, trace", plainFile, "true", "/dev/tty: " + plainFile.text, noTerminal},
        {"a named pipe, no trace", TerminalStandIn::fifo(), "false", "/dev/tty: a named pipe", ""},
        {"a named pipe, trace", TerminalStandIn::fifo(), "true", "/dev/tty: a named pipe", noTerminal},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.devicesWithoutTerminal(c.tty).env("QVRTRACE", c.trace)
            .script({"await", "send result:ok"})
            .run([] {
                LinkGuard hold;
                CommandLine("GWindow.clear(").id(&windowA).sendForStatus(hold);
                struct stat st;
                if (::stat("/dev/tty", &st) != 0) {
                    scripted::report("no /dev/tty");
                } else if (S_ISFIFO(st.st_mode)) {
                    scripted::report("/dev/tty: a named pipe");
                } else {
                    scripted::report("/dev/tty: " + readWholeFile("/dev/tty"));
                }
                return 0;
            });
        EXPECT_EQ(0, out.status) << c.what << ": " << out.stderrText;
        EXPECT_EQ(c.found + "\n", out.stdoutText) << c.what;
        EXPECT_EQ(c.err, out.stderrText) << c.what;
    }
}

// A reply line is capped (256 MiB) only so that a back end that never ends
// its line cannot make the program grow without end. The cap is far above
// any real reply, so a long line (2 MB here, many pipe buffers, like a
// large image's pixels) must still arrive whole, and the next reply must
// follow it intact. The cap itself is not lowered for tests: the library
// keeps no hook for that.
TEST(Lines, ALongResultLineArrivesWhole) {
    const size_t length = 2 * 1000 * 1000;
    std::string payload(length, 'A');
    payload.back() = 'Z';
    scripted::Scenario scenario;
    scripted::Outcome out = scenario
        .script({"await", "send result:" + payload, "await", "send result:640"})
        .run([payload] {
            LinkGuard hold;
            std::string text = CommandLine("GTextArea.getText(").id(&windowA).sendForText(hold);
            scripted::report(text == payload ? "whole" : "damaged, " + std::to_string(text.size()) + " bytes");
            scripted::report(std::to_string(CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal(hold)));
            return 0;
        });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("whole\n640.000000\n", out.stdoutText);
}

// ---- Failures of the back end ----

TEST(BackEndGone, EndOfItsRepliesEndsTheProgramWithOneLine) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "sendraw result:partial", "die 0"})
        .run([] {
            LinkGuard hold;
            CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal(hold);
            scripted::report("went on");
            return 0;
        });
    EXPECT_EQ(1, out.status);
    EXPECT_EQ("", out.stdoutText);
    EXPECT_THAT(out.stderrText, HasSubstr("the back end has ended"));
    EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << out.stderrText;
}

// What the program itself does with SIGPIPE, before the back end goes.
enum class OwnSigpipe { DEFAULT, IGNORED, HANDLED };

const char OWN_HANDLER_RAN[] = "its own SIGPIPE handler ran\n";

extern "C" void sayOwnHandlerRan(int) {
    ssize_t ignored = ::write(STDOUT_FILENO, OWN_HANDLER_RAN, sizeof OWN_HANDLER_RAN - 1);
    (void) ignored;
}

void takeSigpipeAs(OwnSigpipe own) {
    if (own == OwnSigpipe::IGNORED) std::signal(SIGPIPE, SIG_IGN);
    if (own == OwnSigpipe::HANDLED) std::signal(SIGPIPE, sayOwnHandlerRan);
}

// The calling thread holds SIGPIPE back (blocks it) for itself, as a
// program may; returns the set that names it.
sigset_t holdSigpipeBack() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    return pipe;
}

// Lines to the back end, many more than its pipe holds.
void writeABurst() {
    LinkGuard hold;
    for (int i = 0; i < 200000; i++) CommandLine("GWindow.repaint(").id(&windowA).send(hold);
}

// A write to a back end that is gone ends the program with one line and
// status 1, never by SIGPIPE (status 141), whatever the program does with
// that signal itself, and on whichever thread writes: one line after the
// back end has ended, or a burst of lines while it dies. A SIGPIPE of the
// library's own never reaches the program's handler.
TEST(BackEndGone, AFailedWriteEndsTheProgramWithOneLine) {
    enum class Writer { ONE_LINE_AFTER_ITS_END, BURST, BURST_ON_ANOTHER_THREAD };
    struct Case {
        const char* what;
        OwnSigpipe own;
        Writer writer;
    };
    const Case cases[] = {
        {"default, one line", OwnSigpipe::DEFAULT, Writer::ONE_LINE_AFTER_ITS_END},
        {"ignored, one line", OwnSigpipe::IGNORED, Writer::ONE_LINE_AFTER_ITS_END},
        {"handled, one line", OwnSigpipe::HANDLED, Writer::ONE_LINE_AFTER_ITS_END},
        {"default, a burst", OwnSigpipe::DEFAULT, Writer::BURST},
        {"handled, a burst", OwnSigpipe::HANDLED, Writer::BURST},
        {"default, a burst on another thread", OwnSigpipe::DEFAULT, Writer::BURST_ON_ANOTHER_THREAD},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        // A burst has begun when the back end dies.
        std::vector<std::string> steps = {"die 0"};
        if (c.writer != Writer::ONE_LINE_AFTER_ITS_END) steps.insert(steps.begin(), "await 3");
        scripted::Outcome out = scenario.script(steps).run([c] {
            takeSigpipeAs(c.own);
            if (c.writer == Writer::ONE_LINE_AFTER_ITS_END) {
                scripted::waitForBackendExit();
                LinkGuard hold;
                CommandLine("GWindow.repaint(").id(&windowA).send(hold);
            } else if (c.writer == Writer::BURST) {
                writeABurst();
            } else {
                std::thread writer(writeABurst);
                writer.join();
            }
            scripted::report("went on");
            return 0;
        });
        EXPECT_EQ(1, out.status) << c.what;
        EXPECT_EQ("", out.stdoutText) << c.what;
        EXPECT_THAT(out.stderrText, HasSubstr("writing to the back end failed")) << c.what;
        EXPECT_EQ(1, std::count(out.stderrText.begin(), out.stderrText.end(), '\n')) << c.what << ": "
                                                                                      << out.stderrText;
    }
}

// A SIGPIPE sent to the program from elsewhere (kill -PIPE) while it waits
// to write to its back end ends it, as the default action it left does:
// only the signal of the library's own failed write passes.
TEST(BackEndGone, ASigpipeSentFromElsewhereDuringAWriteEndsTheProgram) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"sleep 3000", "die 0"}).run([] {
        if (::fork() == 0) {
            usleep(500000);     // the program waits in its write by then, the pipe full
            kill(getppid(), SIGPIPE);
            _exit(0);
        }
        writeABurst();
        scripted::report("went on");
        return 0;
    });
    EXPECT_EQ(128 + SIGPIPE, out.status) << out.stderrText;
    EXPECT_EQ("", out.stdoutText);
}

// A SIGPIPE that the program holds back (blocked) for itself stays its own
// when a write of the library to the gone back end fails meanwhile: still
// held back after that write, its handler runs once the program lets it
// through.
TEST(BackEndGone, TheProgramsOwnPendingSigpipeOutlivesAFailedWrite) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"die 0"}).run([] {
        takeSigpipeAs(OwnSigpipe::HANDLED);
        sigset_t pipe = holdSigpipeBack();
        raise(SIGPIPE);
        scripted::waitForBackendExit();
        noteEndRequested();     // a failed write is silent from here on
        {
            LinkGuard hold;
            CommandLine("GWindow.repaint(").id(&windowA).send(hold);
        }
        scripted::report("still held back");
        pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
        return 0;
    });
    EXPECT_EQ(std::string("still held back\n") + OWN_HANDLER_RAN, out.stdoutText) << out.stderrText;
}

// A program that dies of a fatal signal once its back end is gone tries to
// send the text it still held, and ends by that signal all the same, not
// by the SIGPIPE of that write; the one line says the text may be lost.
TEST(BackEndGone, AFatalSignalAfterItsEndStillEndsTheProgramByThatSignal) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"die 0"}).run([] {
        scripted::waitForBackendExit();
        std::cout << "text still held";
        raise(SIGSEGV);
        return 0;
    });
    EXPECT_EQ(128 + SIGSEGV, out.status);
    EXPECT_EQ("Back-end link: the back end ended before it had delivered the program's output; console text or "
              "pictures may be lost\n",
              out.stderrText);
}

// Waits for the child, and returns its status as a shell shows it.
int waitForChild(pid_t kid) {
    int status = 0;
    waitpid(kid, &status, 0);
    return statusOf(status);
}

// How a program runs another: through system(), or by fork and exec.
enum class Runner { SYSTEM, EXEC };

// Runs the shell command as a child of the program, on the program's own
// standard output and error.
void runShell(Runner runner, const char* command) {
    if (runner == Runner::SYSTEM) {
        int ignored = std::system(command);
        (void) ignored;
        return;
    }
    pid_t kid = ::fork();
    if (kid == 0) {
        execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        _exit(127);
    }
    waitForChild(kid);
}

// A line to the back end, then a pipeline that relies on SIGPIPE and the
// signal masks its commands start with, as /proc shows them: grep runs in
// a pipeline as yes does, since the shell clears the blocked signals of a
// command it runs alone, not of a pipeline's.
void writeThenRunAPipeline(Runner runner) {
    {
        LinkGuard hold;
        CommandLine("GWindow.repaint(").id(&windowA).send(hold);
    }
    runShell(runner, "yes | head -1 >/dev/null; grep -E '^Sig(Blk|Ign):' /proc/self/status | cat");
}

// Whether the mask named by key ("SigIgn:") in a /proc status holds
// SIGPIPE; nullopt when the text has no such mask.
std::optional<bool> maskHoldsSigpipe(const std::string& status, const std::string& key) {
    size_t at = status.find(key);
    if (at == std::string::npos) return std::nullopt;
    unsigned long long mask = std::stoull(status.substr(at + key.size()), nullptr, 16);
    return (mask & (1ULL << (SIGPIPE - 1))) != 0;
}

// The programs a program runs, through system() or exec, start with
// SIGPIPE as the program itself got it: neither ignored nor left blocked by
// a write of the library's own before, in whichever thread wrote. A
// pipeline that relies on the signal ends quietly, as it would from the
// shell ("yes" says "Broken pipe" otherwise).
TEST(ProgramsItRuns, GetSigpipeWithItsDefaultAction) {
    struct Case {
        const char* what;
        Runner runner;
        bool onAnotherThread;
    };
    const Case cases[] = {
        {"system()", Runner::SYSTEM, false},
        {"fork and exec", Runner::EXEC, false},
        {"system() on a thread that wrote", Runner::SYSTEM, true},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.run([c] {
            if (c.onAnotherThread) {
                std::thread writer(writeThenRunAPipeline, c.runner);
                writer.join();
            } else {
                writeThenRunAPipeline(c.runner);
            }
            return 0;
        });
        EXPECT_EQ(0, out.status) << c.what << ": " << out.stderrText;
        EXPECT_EQ("", out.stderrText) << c.what << ": a pipeline that relies on SIGPIPE";
        EXPECT_EQ(std::optional<bool>(false), maskHoldsSigpipe(out.stdoutText, "SigIgn:"))
            << c.what << ": SIGPIPE ignored in " << out.stdoutText;
        EXPECT_EQ(std::optional<bool>(false), maskHoldsSigpipe(out.stdoutText, "SigBlk:"))
            << c.what << ": SIGPIPE blocked in " << out.stdoutText;
    }
}

// Writes that fail once the program has asked to end say nothing of their
// own; the one line at the end says that the back end had gone before it
// delivered the program's text.
TEST(BackEndGone, AfterTheProgramAskedToEndFailedWritesAreSilent) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"die 0"}).run([]() -> int {
        scripted::waitForBackendExit();
        std::cout << "pending text flushed at exit";
        closeConsoleAndExit();
    });
    EXPECT_EQ(1, out.status);
    // The body collected the back end itself, so how it ended is not known.
    EXPECT_EQ("Back-end link: the back end ended before it had delivered the program's output; console text or "
              "pictures may be lost\n",
              out.stderrText);
}

// ---- Children of the system's fork ----

// What a shell run by a child of the system's fork holds of the link: it
// names, on the program's own standard output, each descriptor above 2
// that is one of the pipes the back end (process $1) has on 0, 1, 5 and 7,
// or the terminal /dev/tty. Descriptors the test itself passed on are not the
// link's and are not named.
const char* const LIST_LINK_DESCRIPTORS =
    "for fd in $(seq 3 255); do [ -e /proc/$$/fd/$fd ] || continue; held=$(readlink /proc/$$/fd/$fd); "
    "for end in 0 1 5 7; do [ \"$held\" = \"$(readlink /proc/$1/fd/$end)\" ] && "
    "echo \"held $fd: the pipe on the back end's $end\"; done; "
    "[ \"$held\" = /dev/tty ] && echo \"held $fd: the terminal\"; done; exit 0";

// Runs that shell, and returns the child's exit status.
int runLinkListingChild() {
    std::string backend = std::to_string(backend_driver::childOf(getpid(), 10));
    pid_t kid = ::fork();
    if (kid == 0) {
        execl("/bin/sh", "sh", "-c", LIST_LINK_DESCRIPTORS, "sh", backend.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return waitForChild(kid);
}

// A program that a child runs holds none of the link's descriptors, the
// trace's terminal among them, whether the trace is on or not.
TEST(ForkedChild, AProgramItRunsHoldsNoneOfTheLinksDescriptors) {
    for (const char* trace : {"false", "true"}) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.onTerminal().env("QVRTRACE", trace).run([] {
            scripted::report("the child ended with " + std::to_string(runLinkListingChild()));
            return 0;
        });
        EXPECT_EQ(0, out.status) << trace << ": " << out.stderrText;
        EXPECT_EQ("the child ended with 0\n", out.stdoutText) << "trace " << trace;
    }
}

// A child that waits for a reply of the back end ends with one line and
// status 1: the back end is its parent's, whose lines and replies stay
// whole; the child's end leaves them alone.
TEST(ForkedChild, AChildThatWaitsForAReplyEndsWithOneLineAndTheParentGoesOn) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"await", "send result:640"}).run([] {
        pid_t kid = ::fork();
        if (kid == 0) {
            LinkGuard hold;
            CommandLine("GWindow.getScreenWidth(").sendForReal(hold);
            _exit(0);
        }
        scripted::report("the child ended with " + std::to_string(waitForChild(kid)));
        LinkGuard hold;
        scripted::report(std::to_string(CommandLine("GWindow.getCanvasWidth(").id(&windowA).sendForReal(hold)));
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("the child ended with 1\n640.000000\n", out.stdoutText);
    EXPECT_EQ("Back-end link: the back end belongs to the process that started it; a child made by fork cannot "
              "use it\n",
              out.stderrText);
    EXPECT_THAT(out.received, ElementsAre("GWindow.getCanvasWidth(" + quotedId(&windowA) + ")"));
}

// Descriptor fd of the calling process becomes the writing end of a pipe
// whose reader is gone.
void pointAtAPipeNobodyReads(int fd) {
    int ends[2];
    if (::pipe(ends) != 0) _exit(90);
    ::close(ends[0]);
    ::dup2(ends[1], fd);
    ::close(ends[1]);
}

// What the calling thread holds of SIGPIPE: 0 nothing, 1 the signal
// blocked, 2 one pending.
int sigpipeHeld() {
    sigset_t blocked, pending;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigpending(&pending);
    if (sigismember(&blocked, SIGPIPE) == 1) return 1;
    return sigismember(&pending, SIGPIPE) == 1 ? 2 : 0;
}

// A child of the system's fork writes its text straight to the program's
// standard output or error, C's streams through the console's as much as
// cout and cerr, and so does the link its one line: where that is a pipe
// nobody reads any more, the write fails as every write of the library's
// own to a pipe does. The child goes on (SIGPIPE would end it with 141)
// holding no SIGPIPE afterwards, or ends with status 1 after its line.
TEST(ForkedChild, ItsTextToAPipeNobodyReadsFailsWithoutEndingIt) {
    struct Case {
        const char* what;
        int fd;
        void (*print)();
        int status;
    };
    const Case cases[] = {
        {"printf", STDOUT_FILENO, [] { std::printf("text\n"); }, 0},
        {"fputs to stderr", STDERR_FILENO, [] { std::fputs("text\n", stderr); }, 0},
        {"cout", STDOUT_FILENO, [] { std::cout << "text" << std::endl; }, 0},
        {"cerr", STDERR_FILENO, [] { std::cerr << "text\n"; }, 0},
        {"the link's line on a call to the back end", STDERR_FILENO,
         [] {
             LinkGuard hold;
             CommandLine("GWindow.getScreenWidth(").sendForReal(hold);
         },
         1},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.run([c] {
            pid_t kid = ::fork();
            if (kid == 0) {
                pointAtAPipeNobodyReads(c.fd);
                c.print();
                _exit(sigpipeHeld());
            }
            scripted::report("the child ended with " + std::to_string(waitForChild(kid)));
            return 0;
        });
        EXPECT_EQ(0, out.status) << c.what << ": " << out.stderrText;
        EXPECT_EQ("the child ended with " + std::to_string(c.status) + "\n", out.stdoutText) << c.what;
    }
}

// A SIGPIPE that a child holds back for itself, from a write of its own to
// a pipe nobody reads, stays pending when its text to such a pipe fails too.
TEST(ForkedChild, ASigpipeItHoldsBackForItselfOutlivesItsFailedText) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([] {
        pid_t kid = ::fork();
        if (kid == 0) {
            pointAtAPipeNobodyReads(STDOUT_FILENO);
            holdSigpipeBack();
            if (::write(STDOUT_FILENO, "own", 3) >= 0) _exit(91);
            std::cout << "text" << std::endl;
            sigset_t pending;
            sigpending(&pending);
            _exit(sigismember(&pending, SIGPIPE) == 1 ? 2 : 0);
        }
        scripted::report("the child ended with " + std::to_string(waitForChild(kid)));
        return 0;
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_EQ("the child ended with 2\n", out.stdoutText);
}

// ---- The end of the program ----

// A back end that writes its last console text well after the program has
// closed its command pipe: what the program's status finds on its standard
// output shows whether the program waited for it.
const std::vector<std::string> LATE_LAST_WORDS = {"eof", "sleep 300", "console last words"};

void failInThread() {
    error("thread failed");
}

std::vector<std::string> withLateLastWords(std::vector<std::string> steps) {
    steps.insert(steps.end(), LATE_LAST_WORDS.begin(), LATE_LAST_WORDS.end());
    return steps;
}

TEST(ProgramEnd, EveryWayOfEndingWaitsForTheBackEndsLastConsoleText) {
    struct Case {
        const char* how;
        std::vector<std::string> script;
        int (*body)();
        int status;
    };
    const std::vector<Case> cases = {
        {"Main returns", {}, [] { return 0; }, 0},
        {"Main returns a failure", {}, [] { return 3; }, 3},
        {"exit called", {}, []() -> int { std::exit(0); }, 0},
        {"closeConsoleAndExit", {}, []() -> int { closeConsoleAndExit(); }, 0},
        {"exitGraphics", {}, []() -> int { exitGraphics(); }, 0},
        {"the last window closed", {"await", "send event:lastWindowClosed"},
         []() -> int {
             waitForEvent(ACTION_CLASS);
             return 5;
         },
         0},
        {"an error escaping a thread", {},
         []() -> int {
             Thread t = fork(failInThread);
             join(t);
             return 5;
         },
         1},
        {"the crash report of an exception", {},
         []() -> int {
             setConsolePrintExceptions(true);
             throw std::runtime_error("crash");
         },
         128 + SIGABRT},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.script(withLateLastWords(c.script)).run(c.body);
        EXPECT_EQ(c.status, out.status) << c.how << ": " << out.stderrText;
        EXPECT_EQ("last words\n", out.stdoutAtStatus) << c.how;
        EXPECT_FALSE(out.backendTerminated) << c.how;
    }
}

// Text still in cout's buffer when user code calls exit reaches the back
// end before its input is closed.
TEST(ProgramEnd, TextPendingInCoutReachesTheBackEndWhenExitIsCalled) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.run([]() -> int {
        std::cout << "pending";
        std::exit(0);
    });
    EXPECT_EQ(0, out.status) << out.stderrText;
    EXPECT_THAT(out.received, ElementsAre("QVRConsole.print(\"pending\",false)"));
}

// A back end that does not end once its input is closed is sent SIGTERM 5
// seconds later and SIGKILL 2 seconds after that; the program says so in
// one line and ends. SIGCONT follows SIGTERM, so that a back end someone
// has stopped takes it too.
TEST(ProgramEnd, ABackEndThatDoesNotEndIsStoppedWithOneLine) {
    struct Case {
        const char* how;
        std::vector<std::string> script;
        bool endsOnTerm;
        double atLeastSeconds;
    };
    const std::vector<Case> cases = {
        {"ends on SIGTERM", {"eof", "sleep 60000"}, true, 5},
        {"ignores SIGTERM", {"ignoreterm", "eof", "sleep 60000"}, false, 7},
        {"stopped by SIGSTOP", {"eof", "stop"}, true, 5},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        auto start = std::chrono::steady_clock::now();
        scripted::Outcome out = scenario.script(c.script).run([] { return 0; });
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(0, out.status) << c.how;
        EXPECT_EQ(c.endsOnTerm, out.backendTerminated) << c.how;
        EXPECT_GE(seconds, c.atLeastSeconds) << c.how;
        EXPECT_LT(seconds, 40) << c.how;
        EXPECT_EQ("Back-end link: the back end did not end after the program and was stopped\n",
                  out.stderrAtStatus) << c.how;
    }
}

// The program says its last words and returns at once; the back end's last
// console text (from a stand-in that writes it on the program's standard
// output itself) comes late.
int printHello() {
    std::cout << "hello" << std::endl;
    return 0;
}

// A back end still at work is waited for, however long it takes: one that
// starts slowly, one that writes its last console text long after the
// program closed its command pipe (once stopped 5 seconds after it), and
// one that is ready to run all along but gets hardly any processor time.
TEST(ProgramEnd, ABackEndStillAtWorkIsWaitedFor) {
    struct Case {
        const char* how;
        std::vector<std::string> script;
    };
    const std::vector<Case> cases = {
        {"a slow start", {"work 6500", "eof", "console last words"}},
        {"a slow last write", {"eof", "work 6500", "console last words"}},
        {"starved of processor time", {"eof", "starved 7500", "console last words"}},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.script(c.script).run(printHello);
        EXPECT_EQ(0, out.status) << c.how << ": " << out.stderrText;
        EXPECT_EQ("last words\n", out.stdoutAtStatus) << c.how;
        EXPECT_EQ("", out.stderrAtStatus) << c.how;
        EXPECT_FALSE(out.backendTerminated) << c.how;
    }
}

// Many programs ending at once on a crowded machine, each back end writing
// its last console text past the old limit: every one delivers it.
TEST(ProgramEnd, FiftyProgramsInParallelAllDeliverTheirOutput) {
    const int count = 50;
    std::vector<std::unique_ptr<scripted::Scenario>> scenarios;
    for (int i = 0; i < count; i++) {
        scenarios.push_back(std::make_unique<scripted::Scenario>());
        scenarios.back()->script({"eof", "work 6000", "console last words"}).start(printHello);
    }
    int complete = 0;
    for (int i = 0; i < count; i++) {
        scripted::Outcome out = scenarios[size_t(i)]->collect();
        EXPECT_EQ(0, out.status) << "program " << i << ": " << out.stderrText;
        EXPECT_FALSE(out.backendTerminated) << "program " << i;
        complete += out.stdoutAtStatus == "last words\n";
    }
    EXPECT_EQ(count, complete);
}

// The back end says, outside the line protocol, that all the program's
// output is delivered: the program's wait ends there, though the back end
// lives on (on a desktop, for a console window the user has not read), and
// a delivery it says was incomplete makes the status a failure.
TEST(ProgramEnd, TheWaitEndsWhenTheBackEndSaysTheOutputIsDelivered) {
    struct Case {
        const char* how;
        const char* code;
        int status;
    };
    const std::vector<Case> cases = {
        {"all delivered", "0", 0},
        {"some lost", "74", 1},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out =
            scenario.script({"eof", "deliver " + std::string(c.code), "sleep 9000", "console after the status"})
                .run(printHello);
        EXPECT_EQ(c.status, out.status) << c.how << ": " << out.stderrText;
        // Well before the back end's end; a wait that took it for stalled would have stopped it.
        EXPECT_LT(out.secondsToStatus, 7.5) << c.how;
        EXPECT_EQ("", out.stdoutAtStatus) << c.how;
        EXPECT_EQ("", out.stderrAtStatus) << c.how;
        EXPECT_FALSE(out.backendTerminated) << c.how;
        EXPECT_THAT(out.backendEnv, HasSubstr("delivery=5\nfd5=open\n")) << c.how;
    }
}

// A back end that holds the program's text and does nothing with it, not
// even on SIGTERM, is still stopped; the program says the text may be lost,
// and fails.
TEST(ProgramEnd, AStoppedBackEndThatHeldTheProgramsTextMakesTheStatusAFailure) {
    scripted::Scenario scenario;
    scripted::Outcome out = scenario.script({"loseonterm", "eof", "sleep 60000"}).run(printHello);
    EXPECT_EQ(1, out.status);
    EXPECT_TRUE(out.backendTerminated);
    EXPECT_EQ("Back-end link: the back end stopped working before it had delivered the program's output and was "
              "stopped; console text or pictures may be lost\n",
              out.stderrAtStatus);
}

// A back end that ends without saying that the program's output is
// delivered, killed or of its own accord, has lost whatever it still held:
// once the program had given it anything, the program says so in one line,
// with how the back end ended, and fails. A program that gave it nothing
// has nothing to lose.
TEST(ProgramEnd, ABackEndThatEndsWithoutDeliveringIsSaidAndFailsTheProgram) {
    struct Case {
        const char* how;
        std::vector<std::string> script;
        int (*body)();
        int status;
        std::string said;
    };
    const std::string ended = "Back-end link: the back end ended before it had delivered the program's output";
    const std::string lost = "; console text or pictures may be lost\n";
    const std::vector<Case> cases = {
        {"killed at the end", {"eof", "kill"}, printHello, 1, ended + " (killed by signal 9)" + lost},
        {"ended with a failure", {"eof", "die 1"}, printHello, 1, ended + " (exit status 1)" + lost},
        {"ended with success but without saying so", {"eof", "die 0"}, printHello, 1,
         ended + " (exit status 0)" + lost},
        {"killed, the program failing too", {"eof", "kill"}, [] { return 3; }, 3, ""},
        {"killed, given nothing", {"eof", "kill"}, [] { return 0; }, 0, ""},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.script(c.script).run(c.body);
        EXPECT_EQ(c.status, out.status) << c.how;
        EXPECT_EQ(c.said, out.stderrText) << c.how;
    }
}

// A back end killed while it writes a picture leaves its temporary file,
// which it named to the program before it made it: that file goes, and no
// other, for other programs may write into the same folder. A file the back
// end said is no longer its own stays. When no name was told, the line
// names the picture folder.
TEST(ProgramEnd, TheUnfinishedPictureOfAKilledBackEndIsRemovedAndNoOtherFile) {
    struct Case {
        const char* how;
        bool named;             // the back end names its file and makes it
        bool thenNoneLeft;      // and then says that no file named is left
    };
    const std::vector<Case> cases = {
        {"named", true, false},
        {"named, then none left", true, true},
        {"not named", false, false},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        const std::string pictures = scenario.folder() + "/pictures";
        ASSERT_EQ(0, ::mkdir(pictures.c_str(), 0755));
        const std::string named = pictures + "/.scenario-1.png.k2xq9.tmp";
        const std::string another = pictures + "/.scenario-1.png.ab3c4.tmp";
        writeWholeFile(another, "another program's picture, still being written");
        std::vector<std::string> script = {"eof"};
        if (c.named) script.push_back("picture " + named);
        if (c.thenNoneLeft) script.push_back("nopicture");
        script.push_back("kill");
        scripted::Outcome out = scenario.env("TVK_PICTURE_DIR", pictures).script(script).run(printHello);
        EXPECT_EQ(1, out.status) << c.how;
        EXPECT_EQ("Back-end link: the back end ended before it had delivered the program's output (killed by signal "
                  "9); console text or pictures may be lost" +
                      (c.named ? "" : "; an unfinished picture may be left in " + pictures) + "\n",
                  out.stderrText)
            << c.how;
        bool namedLeft = ::access(named.c_str(), F_OK) == 0;
        EXPECT_EQ(c.named && c.thenNoneLeft, namedLeft) << c.how;
        EXPECT_EQ(0, ::access(another.c_str(), F_OK)) << c.how;
    }
}

void scanANumberThatNeverComes() {
    int number = 0;
    std::scanf("%d", &number);
}

// The back end ends with status 74 when it could not write console text
// (it has said why on standard error): the program's status is then a
// failure, its own when it had one, also while another thread waits inside
// scanf for a typed line and so holds C's stdin.
TEST(ProgramEnd, ConsoleTextTheBackEndCouldNotWriteMakesTheStatusAFailure) {
    struct Case {
        const char* how;
        int (*body)();
        int status;
    };
    const std::vector<Case> cases = {
        {"Main returns 0", [] { return 0; }, 1},
        {"Main returns 3", [] { return 3; }, 3},
        {"exit(0) called", []() -> int { std::exit(0); }, 1},
        {"exit(3) called", []() -> int { std::exit(3); }, 3},
        {"exit(3) called while a thread waits in scanf", []() -> int {
             fork(scanANumberThatNeverComes);
             while (!getPlatform()->isBlockedForConsoleIO()) usleep(1000);
             std::exit(3);
         }, 3},
        {"closeConsoleAndExit", []() -> int { closeConsoleAndExit(); }, 1},
    };
    for (const Case& c : cases) {
        scripted::Scenario scenario;
        scripted::Outcome out = scenario.script({"eof", "die 74"}).run(c.body);
        EXPECT_EQ(c.status, out.status) << c.how << ": " << out.stderrText;
        EXPECT_EQ("", out.stderrText) << c.how;
    }
}

} // namespace
