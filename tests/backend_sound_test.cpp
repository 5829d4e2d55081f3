/*
 * The back end's sounds.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

TEST(BackendSounds, ReadableAudioFilesAreAccepted) {
    TempFolder dir;
    // A WAV file of 8 silent 8-bit mono samples at 8000 Hz.
    std::string wav = std::string("RIFF") + std::string("\x2c\0\0\0", 4) + "WAVEfmt " + std::string("\x10\0\0\0", 4) +
                      std::string("\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 16) + "data" +
                      std::string("\x08\0\0\0", 4) + std::string(8, '\x80');
    writeFile(dir.file("beep.wav"), wav);
    writeFile(dir.file("text.wav"), "not a sound");
    auto r = runCommands("Sound.create(\"0x5\", \"" + dir.file("beep.wav") + "\")\nSound.play(\"0x5\")\n"
                         "Sound.create(\"0x6\", \"" + dir.file("text.wav") + "\")\n"
                         "Sound.create(\"0x7\", \"" + dir.file("none.wav") + "\")\nSound.delete(\"0x5\")\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], "result:ok");
    EXPECT_EQ(replies[1], "result:Cannot read the sound file " + dir.file("text.wav"));
    EXPECT_EQ(replies[2], "result:Cannot read the sound file " + dir.file("none.wav"));
}

}  // namespace
