/*
 * platformpointer.h: how a library unit reaches the back end. Not for
 * student code. Every unit that talks to it keeps its own file-static
 * pointer to the one Platform, filled during static initialisation by the
 * same line, and makes every back-end call through it, with the guard that
 * the library call took where it began (private/link/linklock.h):
 *
 *     namespace {
 *     PlatformPointer pp = {getPlatform()};
 *     }
 *     ...
 *     LinkGuard hold;
 *     pp->clear(hold, gw);
 *
 * pp reaches the Platform as the PlatformLink it is (private/platformlink.h),
 * whose commands take the guard: pp->clear(gw), the public member that
 * takes a turn of its own, does not compile in a unit.
 *
 * A static object of another unit (a global window of user code, say) may
 * call in before this unit's pointer is filled: pp reaches the Platform all
 * the same, and the link refuses the command until the back end runs.
 */
#ifndef _platformpointer_h
#define _platformpointer_h

#include "platform.h"
#include "private/link/linklock.h"     // the guard every command takes
#include "private/platformlink.h"

struct PlatformPointer {
    PlatformLink* platform;     // zero until the unit's static initialiser has run

    // From getPlatform(), which hands out the one PlatformLink as a Platform.
    PlatformPointer(Platform* one) : platform(static_cast<PlatformLink*>(one)) {
    }

    PlatformLink* operator->() const {
        return platform != nullptr ? platform : getPlatformLink();
    }
};

#endif // _platformpointer_h
