/*
 * The back end's user script (TVK_SCRIPT): which files it reads, and the
 * steps it skips, each said in one line on standard error.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// The largest script the back end reads, in bytes.
constexpr size_t MAX_SCRIPT = 1 << 20;
// A back end that reads its script as it should answers within seconds.
constexpr double PATIENCE = 20;

const std::string ACK = "result:___qvr___ack___";

std::string notRead(const std::string& path, const std::string& why) {
    return "tvk.jar: TVK_SCRIPT=" + path + " is not read (" + why + "); the program runs without a script\n";
}

// A window, then a request that a script step would answer: only the
// acknowledgement comes back when no script is played.
const std::string ASK_FOR_A_STEP = openWindow(10, 10) + "GEvent.getNextEvent(1023)\n";

// Runs the back end with the script setting given and its command pipe open
// to the end, as a program keeps it. The window's picture is kept, so that the
// only line on standard error can be about the script.
Result runWithScript(const std::string& script) {
    TempFolder pictures;
    Launch launch;
    launch.env = {"TVK_SCRIPT=" + script, "TVK_PICTURE_DIR=" + pictures.path};
    BackendProcess backend(launch);
    backend.send(ASK_FOR_A_STEP);
    return backend.finish(PATIENCE);
}

// A script of exactly `size` bytes whose first step is a click at (3, 4); a comment fills the rest.
std::string clickScriptOfSize(size_t size) {
    std::string script = "click 3 4\n#";
    script += std::string(size - script.size() - 1, 'x');
    return script + "\n";
}

TEST(BackendScript, AScriptThatIsNoRegularFileIsSaidInOneLineAndNotPlayed) {
    TempFolder dir;
    const std::string fifo = dir.file("fifo"), fedFifo = dir.file("fed-fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fedFifo.c_str(), 0600), 0);
    // A writer that holds the second pipe open with a step in it: a reader would take the step and then wait for more.
    int writer = open(fedFifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "click 1 2\n", 10), 10);

    struct Case {
        std::string path;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", "it is a character device, not a regular file"},
        {"/dev/urandom", "it is a character device, not a regular file"},
        {fifo, "it is a named pipe, not a regular file"},
        {fedFifo, "it is a named pipe, not a regular file"},
        {dir.path, "it is a folder, not a file"},
        {dir.file("missing"), "there is no such file"},
    };
    for (const Case& c : cases) {
        Result r = runWithScript(c.path);
        EXPECT_FALSE(r.timedOut) << c.path;
        EXPECT_EQ(r.status, 0) << c.path << ": " << r.err;
        EXPECT_EQ(r.err, notRead(c.path, c.why)) << c.path;
        EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", ACK})) << c.path;
    }
    close(writer);
}

TEST(BackendScript, AScriptOfAtMostTheLimitIsPlayedAndALargerOneIsNotRead) {
    TempFolder dir;
    writeWholeFile(dir.file("at-limit"), clickScriptOfSize(MAX_SCRIPT));
    writeWholeFile(dir.file("over-limit"), clickScriptOfSize(MAX_SCRIPT + 1));

    Result atLimit = runWithScript(dir.file("at-limit"));
    EXPECT_EQ(atLimit.err, "");
    auto replies = splitLines(atLimit.out);
    ASSERT_EQ(replies.size(), 5u) << atLimit.out;
    EXPECT_EQ(withoutTime(replies[1]), "event:mousePressed(\"0x1\", 0, 3, 4)");

    Result overLimit = runWithScript(dir.file("over-limit"));
    EXPECT_FALSE(overLimit.timedOut);
    EXPECT_EQ(overLimit.status, 0);
    EXPECT_EQ(overLimit.err, notRead(dir.file("over-limit"),
                                     "it holds 1048577 bytes, more than the 1048576 a script may hold"));
    EXPECT_EQ(splitLines(overLimit.out), (std::vector<std::string>{"result:ok", ACK}));
}

// Every step that cannot be played is named by its line (blank and comment
// lines count), and the step after it is played in its place, as if it were
// not there.
TEST(BackendScript, StepsThatCannotBePlayedAreSkippedWithTheirLineNamed) {
    TempFolder dir;
    const std::string script = dir.file("steps");
    writeWholeFile(script,
              "# mistyped steps\n"            // 1
              "click 1e309 -1e309\n"          // 2
              "click NaN nan\n"               // 3
              "mouse moved inf 3\n"           // 4
              "\n"                            // 5
              "click 1 x\n"                   // 6
              "click -inf 2\r\n"              // 7: a line may end as on Windows
              "key abc\n"                     // 8
              "click 5\n"                     // 9
              "mouse flown 1 2\n"             // 10
              "window two\n"                  // 11
              "clik 1 2\n"                    // 12
              "click 7 8\n"                   // 13: the first step played
              "key 1e309\n"                   // 14
              "mouse dragged 9 -10.5\n");     // 15
    // Each request plays one step when nothing it takes is queued: the
    // first plays the click of line 13, whose press and release the second
    // takes, and the third plays the drag of line 15.
    std::string commands = openWindow(100, 100) + "GEvent.getNextEvent(512)\nGEvent.getNextEvent(256)\n" +
                           "GEvent.getNextEvent(256)\n";
    auto r = runCommands(commands, {"TVK_SCRIPT=" + script, "TVK_PICTURE_DIR=" + dir.path});
    std::vector<std::string> replies;
    for (auto& line : splitLines(r.out)) replies.push_back(withoutTime(line));
    EXPECT_EQ(replies, (std::vector<std::string>{
                           "result:ok",
                           "event:mouseClicked(\"0x1\", 0, 7, 8)", ACK,
                           "event:mousePressed(\"0x1\", 0, 7, 8)", "event:mouseReleased(\"0x1\", 0, 7, 8)", ACK,
                           "event:mouseDragged(\"0x1\", 0, 9, -10.5)", ACK}))
        << r.out;

    struct Skipped {
        int line;
        std::string step, why;
    };
    const std::vector<Skipped> skipped = {
        {2, "click 1e309 -1e309", "1e309 is not a finite number"},
        {3, "click NaN nan", "NaN is not a finite number"},
        {4, "mouse moved inf 3", "inf is not a finite number"},
        {6, "click 1 x", "x is not a number"},
        {7, "click -inf 2", "-inf is not a finite number"},
        {8, "key abc", "abc is not a whole number"},
        {9, "click 5", "the step is written click X Y"},
        {10, "mouse flown 1 2", "the step is written mouse pressed|released|clicked|moved|dragged X Y"},
        {11, "window two", "two is not a whole number"},
        {12, "clik 1 2", "clik is not a script step"},
        {14, "key 1e309", "1e309 is not a whole number"},
    };
    std::string expected;
    for (auto& s : skipped) {
        expected += "tvk.jar: script " + script + ", line " + std::to_string(s.line) + ": " + s.why + "; the step \"" +
                    s.step + "\" is skipped\n";
    }
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.status, 0);
}

}  // namespace
