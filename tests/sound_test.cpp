// Sounds on the wire: the load that waits for "ok", playing, the delete,
// and a load the back end refuses.
#include "sound.h"

#include <new>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "error.h"
#include "support/error_of.h"
#include "support/expected_lines.h"

namespace {

using expected::expectLine;
using expected::expectLines;
using expected::id;
using expected::runScenario;

// Its address names the clip on the wire, so a copy would name nothing.
static_assert(!std::is_copy_constructible<Sound>::value, "a Sound must not be copied");
static_assert(!std::is_copy_assignable<Sound>::value, "a Sound must not be assigned");

TEST(Sound, LoadsPlaysAndDeletesItsClip) {
    runScenario({"ok"}, [] {
        {
            // The name goes out unchanged: no "~" expansion, no escaping.
            Sound ding("~/sounds/ding dong.wav");
            ding.play();
            ding.play();
            expectLines({"Sound.create(" + id(&ding) + ", \"~/sounds/ding dong.wav\")",
                         "Sound.play(" + id(&ding) + ")", "Sound.play(" + id(&ding) + ")",
                         "Sound.delete(" + id(&ding) + ")"});
        }
    });
}

TEST(Sound, RefusedLoadRaisesTheReplyAndDeletesNothing) {
    struct Case { std::string reply; };
    const Case cases[] = {{"File not found: missing.wav"}, {""}, {"OK"}, {"ok "}};
    for (const auto& c : cases) {
        runScenario({c.reply}, [c] {
            alignas(Sound) static char storage[sizeof(Sound)];
            EXPECT_EQ(errorOf([&] { new (storage) Sound("missing.wav"); }, "(taken for ok)"), c.reply)
                << "the reply '" << c.reply << "'";
            expectLine("Sound.create(" + id(storage) + ", \"missing.wav\")");
            // Nothing follows: no "Sound.delete(".
        });
    }
}

} // namespace
