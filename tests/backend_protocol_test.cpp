/*
 * The back end's line protocol, whatever the command: which commands get a
 * final line and which never do, how argument texts are read, how the end
 * of the command pipe ends it, and what becomes of a line the back end has
 * no memory for.
 */
#include <gmock/gmock.h>

#include "private/link/backendlimits.h"     // the library sends no longer line
#include "support/backend_driver.h"
#include "support/command_catalogue.h"

using namespace backend_driver;
using testing::HasSubstr;

namespace {

TEST(BackendProtocol, EachWaitingCommandGetsExactlyItsFinalLine) {
    struct Case {
        const char* name;
        std::string commands;
        std::vector<std::string> expected;
    };
    const std::string window = openWindow(800, 600);
    const std::vector<Case> cases = {
        {"window creation answers ok", window, {"result:ok"}},
        {"canvas size", window + "GWindow.getCanvasWidth(\"0x1\")\nGWindow.getCanvasHeight(\"0x1\")\n",
         {"result:ok", "result:800", "result:600"}},
        {"screen size without a display", "GWindow.getScreenWidth()\nGWindow.getScreenHeight()\n",
         {"result:1920", "result:1080"}},
        {"query about an unknown id", "GWindow.getCanvasWidth(\"0x99\")\nGObject.getBounds(\"0x98\")\n",
         {"error:No such window: 0x99", "error:No such object: 0x98"}},
        {"query about a deleted object",
         "GRect.create(\"0x5\", 1, 1)\nGObject.delete(\"0x5\")\nGObject.contains(\"0x5\", 0, 0)\n",
         {"error:No such object: 0x5"}},
        {"malformed query", "GObject.contains(\"0x5\", 1)\n",
         {"error:Malformed command: GObject.contains(\"0x5\", 1)"}},
        {"a create for an existing id replaces it",
         "GRect.create(\"0x5\", 10, 10)\nGOval.create(\"0x5\", 30, 40)\nGObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, 0, 30, 40)"}},
        {"special numbers are read", "GRect.create(\"0x5\", inf, 2)\nGObject.setLocation(\"0x5\", -0, nan)\n"
                                     "GObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, nan, inf, 2)"}},
        {"negative nan and infinity", "GRect.create(\"0x5\", 1, 2)\nGObject.setLocation(\"0x5\", -inf, -nan)\n"
                                      "GObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(-inf, nan, 1, 2)"}},
        {"exponent forms", "GRect.create(\"0x5\", 1e+07, 1e-05)\nGObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, 0, 10000000, 0.00001)"}},
        {"pause answers ok", "GTimer.pause(0)\nGTimer.pause(5)\n", {"result:ok", "result:ok"}},
        {"a compound is never added into itself",
         "GCompound.create(\"0x5\")\nGCompound.create(\"0x6\")\nGCompound.add(\"0x5\", \"0x6\")\n"
         "GCompound.add(\"0x6\", \"0x5\")\nGCompound.add(\"0x5\", \"0x5\")\nGObject.getBounds(\"0x5\")\n",
         {"result:GRectangle(0, 0, 0, 0)"}},
        {"event request with nothing queued", "GEvent.getNextEvent(1023)\n", {"result:___qvr___ack___"}},
    };
    for (auto& c : cases) {
        auto r = runCommands(c.commands);
        EXPECT_EQ(splitLines(r.out), c.expected) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(BackendProtocol, EveryCommandOfTheLibraryIsKnownAndAnsweredAsTheLibraryWaits) {
    // The sample line of every command of the catalogue, in the form the
    // library writes it, and whether the library waits for its answer. A
    // command the back end does not know, or whose arguments it reads
    // otherwise, is logged; one that answers when the library does not wait,
    // or the other way round, puts every later reply out of step: a fence
    // after each line shows which command answered. The line that ends the
    // back end goes last.
    std::vector<CatalogueCommand> cases, ending;
    for (const CatalogueCommand& c : commandCatalogue()) (c.waits == "ends" ? ending : cases).push_back(c);
    ASSERT_EQ(ending.size(), 1u) << "the catalogue has one line that ends the back end";
    // Like a program, each line's answer is read before the next line goes
    // out. The back end runs in a folder of its own, where the image is saved.
    TempFolder dir;
    Launch launch;
    launch.env = {"TVK_LOG=" + dir.file("log")};
    launch.folder = dir.path;
    BackendProcess backend(launch);
    auto nextFinalLine = [&] {
        std::string line;
        do {
            line = backend.readLine();
        } while (line.rfind("result:", 0) != 0 && line.rfind("error:", 0) != 0 && line != "<timeout>");
        return line;
    };
    const std::string fence = "GWindow.getScreenHeight()", fenceReply = "result:1080";
    for (auto& c : cases) {
        backend.send(c.sample + "\n" + fence + "\n");
        std::string answer = c.answers() ? nextFinalLine() : "";
        if (answer == "<timeout>" || nextFinalLine() != fenceReply) {
            ADD_FAILURE() << c.sample << (c.answers() ? " got no answer" : " answered");
            break;
        }
    }
    backend.send(ending[0].sample + "\n");
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(nextFinalLine(), "<timeout>") << "the exit command answered";
    std::string logged = readWholeFile(dir.file("log"));
    EXPECT_EQ(logged.find("unknown command"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("malformed command"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("command failed"), std::string::npos) << logged;
}

TEST(BackendProtocol, CommandsThatDoNotWaitNeverGetALine) {
    // Malformed, unknown and well-formed commands alike; the final query shows the
    // back end read past all of them and answered nothing else.
    const std::string commands = openWindow(100, 100) +
        "GObject.setLocation(\"0x77\", 1, 2)\n"          // unknown id
        "GObject.setLocation(\"0x2\", 1)\n"              // missing argument
        "GObject.setFilled(\"0x2\", 1)\n"                // not a boolean word
        "GObject.setColor(\"0x2\", \"no such colour\")\n"
        "GRect.create(\"0x3\", 10)\n"
        "Nonsense.command(1, 2)\n"
        "no parenthesis at all\n"
        "\n"
        "GWindow.draw(\"0x1\", \"0x404\")\n"
        "GCompound.add(\"0x3\", \"0x2\")\n"              // 0x3 was never made
        "GWindow.getScreenWidth()\n";
    TempFolder dir;
    auto r = runCommands(commands, {"TVK_LOG=" + dir.file("log")});
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:ok", "result:1920"}));
    std::string logged = readWholeFile(dir.file("log"));
    EXPECT_NE(logged.find("malformed command"), std::string::npos) << logged;
    EXPECT_NE(logged.find("unknown command: Nonsense.command(1, 2)"), std::string::npos) << logged;
    EXPECT_NE(logged.find("no object 0x77"), std::string::npos) << logged;
}

TEST(BackendProtocol, AReplyStaysOneLineWhateverItsTextHolds) {
    // A file name with a line break (the quoted form carries one) comes back in
    // the error line; the break must not end that line early, nor let the rest of
    // the name pass for a result line of its own.
    auto r = runCommands(
        "GBufferedImage.create(\"0x5\", 0, 0, 2, 2, 0)\n"
        "GBufferedImage.load(\"0x5\", \"x\\nresult:forged\\n\")\n"
        "GWindow.getScreenWidth()\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{
        "error:Cannot read the image file x result:forged ", "result:1920"}));
}

TEST(BackendProtocol, TextArgumentsAreReadAsTheProgramWritesThem) {
    // A raw label text runs to the line's closing quote and parenthesis, quotes and
    // backslashes included; the quoted form of the same text must measure the same.
    auto r = runCommands(
        "GLabel.create(\"0x5\", \"say \"hi\" \\ done\")\nGLabel.getGLabelSize(\"0x5\")\n"
        "GLabel.setLabel(\"0x5\", \"say \\042hi\\042 \\\\ done\")\nGLabel.getGLabelSize(\"0x5\")\n"
        "GLabel.setLabel(\"0x5\", \"say hi  done\")\nGLabel.getGLabelSize(\"0x5\")\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 3u) << r.out << r.err;
    EXPECT_EQ(replies[0].rfind("result:GDimension(", 0), 0u) << replies[0];
    EXPECT_EQ(replies[0], replies[1]);
    EXPECT_NE(replies[0], replies[2]);

    // Every escape form of the quoted text, shown on the console (standard error here).
    auto printed = runCommands("QVRConsole.print(\"a\\tb\\042\\\\\\101\\x42\\n\\351\",false)\n");
    EXPECT_EQ(printed.err, std::string("a\tb\"\\AB\n\xE9"));
}

// A screen-width query padded with blanks to the length given, line feed not counted.
std::string paddedQuery(size_t length) {
    std::string line = "GWindow.getScreenWidth(";
    line.append(length - line.size() - 1, ' ');
    return line + ")\n";
}

// The longest line the back end takes is the library's limit, to the byte:
// a query of exactly that length is answered, and one a byte longer is
// dropped whole (the library refuses to send it), wherever the reads of
// the pipe happen to cut it; the next line is read as ever.
TEST(BackendProtocol, ALineOfTheLimitIsTakenAndALongerOneIsDropped) {
    auto r = runCommands(paddedQuery(MAX_COMMAND_LINE_BYTES) + paddedQuery(MAX_COMMAND_LINE_BYTES + 1) +
                         "GWindow.getScreenHeight()\n");
    EXPECT_EQ(splitLines(r.out), (std::vector<std::string>{"result:1920", "result:1080"})) << r.err;
}

TEST(BackendProtocol, EndOfInputEndsEvenAWaitingCommand) {
    // A timer that would tick only in a day keeps this wait from giving up by
    // itself; closing the command pipe must still end the back end (the harness
    // kills it, and says so, if it hangs instead).
    auto r = runCommands(openWindow(10, 10) + "GTimer.create(\"0x20\", 86400000)\nGTimer.startTimer(\"0x20\")\n"
                         "GEvent.waitForEvent(1023)\n");
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(splitLines(r.out), std::vector<std::string>{"result:ok"});
}

TEST(BackendProtocol, EndOfInputEndsAWaitingCommandWithMegabytesOfCommandsQueuedBehindIt) {
    // A program that dies with a wait pending and a long run of commands after
    // it: far more than the command queue holds, so the back end reads on while
    // the wait blocks its main thread, and still sees its input end. The day-long
    // timer keeps the wait from giving up by itself.
    std::string queued;
    for (int i = 0; i < 300000; ++i) queued += "GWindow.setTitle(\"0x1\", \"t\")\n";
    BackendProcess backend(Launch{});
    backend.send(openWindow(10, 10) + "GTimer.create(\"0x20\", 86400000)\nGTimer.startTimer(\"0x20\")\n" +
                 "GEvent.waitForEvent(1023)\n" + queued);
    auto r = backend.finish(40);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(splitLines(r.out), std::vector<std::string>{"result:ok"});
}

// A back end given 32 MB runs short of memory at each step of a command:
// reading a line of 30 MB, parsing a million options, decoding 6 MB of text
// that is not UTF-8 (each byte shows as a two-byte U+FFFD; the text area
// keeps the text it had), building the reply of a 5 MB text. What it could
// not do is said once, with what to do about it, and fails the run (74); a
// query among it is answered with an error, so the program does not wait
// for ever; the lines after it are read as ever.
TEST(BackendProtocol, CommandsTheBackEndHasNoMemoryForAreSaidAnsweredAndFailTheRun) {
    struct Case {
        const char* name;
        std::string commands;
        std::vector<std::string> expected;
        std::string notCarriedOut;
        std::string memory = "-Xmx32m";
    };
    // Holding the 5 MB text and building its reply differ by less than the
    // regions the default collector splits large arrays into leave free, so
    // on some machines the text itself had no room. The serial collector
    // with a fixed heap holds the text and not its reply, wherever it runs.
    const std::string fixedHeap = "-Xmx32m -Xms32m -XX:+UseSerialGC";
    const std::string area = "GTextArea.create(\"0x3\", 100, 100)\n";
    const std::string setText = "GTextArea.setText(\"0x3\", \"";
    const std::string imageCreate = "GImage.create(\"0x6\", \"";
    std::string options;
    for (int i = 0; i < 1000000; ++i) options += i == 0 ? "\"a\"" : ", \"a\"";
    const std::string optionDialog = "GOptionPane.showOptionDialog(\"Pick\", \"T\", {" + options + "}, \"a\", \"\")";
    const std::string screenWidth = "GWindow.getScreenWidth()\n";
    const std::vector<Case> cases = {
        {"a line too long to hold", area + setText + std::string(30000000, 'y') + "\")\nGTextArea.getText(\"0x3\")\n",
         {"result:"},
         "a command line of 30000028 bytes (" + setText + std::string(54, 'y') + "...)"},
        {"a query too long to hold", imageCreate + std::string(30000000, 'a') + "\")\n" + screenWidth,
         {"error:Failed: a command line of 30000024 bytes (" + imageCreate + std::string(58, 'a') + "...)",
          "result:1920"},
         "a command line of 30000024 bytes (" + imageCreate + std::string(58, 'a') + "...)"},
        {"arguments too many to parse", optionDialog + "\n" + screenWidth,
         {"error:Failed: " + optionDialog.substr(0, 120) + "...", "result:1920"},
         optionDialog.substr(0, 120) + "..."},
        {"a text too large to show", area + setText + std::string(6000000, '\xff') + "\")\nGTextArea.getText(\"0x3\")\n",
         {"result:"},
         setText + std::string(120 - setText.size(), '\xff') + "..."},
        {"a reply too large to build", area + setText + std::string(5000000, 'y') + "\")\nGTextArea.getText(\"0x3\")\n",
         {"error:Failed: GTextArea.getText(\"0x3\")"},
         "GTextArea.getText(\"0x3\")",
         fixedHeap},
    };
    const std::string said = "tvk.jar: out of memory (the back end may use about ";
    for (const Case& c : cases) {
        auto r = runCommands(c.commands, {"_JAVA_OPTIONS=" + c.memory});
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(r.status, 74) << c.name << ": " << r.err.substr(0, 2000);
        EXPECT_EQ(splitLines(r.out), c.expected) << c.name;
        EXPECT_THAT(r.err, HasSubstr(" MB): " + c.notCarriedOut + " was not carried out, nor will be later commands"))
            << c.name;
        EXPECT_EQ(r.err.find(said), r.err.rfind(said)) << c.name << ": said more than once: " << r.err;
    }
}

}  // namespace
