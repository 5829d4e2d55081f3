/*
 * backend_driver.h: the driver that the back end's tests share. Each test
 * starts "java -jar tvk.jar", writes command lines as the library writes
 * them, and checks the exact lines that come back, the console streams and
 * the pixels of the pictures it writes. Pictures are read back through the
 * back end's own image loading (a buffered image's pixel payload), which
 * decodes them with the JDK's PNG reader, independent of the writer under test.
 *
 *     auto r = runCommands(openWindow(800, 600) + "GWindow.getCanvasWidth(\"0x1\")\n");
 *     EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", "result:800"}));
 */
#ifndef _backend_driver_h
#define _backend_driver_h

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>    // the expect helpers below report through it

#include "support/split_lines.h"
#include "support/temp_folder.h"

class ChildProcess;

namespace backend_driver {

// ---------------------------------------------------------------------------
// Running the back end

struct Launch {
    std::string commands;                   // written to the back end's standard input, then closed
    std::vector<std::string> env;           // NAME=value settings added for this run
    bool consoleFds = false;                // give it the program's console on descriptors 3 and 4
    std::string consoleInput;               // what the program's standard input holds
    std::string programName = "backendtest";
    std::string folder;                     // its current folder; "" keeps the test's
};

struct Result {
    std::string out;        // the reply pipe
    std::string err;        // standard error (shared with the program)
    std::string console;    // the program's standard output (descriptor 4)
    int status = -1;        // exit status, or 128 + signal
    bool timedOut = false;
};

// One running back end, "java -jar tvk.jar <program>", with every pipe
// pumped without blocking (support/child_process.h).
class BackendProcess {
public:
    explicit BackendProcess(const Launch& launch);
    ~BackendProcess();

    void send(const std::string& text);
    // Writes what was sent so far, for a command whose answer waits on something else (a user).
    void deliver(double seconds = 30);
    void closeInput();

    // The next reply line, or "<timeout>" when none comes within the limit.
    std::string readLine(double seconds = 30);

    void signal(int sig);
    int processId() const;

    // Waits for the back end to end (killing it after the limit) and returns all it wrote.
    Result finish(double seconds = 60);

private:
    std::unique_ptr<ChildProcess> child;
    bool console;                           // descriptors 3 and 4 are the program's console
    std::string::size_type consumed = 0;
};

Result runBackend(const Launch& launch);
Result runCommands(const std::string& commands, std::vector<std::string> env = {});

// ---------------------------------------------------------------------------
// Pixel payloads

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Width line, height line, then "#RRGGBB" per pixel, row by row.
Picture parsePayload(const std::string& base64);

// The pixels of picture files, as one back end loads them into buffered images.
std::vector<Picture> readPictures(const std::vector<std::string>& paths);
Picture readPicture(const std::string& path);

constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;
// Controls are drawn as a grey edge around a light face, a slider's knob over its groove; regions lie on a
// background of their own.
constexpr uint32_t EDGE = 0x7A7A7A, FACE = 0xEEEEEE, REGION = 0xD4D4D4, GROOVE = 0xC8C8C8;

// The commands that open window 0x1 of the size given, with top compound 0x2.
std::string openWindow(int width, int height);

// Replaces every whole quoted id "from" by "to".
std::string renameId(std::string text, const std::string& from, const std::string& to);

// Draws each set of commands in a window of its own (window "0x1" with top
// compound "0x2" as the commands name them), closing it after its commands, all
// in one back end; returns the windows' pictures in order.
std::vector<Picture> picturesOf(const std::vector<std::string>& commandSets, int width = 200, int height = 100);
Picture pictureOf(const std::string& commands, int width = 200, int height = 100);

std::string hex(uint32_t rgb);

// The checkerboard's picture: 800 by 600, cells of 100 by 75, red in the top-left corner.
void expectCheckerboard(const Picture& p);

// The exact lines that the library sends for one square of the checkerboard.
std::string fillRect(int x, int y, int w, int h, const std::string& colour, const std::string& id = "0x7f10");

// An event line without its time argument (the second, or the last for an
// action event), which differs from run to run.
std::string withoutTime(const std::string& line);

// ---------------------------------------------------------------------------
// Tables of cases

// A query and the whole reply line it must get, after the commands that set its objects up.
struct QueryCase {
    const char* name;
    std::string commands;
    std::string query;
    std::string expected;
};

// Runs every case in one back end: each makes its objects afresh, and a create replaces an old id.
void expectReplies(const std::vector<QueryCase>& cases);

// A pixel of a picture, the colour it must have, and what it shows.
struct Probe {
    int x, y;
    uint32_t rgb;
    const char* what = "";
};

// Checks each probe of the picture; the failures name the case and the probe.
void expectPixels(const Picture& p, const std::vector<Probe>& probes, const std::string& name = "");

// Commands that draw in window "0x1" (top compound "0x2"), and pixels that its picture must have.
struct PictureCase {
    const char* name;
    std::string commands;
    std::vector<Probe> probes;
};

// Draws each case in a 200 by 100 window of its own and checks its probes; the
// pictures go to a caller that checks more (in ASSERT_NO_FATAL_FAILURE).
void expectProbes(const std::vector<PictureCase>& cases, std::vector<Picture>* pictures = nullptr);

}  // namespace backend_driver

#endif
