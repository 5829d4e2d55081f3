/*
 * sound.cpp: the sound clip, one back-end command per operation.
 */
#include "sound.h"

#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

Sound::Sound(std::string filename) {
    LinkGuard hold;
    pp->createSound(hold, this, filename);
}

// A constructed sound implies an open link, so the delete command is never
// refused; were it refused, the exception would end the program here (a
// destructor lets nothing out).
Sound::~Sound() {
    LinkGuard hold;
    pp->deleteSound(hold, this);
}

void Sound::play() {
    LinkGuard hold;
    pp->playSound(hold, this);
}
