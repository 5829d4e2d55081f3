/*
 * Threads end to end: a program built with the library draws and waits for
 * events from several threads through the real launch, link and tvk.jar
 * (tests/backend_threads_program.cpp). Eight threads drawing their own
 * parts give the picture that one thread gives, and the back end's log
 * names no line it could not read.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

struct ThreadsRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string log;        // the back end's log (TVK_LOG)
    std::string picture;    // the path of the window's picture
};

// Runs the program from its own folder, beside tvk.jar, with its pictures
// and the back end's log kept in dir. Standard output goes to a file, which
// is complete when the status arrives.
ThreadsRun runThreadsProgram(const TempFolder& dir, const std::string& arguments) {
    std::string program = TVK_THREADS_PROGRAM;
    std::string folder = program.substr(0, program.rfind('/'));
    std::string name = program.substr(program.rfind('/') + 1);
    std::string command = "cd '" + folder + "' && TVK_PICTURE_DIR='" + dir.path + "' TVK_LOG='" +
                          dir.file("log.txt") + "' ./" + name + " " + arguments + " </dev/null >'" +
                          dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
    int status = std::system(command.c_str());
    ThreadsRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readWholeFile(dir.file("out.txt"));
    run.err = readWholeFile(dir.file("err.txt"));
    run.log = readWholeFile(dir.file("log.txt"));
    run.picture = dir.file(name + "-1.png");
    return run;
}

// How many lines of the back end's log report a command it could not use,
// and the first of them.
std::string unreadLines(const std::string& log) {
    int count = 0;
    std::string first;
    for (const std::string& line : splitLines(log)) {
        if (line.find("malformed") != std::string::npos || line.find("unknown command") != std::string::npos) {
            if (count++ == 0) first = line;
        }
    }
    return count == 0 ? "" : std::to_string(count) + " unread lines, the first: " + first;
}

TEST(ThreadsEndToEnd, EightThreadsDrawingTheirOwnBandsGiveTheOneThreadPicture) {
    TempFolder oneDir, eightDir;
    ThreadsRun one = runThreadsProgram(oneDir, "draw 1");
    ThreadsRun eight = runThreadsProgram(eightDir, "draw 8");
    ASSERT_EQ(0, one.status) << one.err;
    ASSERT_EQ(0, eight.status) << eight.err;
    EXPECT_EQ("", unreadLines(eight.log));
    std::vector<Picture> pictures = readPictures({one.picture, eight.picture});
    ASSERT_EQ(400, pictures[0].width);
    ASSERT_EQ(160, pictures[0].height);
    // Each band in its own colour, in the single thread's picture too, and
    // the row between two bands white.
    const uint32_t bandColors[] = {RED, GREEN, BLUE, BLACK, 0x00FFFF, 0xFF00FF, 0xFFC800, 0x999999};
    for (int band = 0; band < 8; band++) {
        for (int x : {0, 199, 399}) {
            EXPECT_EQ(hex(bandColors[band]), hex(pictures[0].at(x, band * 20 + 10))) << "band " << band << " at x " << x;
            EXPECT_EQ(hex(WHITE), hex(pictures[0].at(x, band * 20 + 19))) << "below band " << band << " at x " << x;
        }
    }
    ASSERT_EQ(pictures[0].pixels.size(), pictures[1].pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < pictures[0].pixels.size(); i++) {
        if (pictures[0].pixels[i] != pictures[1].pixels[i]) differing++;
    }
    EXPECT_EQ(0u, differing) << "pixels that differ between the one-thread and the eight-thread picture";
}

// Main waits for a tick of a timer that only the other thread starts; the
// other thread, trying to take events meanwhile, is told why it cannot.
TEST(ThreadsEndToEnd, AWaitForATimerThatAnotherThreadStartsEndsWithItsTick) {
    TempFolder dir;
    ThreadsRun run = runThreadsProgram(dir, "events");
    EXPECT_EQ(0, run.status) << run.err;
    const std::string busy = ": another thread is already waiting for an event"
                             " (only one thread at a time can take events)";
    EXPECT_EQ("second wait: waitForEvent" + busy + "\npoll: getNextEvent" + busy +
                  "\ntick from the other thread's timer\n",
              run.out);
    EXPECT_EQ("", unreadLines(run.log));
}

} // namespace
