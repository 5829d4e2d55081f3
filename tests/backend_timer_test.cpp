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

}  // namespace
