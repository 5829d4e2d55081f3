/*
 * The back end's sounds.
 */
#include "support/backend_driver.h"

using namespace backend_driver;

namespace {

// A WAV file of 8 silent 8-bit mono samples at 8000 Hz.
const std::string SILENT_WAV = std::string("RIFF") + std::string("\x2c\0\0\0", 4) + "WAVEfmt " +
                               std::string("\x10\0\0\0", 4) +
                               std::string("\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 16) + "data" +
                               std::string("\x08\0\0\0", 4) + std::string(8, '\x80');

TEST(BackendSounds, ReadableAudioFilesAreAccepted) {
    TempFolder dir;
    writeWholeFile(dir.file("beep.wav"), SILENT_WAV);
    writeWholeFile(dir.file("text.wav"), "not a sound");
    auto r = runCommands("Sound.create(\"0x5\", \"" + dir.file("beep.wav") + "\")\nSound.play(\"0x5\")\n"
                         "Sound.create(\"0x6\", \"" + dir.file("text.wav") + "\")\n"
                         "Sound.create(\"0x7\", \"" + dir.file("none.wav") + "\")\nSound.delete(\"0x5\")\n");
    auto replies = splitLines(r.out);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], "result:ok");
    EXPECT_EQ(replies[1], "result:Cannot read the sound file " + dir.file("text.wav"));
    EXPECT_EQ(replies[2], "result:Cannot read the sound file " + dir.file("none.wav"));
}

// Sounds play on a thread of their own: the program never waits for one, and
// a machine without an audio device (as the test machines are) only logs why.
TEST(BackendSounds, WithoutAnAudioDeviceASoundPlaysSilentlyAndTheLogSaysWhy) {
    if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has an audio device";
    TempFolder dir;
    writeWholeFile(dir.file("beep.wav"), SILENT_WAV);
    Launch launch;
    launch.env = {"TVK_LOG=" + dir.file("log.txt")};
    BackendProcess backend(launch);
    backend.send("Sound.create(\"0x5\", \"" + dir.file("beep.wav") + "\")\nSound.play(\"0x5\")\n");
    EXPECT_EQ(backend.readLine(), "result:ok");
    const std::string why = "sound not played, no audio device: " + dir.file("beep.wav");
    for (int i = 0; i < 600 && readWholeFile(dir.file("log.txt")).find(why) == std::string::npos; ++i) usleep(50000);
    EXPECT_NE(readWholeFile(dir.file("log.txt")).find(why), std::string::npos) << readWholeFile(dir.file("log.txt"));
    // The program goes on: the next command is answered as usual.
    backend.send("Sound.play(\"0x5\")\nGTimer.pause(1)\n");
    EXPECT_EQ(backend.readLine(), "result:ok");
    auto r = backend.finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
