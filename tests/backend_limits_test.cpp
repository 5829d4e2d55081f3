/*
 * Programs built with the library at the edges of what the back end takes:
 * compounds nested ten thousand deep are painted and saved, whichever end
 * they are built from, and command lines longer than the back end takes are
 * refused at once instead of being sent and waited on for ever, a reply of
 * megabytes comes back whole whatever the JVM writes of its own, and a back
 * end short of memory says so and fails the program rather than drop its
 * images in silence, or its text, or hang.
 */
#include <csignal>    // a program or back end that hangs is killed

#include <gmock/gmock.h>

#include "support/running_program.h"

using namespace backend_driver;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

namespace {

const char* const PROGRAM = TVK_LIMITS_PROGRAM;

std::string programName() {
    std::string path = PROGRAM;
    return path.substr(path.rfind('/') + 1);
}

TEST(BackendLimits, CompoundsNestedTenThousandDeepArePaintedAndSaved) {
    for (const char* order : {"outside-in", "inside-out"}) {
        TempFolder dir;
        RunningProgram program(PROGRAM, {"TVK_PICTURE_DIR=" + dir.path}, dir, {"nested", order});
        program.closeInput();
        ASSERT_EQ(program.wait(120), 0) << order << ": " << program.errors();
        EXPECT_EQ(program.errors(), "") << order;
        // The red rectangle of the deepest compound lies about (100, 50) to
        // (120, 60), the blue one of the middle one about (50, 25) to (70, 35):
        // the probes keep a pixel or more from their edges.
        Picture p = readPicture(dir.file(programName() + "-1.png"));
        ASSERT_EQ(p.pixels.size(), 200u * 100u) << order;
        expectPixels(p, {
            {110, 55, RED, "the deepest compound's rectangle"},
            {102, 52, RED, "near its top-left corner"},
            {118, 58, RED, "near its bottom-right corner"},
            {98, 55, WHITE, "left of it"},
            {122, 55, WHITE, "right of it"},
            {110, 48, WHITE, "above it"},
            {110, 62, WHITE, "below it"},
            {60, 30, BLUE, "the rectangle of the compound halfway down"},
            {10, 5, WHITE, "where nothing lies"},
        }, order);
    }
}

// The back end drops a line longer than it takes; the program would wait
// for the reply for ever. The wait below only keeps a hang from holding up
// the suite.
TEST(BackendLimits, CommandLinesTooLongForTheBackEndAreRefusedAndTheLinkGoesOn) {
    TempFolder dir;
    RunningProgram program(PROGRAM, {}, dir, {"long-lines"});
    program.closeInput();
    ASSERT_EQ(program.wait(120), 0) << program.errors();
    std::vector<std::string> lines = splitLines(program.output());
    ASSERT_EQ(lines.size(), 3u) << program.output();
    const std::string refusal = ": the command line would be [0-9]+ bytes long, "
                                "longer than the 268435456 bytes the back end takes";
    EXPECT_THAT(lines[0], MatchesRegex("image: GImage.create" + refusal));
    EXPECT_THAT(lines[1], MatchesRegex("text area: GTextArea.setText" + refusal));
    EXPECT_EQ(lines[2], "text area holds 0 bytes");
}

// Teachers and tools may have the JVM write its log on its standard output
// (_JAVA_OPTIONS=-Xlog:...): the log reaches standard error, and the replies
// come back whole, a 2 MB text among them. Besides the stops of its threads,
// which come as they come, the log names each class loaded, the back end's
// own among them, so there surely is a log.
TEST(BackendLimits, TheJvmsOwnLogReachesStandardErrorAndNeverTheReplies) {
    TempFolder dir;
    RunningProgram program(PROGRAM, {"_JAVA_OPTIONS=-Xlog:safepoint,class+load"}, dir, {"round-trip"});
    program.closeInput();
    EXPECT_EQ(program.wait(120), 0) << program.errors().substr(0, 2000);
    EXPECT_EQ(program.output(), "text area gives back 2000010 bytes, the same\n");
    EXPECT_THAT(program.errors(), ContainsRegex("\\[class,load *\\] tvk\\.Main "));
}

// Images of 2048 by 2048 take 16 MB each in the back end: a back end given
// 32 MB holds one at most. What it could not make is said once, with what
// to do about it, and the program ends with a failure, as when its output
// is lost, however many images it went without. So too when the images the
// program keeps fill the back end's memory, and every step of a command
// (reading it, making it, telling of it) is short of memory.
TEST(BackendLimits, ImagesTheBackEndHasNoMemoryForAreSaidOnceAndFailTheProgram) {
    struct Case {
        const char* what;
        const char* count;
        const char* side;
        std::string named;      // how the line names what was not carried out, a pattern
    };
    const std::string created = "GBufferedImage.create\\(\"0x[0-9a-f]+\", 0, 0, ";
    const std::vector<Case> cases = {
        {"four large images", "4", "2048", created + "2048, 2048, 16777215\\)"},
        // With the heap full, the command may have no memory left to be named.
        {"small images kept until they fill its memory", "2000", "64",
         "(" + created + "64, 64, 16777215\\)|a command the back end had no memory for)"},
    };
    const std::string said = "tvk.jar: out of memory (the back end may use about ";
    for (const Case& c : cases) {
        TempFolder dir;
        RunningProgram program(PROGRAM, {"_JAVA_OPTIONS=-Xmx32m"}, dir, {"images", c.count, c.side});
        program.closeInput();
        EXPECT_EQ(program.wait(60), 1) << c.what << ": " << program.errors();
        std::string errors = program.errors();
        EXPECT_THAT(errors, HasSubstr(said)) << c.what;
        EXPECT_EQ(errors.find(said), errors.rfind(said)) << c.what << ": said more than once: " << errors;
        EXPECT_THAT(errors, Not(HasSubstr("Exception"))) << c.what;
        EXPECT_THAT(errors, MatchesRegex("(.|\n)*MB\\): " + c.named +
                                         " was not carried out, nor will be later commands that need more; give "
                                         "the back end more memory, for example by starting the program with "
                                         "_JAVA_OPTIONS=-Xmx256m\n(.|\n)*"))
            << c.what;
    }
}

// A back end given 32 MB has no room for a line of 30 MB: it drops the line
// and reads on, so the program, which goes on writing, is never held by the
// pipe, and hears of the text it did not get. The back end ends with the program.
TEST(BackendLimits, ALineTheBackEndHasNoMemoryToReadIsSaidAndFailsTheProgramWhichGoesOn) {
    TempFolder dir;
    RunningProgram program(PROGRAM, {"_JAVA_OPTIONS=-Xmx32m"}, dir, {"long-text", "30000000"});
    pid_t backend = program.backend(30);
    ASSERT_GT(backend, 0) << program.errors();
    program.closeInput();
    int status = program.wait(60);
    if (status < 0) {
        ADD_FAILURE() << "the program still waits: " << program.errors();
        program.signal(SIGKILL);
    }
    EXPECT_EQ(status, 1) << program.errors();
    EXPECT_EQ(program.output(), "text area holds 0 bytes\n");
    // The line is the text's 30,000,000 bytes and the call around them, whose id is the object's address.
    EXPECT_THAT(program.errors(), ContainsRegex("MB\\): a command line of 300000[0-9][0-9] bytes \\(GTextArea\\.setText"
                                                "\\(\"0x[0-9a-f]+\", \"y+\\.\\.\\.\\) was not carried out, nor will be "
                                                "later commands that need more"));
    if (!processEnds(backend, 10)) {
        ADD_FAILURE() << "the back end outlived the program";
        kill(backend, SIGKILL);
    }
}

}  // namespace
