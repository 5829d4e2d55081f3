/*
 * The back end's timers and pauses.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendTimers, TickEveryDelayWithAtMostOneTickPending) {
    // Like a program: each command's answer is awaited before the next is sent.
    BackendProcess backend{Launch{}};
    auto ask = [&](const std::string& command) {
        backend.send(command + "\n");
        std::vector<std::string> replies;
        do {
            replies.push_back(backend.readLine());
        } while (replies.back().rfind("result:", 0) != 0 && replies.back() != "<timeout>");
        return replies;
    };
    const std::string ack = "result:___qvr___ack___", tick = "event:timerTicked(\"0x5\", ";
    auto ticks = [&](const std::vector<std::string>& replies) {
        size_t n = 0;
        for (auto& line : replies) n += line.rfind(tick, 0) == 0;
        return n;
    };
    backend.send("GTimer.create(\"0x5\", 10)\n");
    EXPECT_EQ(ask("GEvent.getNextEvent(64)"), std::vector<std::string>{ack}) << "not started yet";
    backend.send("GTimer.startTimer(\"0x5\")\n");
    auto first = ask("GEvent.waitForEvent(64)");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].rfind(tick, 0), 0u) << first[0];
    EXPECT_EQ(ask("GTimer.pause(100)"), std::vector<std::string>{"result:ok"});
    auto pending = ask("GEvent.getNextEvent(64)");
    EXPECT_EQ(ticks(pending), 1u) << "ten delays passed, but one tick waits";
    EXPECT_EQ(pending.back(), ack);
    backend.send("GTimer.stopTimer(\"0x5\")\n");
    EXPECT_LE(ticks(ask("GEvent.getNextEvent(64)")), 1u);   // perhaps one from just before the stop
    ask("GTimer.pause(50)");
    EXPECT_EQ(ask("GEvent.getNextEvent(64)"), std::vector<std::string>{ack}) << "ticked after its stop";
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0);
}

// The scripted user acts while a program pauses, one step each pause. A
// notice that ends the program goes out the moment it happens, ahead of the
// pause's reply: a program that only pauses never asks for events. The pause
// itself goes on until the program has gone.
TEST(BackendTimers, ANoticeThatEndsTheProgramGoesOutAheadOfThePausesReply) {
    const std::string ack = "result:___qvr___ack___";
    struct Case {
        const char* name;
        std::string script;
        std::string pauses;
        std::vector<std::string> beforeTheEnd;
        std::vector<std::string> afterThePause;     // in answer to an event request sent after the notice
    };
    const std::vector<Case> cases = {
        {"the last window closed", "closewindow\n", "GTimer.pause(600000)\n", {"result:ok", "event:lastWindowClosed"},
         {"event:windowClosed(\"0x1\")", ack}},
        {"the console closed", "closeconsole\n", "GTimer.pause(600000)\n", {"result:ok", "event:consoleWindowClosed"},
         {ack}},
        {"a step each pause", "click 5 5\nclosewindow\n", "GTimer.pause(0)\nGTimer.pause(600000)\n",
         {"result:ok", "result:ok", "event:lastWindowClosed"},
         {"event:mousePressed(\"0x1\", 0, 5, 5)", "event:mouseReleased(\"0x1\", 0, 5, 5)",
          "event:mouseClicked(\"0x1\", 0, 5, 5)", "event:windowClosed(\"0x1\")", ack}},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        writeWholeFile(dir.file("script"), c.script);
        Launch launch;
        launch.env = {"TVK_SCRIPT=" + dir.file("script"), "TVK_PICTURE_DIR=" + dir.path};
        BackendProcess backend(launch);
        backend.send(openWindow(10, 10) + c.pauses);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.beforeTheEnd.size(); ++i) got.push_back(backend.readLine(20));
        EXPECT_EQ(got, c.beforeTheEnd) << c.name;
        // The program goes on here only to see what stayed queued: the notice
        // went out alone. The end of the commands ends the pause.
        backend.send("GEvent.getNextEvent(1023)\n");
        backend.closeInput();
        EXPECT_EQ(backend.readLine(20), "result:ok") << c.name;
        std::vector<std::string> after;
        for (size_t i = 0; i < c.afterThePause.size(); ++i) after.push_back(withoutTime(backend.readLine(20)));
        EXPECT_EQ(after, c.afterThePause) << c.name;
        auto r = backend.finish();
        EXPECT_FALSE(r.timedOut) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

}  // namespace
