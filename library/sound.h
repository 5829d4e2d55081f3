/*
 * sound.h: a sound clip that the back end loads from a file and plays on
 * request.
 *
 *     Sound ding("ding.wav");
 *     ding.play();
 *
 * The file name goes to the back end exactly as given (no "~" expansion,
 * no search path). A Sound cannot be copied: its address names the clip
 * on the wire, so a copy would name a clip the back end does not hold.
 */
#ifndef _sound_h
#define _sound_h

#include <string>

class Sound {
public:
    // Waits for the back end to load the clip; any answer but "ok" is
    // raised as an ErrorException whose message is that answer, and then
    // no clip exists to be deleted.
    explicit Sound(std::string filename);
    virtual ~Sound();

    void play();

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
};

#endif // _sound_h
