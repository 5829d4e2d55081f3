/*
 * The back end's line protocol, whatever the command: which commands get a
 * final line and which never do, how argument texts are read, and how the
 * end of the command pipe ends it.
 */
#include "private/link/backendlimits.h"     // the library sends no longer line
#include "support/backend_driver.h"

using namespace backend_driver;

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
    // One line of every command, in the form the library writes it, and whether
    // the library waits for its answer. A command the back end does not know, or
    // whose arguments it reads otherwise, is logged; one that answers when the
    // library does not wait, or the other way round, puts every later reply out
    // of step: a fence after each line shows which command answered.
    struct Case {
        std::string line;
        bool answers;
    };
    const std::vector<Case> cases = {
        {R"x(GCompound.create("0x2"))x", false},
        {R"x(GWindow.create("0x1", 800, 600, "0x2"))x", true},
        {R"x(GWindow.setVisible("0x1", true))x", false},
        {R"x(GWindow.setTitle("0x1", "A \042title\042"))x", false},
        {R"x(GWindow.requestFocus("0x1"))x", false},
        {R"x(GWindow.repaint("0x1"))x", false},
        {R"x(GWindow.getCanvasWidth("0x1"))x", true},
        {R"x(GWindow.getCanvasHeight("0x1"))x", true},
        {R"x(GWindow.getScreenWidth())x", true},
        {R"x(GWindow.getScreenHeight())x", true},
        {R"x(GWindow.setRegionAlignment("0x1", "SOUTH", "CENTER"))x", false},
        {R"x(GRect.create("0x10", 100, 50))x", false},
        {R"x(GRoundRect.create("0x11", 100, 50, 10))x", false},
        {R"x(G3DRect.create("0x12", 100, 50, true))x", false},
        {R"x(G3DRect.setRaised("0x12", false))x", false},
        {R"x(GOval.create("0x13", 100, 50))x", false},
        {R"x(GArc.create("0x14", 100, 50, 0, 270))x", false},
        {R"x(GArc.setStartAngle("0x14", 45))x", false},
        {R"x(GArc.setSweepAngle("0x14", -90.5))x", false},
        {R"x(GArc.setFrameRectangle("0x14", 1, 2, 30, 40))x", false},
        {R"x(GLine.create("0x15", 10, 20, 110, 20))x", false},
        {R"x(GLine.setStartPoint("0x15", 1, 2))x", false},
        {R"x(GLine.setEndPoint("0x15", 3, 4))x", false},
        {R"x(GPolygon.create("0x16"))x", false},
        {R"x(GPolygon.addVertex("0x16", 1.5, -2))x", false},
        {R"x(GImage.create("0x17", "no such picture.png"))x", true},
        {R"x(GLabel.create("0x18", "Hello"))x", false},
        {R"x(GLabel.setFont("0x18", "Dialog-13"))x", false},
        {R"x(GLabel.setLabel("0x18", "Hi \042there\042"))x", false},
        {R"x(GLabel.getFontAscent("0x18"))x", true},
        {R"x(GLabel.getFontDescent("0x18"))x", true},
        {R"x(GLabel.getGLabelSize("0x18"))x", true},
        {R"x(GCompound.create("0x19"))x", false},
        {R"x(GCompound.add("0x19", "0x10"))x", false},
        {R"x(GObject.sendForward("0x10"))x", false},
        {R"x(GObject.sendToFront("0x10"))x", false},
        {R"x(GObject.sendBackward("0x10"))x", false},
        {R"x(GObject.sendToBack("0x10"))x", false},
        {R"x(GObject.setVisible("0x10", false))x", false},
        {R"x(GObject.setColor("0x10", "RED"))x", false},
        {R"x(GObject.setFillColor("0x10", "#FF00FF"))x", false},
        {R"x(GObject.setFilled("0x10", true))x", false},
        {R"x(GObject.setLineWidth("0x10", 2))x", false},
        {R"x(GObject.setLocation("0x10", 10, 20.5))x", false},
        {R"x(GObject.setSize("0x10", 30, 40))x", false},
        {R"x(GObject.scale("0x10", 2, 0.5))x", false},
        {R"x(GObject.rotate("0x10", 1.23457e+06))x", false},
        {R"x(GObject.contains("0x10", 1, 2))x", true},
        {R"x(GObject.getBounds("0x10"))x", true},
        {R"x(GObject.remove("0x10"))x", false},
        {R"x(GWindow.draw("0x1", "0x13"))x", false},
        {R"x(GObject.delete("0x13"))x", false},
        {R"x(GButton.create("0x30", "OK"))x", false},
        {R"x(GButton.setEnabled("0x30", false))x", false},
        {R"x(GInteractor.setActionCommand("0x30", "go"))x", false},
        {R"x(GInteractor.getSize("0x30"))x", true},
        {R"x(GWindow.addToRegion("0x1", "0x30", "SOUTH"))x", false},
        {R"x(GWindow.removeFromRegion("0x1", "0x30", "SOUTH"))x", false},
        {R"x(GCheckBox.create("0x31", ""))x", false},
        {R"x(GCheckBox.setSelected("0x31", true))x", false},
        {R"x(GCheckBox.isSelected("0x31"))x", true},
        {R"x(GSlider.create("0x32", 0, 100, 50))x", false},
        {R"x(GSlider.setValue("0x32", -5))x", false},
        {R"x(GSlider.getValue("0x32"))x", true},
        {R"x(GTextField.create("0x33", 10))x", false},
        {R"x(GTextField.setText("0x33", "a \042b\042"))x", false},
        {R"x(GTextField.getText("0x33"))x", true},
        {R"x(GChooser.create("0x34"))x", false},
        {R"x(GChooser.addItem("0x34", "one"))x", false},
        {R"x(GChooser.setSelectedItem("0x34", "one"))x", false},
        {R"x(GChooser.getSelectedItem("0x34"))x", true},
        {R"x(GTextArea.create("0x35", 123.457, 200))x", false},
        {R"x(GTextArea.setText("0x35", "text"))x", false},
        {R"x(GTextArea.setFont("0x35", "Monospaced-12"))x", false},
        {R"x(GTextArea.setEditable("0x35", false))x", false},
        {R"x(GTextArea.setBackgroundColor("0x35", "WHITE"))x", false},
        {R"x(GTextArea.getText("0x35"))x", true},
        {R"x(GBufferedImage.create("0x36", 0, 0, 20, 10, 0))x", false},
        {R"x(GBufferedImage.fill("0x36", 16777215))x", false},
        {R"x(GBufferedImage.fillRegion("0x36", 1, 2, 3, 4, 255))x", false},
        {R"x(GBufferedImage.setRGB("0x36", 10, 3, 16711680))x", false},
        {R"x(GBufferedImage.resize("0x36", 30, 15, true))x", false},
        {R"x(GBufferedImage.load("0x36", "no such picture.png"))x", true},
        {R"x(GBufferedImage.save("0x36", "/no/such/folder/x.png"))x", true},
        {R"x(GBufferedImage.create("0x37", 0, 0, 1, 1, 0))x", false},
        {R"x(GBufferedImage.scale("0x36", "0x37", 5, 2))x", true},
        {R"x(GTimer.pause(0))x", true},
        {R"x(GTimer.create("0x20", 1))x", false},
        {R"x(GTimer.startTimer("0x20"))x", false},
        {R"x(GEvent.waitForEvent(64))x", true},
        {R"x(GEvent.getNextEvent(1023))x", true},
        {R"x(GTimer.stopTimer("0x20"))x", false},
        {R"x(GTimer.deleteTimer("0x20"))x", false},
        {R"x(Sound.create("0x21", "no such sound.wav"))x", true},
        {R"x(Sound.play("0x21"))x", false},
        {R"x(Sound.delete("0x21"))x", false},
        {R"x(GOptionPane.showConfirmDialog("Sure?","Select an option",0,""))x", true},
        {R"x(GOptionPane.showInputDialog("Name?","","0x1"))x", true},
        {R"x(GOptionPane.showMessageDialog("Hi","Message",1,""))x", true},
        {R"x(GOptionPane.showOptionDialog("Pick","T",{"a", "b"},"a",""))x", true},
        {R"x(File.openFileDialog("Open File", "load", "/tmp/ ", "*.txt"))x", true},
        {R"x(QVRConsole.clear())x", false},
        {R"x(QVRConsole.setFont("Monospaced-20"))x", false},
        {R"x(QVRConsole.setLocation(10, 20))x", false},
        {R"x(QVRConsole.setSize(800, 600))x", false},
        {R"x(QVRConsole.print("shown",false))x", false},
        {R"x(QVRConsole.println())x", false},
        {R"x(QVRConsole.getLine())x", true},
        {R"x(GWindow.clear("0x1"))x", false},
        {R"x(GWindow.close("0x1"))x", false},
        {R"x(GWindow.delete("0x1"))x", false},
    };
    // Like a program, each line's answer is read before the next line goes out.
    TempFolder dir;
    Launch launch;
    launch.env = {"TVK_LOG=" + dir.file("log")};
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
        backend.send(c.line + "\n" + fence + "\n");
        std::string answer = c.answers ? nextFinalLine() : "";
        if (answer == "<timeout>" || nextFinalLine() != fenceReply) {
            ADD_FAILURE() << c.line << (c.answers ? " got no answer" : " answered");
            break;
        }
    }
    backend.send("GWindow.exitGraphics()\n");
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

}  // namespace
