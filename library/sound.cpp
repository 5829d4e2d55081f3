/*
 * sound.cpp: the sound clip, one back-end command per operation.
 */
#include "sound.h"

#include "platform.h"

static Platform* pp = getPlatform();

// Sounds built during static initialisation may come before pp is filled;
// they reach the platform directly, and the link then refuses them.
static Platform* platform() {
    return pp != nullptr ? pp : getPlatform();
}

Sound::Sound(std::string filename) {
    platform()->createSound(this, filename);
}

// A constructed sound implies an open link, so the delete command is never
// refused; were it refused, the exception would end the program here (a
// destructor lets nothing out).
Sound::~Sound() {
    platform()->deleteSound(this);
}

void Sound::play() {
    platform()->playSound(this);
}
