/*
 * The back end's event requests and the scripted user input they deliver.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendEvents, ScriptedUserInputArrivesByMaskInOrder) {
    TempFolder dir;
    writeWholeFile(dir.file("script"), "click 10 20\nkey 65\naction Press \"me\"\nmouse moved 5 6\ncloseconsole\n");
    std::string commands = openWindow(100, 100) +
                           "GButton.create(\"0x5\", \"Press \\042me\\042\")\n"
                           "GInteractor.setActionCommand(\"0x5\", \"go\\\\now\")\n"
                           "GEvent.getNextEvent(512)\n"     // the click step: only mouseClicked is taken
                           "GEvent.getNextEvent(256)\n"     // pressed and released were kept
                           "GEvent.waitForEvent(16)\n"      // skips past the key step to the action
                           "GEvent.getNextEvent(32)\n"      // the key events waited
                           "GEvent.getNextEvent(64)\n";     // the next step (a move) is not a timer event
    auto r = runCommands(commands, {"TVK_SCRIPT=" + dir.file("script")});
    auto replies = splitLines(r.out);
    std::vector<std::string> shapes;
    for (auto& line : replies) shapes.push_back(withoutTime(line));
    const std::string ack = "result:___qvr___ack___";
    EXPECT_EQ(shapes, (std::vector<std::string>{
                          "result:ok",
                          "event:mouseClicked(\"0x1\", 0, 10, 20)", ack,
                          "event:mousePressed(\"0x1\", 0, 10, 20)", "event:mouseReleased(\"0x1\", 0, 10, 20)", ack,
                          "event:actionPerformed(\"0x5\", \"go\\\\now\")", ack,
                          "event:keyPressed(\"0x1\", 0, 65, 65)", "event:keyTyped(\"0x1\", 0, 65, 65)",
                          "event:keyReleased(\"0x1\", 0, 65, 65)", ack,
                          ack}))
        << r.out;
    // The remaining steps: the move, then the console closed, which every mask takes.
    auto rest = runCommands(commands + "GEvent.getNextEvent(256)\nGEvent.getNextEvent(0)\n",
                            {"TVK_SCRIPT=" + dir.file("script")});
    auto tail = splitLines(rest.out);
    ASSERT_GE(tail.size(), 4u);
    EXPECT_EQ(tail[tail.size() - 4].rfind("event:mouseMoved(\"0x1\", ", 0), 0u) << rest.out;
    EXPECT_EQ(tail[tail.size() - 2], "event:consoleWindowClosed");
}

TEST(BackendEvents, UserClosingTheLastWindowWritesItAndSaysSo) {
    TempFolder dir;
    writeWholeFile(dir.file("script"), "window 1\ncloseWindow\nclosewindow\n");
    auto r = runCommands(openWindow(10, 10) + fillRect(0, 0, 10, 10, "green", "0x5") +
                             "GEvent.waitForEvent(128)\nGEvent.getNextEvent(1023)\n",
                         {"TVK_SCRIPT=" + dir.file("script"), "TVK_PICTURE_DIR=" + dir.path});
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 5u) << r.out;
    EXPECT_EQ(replies[1].rfind("event:windowClosed(\"0x1\", ", 0), 0u) << replies[1];
    EXPECT_EQ(replies[2], "event:lastWindowClosed");
    EXPECT_EQ(replies[3], "result:___qvr___ack___");
    EXPECT_EQ(replies[4], "result:___qvr___ack___");   // nothing left: the misspelt step was skipped
    Picture p = readPicture(dir.file("backendtest-1.png"));
    ASSERT_EQ(p.pixels.size(), 100u);
    EXPECT_EQ(p.at(5, 5), GREEN);
}

TEST(BackendEvents, AWaitThatNothingCanAnswerEndsAsClosingTheWindowsWould) {
    // No display and no script step: only a timer could answer, and only a mask that takes ticks.
    struct Case {
        const char* name;
        std::string setup;
    } cases[] = {
        {"no timer at all", ""},
        {"a timer ticks, but the mask takes no ticks", "GTimer.create(\"0x20\", 5)\nGTimer.startTimer(\"0x20\")\n"},
    };
    for (auto& c : cases) {
        TempFolder dir;
        Launch launch;
        launch.env = {"TVK_PICTURE_DIR=" + dir.path};
        BackendProcess backend(launch);
        // The command pipe stays open, as a waiting program keeps it.
        backend.send(openWindow(10, 10) + fillRect(0, 0, 10, 10, "green", "0x5") + c.setup +
                     "GEvent.waitForEvent(256)\n");
        std::vector<std::string> shapes;
        for (int i = 0; i < 3; ++i) shapes.push_back(withoutTime(backend.readLine()));
        auto r = backend.finish();
        EXPECT_FALSE(r.timedOut) << c.name;
        // The window's own closing is not of the class asked for; the end of the last window is for every wait.
        EXPECT_EQ(shapes, (std::vector<std::string>{"result:ok", "event:lastWindowClosed", "result:___qvr___ack___"}))
            << c.name;
        EXPECT_EQ(r.err, "tvk.jar: the program waits for an event, but none can come (there is no display, no "
                         "script step left, no timer ticking for this wait); its windows are closed as a user would\n")
            << c.name;
        // Closed as a user would close it: its picture is kept.
        Picture p = readPicture(dir.file("backendtest-1.png"));
        ASSERT_EQ(p.pixels.size(), 100u) << c.name;
        EXPECT_EQ(p.at(5, 5), GREEN) << c.name;
    }
}

}  // namespace
