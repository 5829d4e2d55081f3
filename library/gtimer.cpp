/*
 * gtimer.cpp: the timer handle over reference-counted shared data.
 */
#include "gtimer.h"

#include "private/link/backendlink.h"
#include "private/link/linklock.h" // a change and its command are one turn on the link
#include "private/platformpointer.h"
#include "private/platformstate.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

GTimer::GTimer(double delay) {
    LinkGuard hold;
    timerData = new GTimerData;
    timerData->refCount = 1;
    try {
        pp->createTimer(hold, *this, delay);
    } catch (...) {
        release();
        throw;
    }
}

GTimer::GTimer(GTimerData* data) : timerData(data) {
    LinkGuard hold;
    if (timerData != nullptr) timerData->refCount++;
}

GTimer::GTimer(const GTimer& src) : timerData(src.timerData) {
    LinkGuard hold;
    if (timerData != nullptr) timerData->refCount++;
}

GTimer& GTimer::operator=(const GTimer& src) {
    LinkGuard hold;
    if (this != &src) {
        GTimerData* incoming = src.timerData;
        if (incoming != nullptr) incoming->refCount++;   // first: src may share our record
        release();
        timerData = incoming;
    }
    return *this;
}

GTimer::~GTimer() {
    release();
}

// The last handle retires the timer before the record is freed: its id
// leaves the timer table, so a tick that arrives later names no timer
// instead of freed memory, and the back end is told to delete it while it
// can still hear. Never throws: handles release from their destructors.
void GTimer::release() {
    LinkGuard hold;
    if (timerData == nullptr) return;
    if (--timerData->refCount == 0) {
        if (isSharedStateAlive() && isLinkUsable()) {
            try {
                pp->deleteTimer(hold, *this);     // retires the id first
            } catch (...) {
                // The id has left the table, which is what matters here.
            }
        } else if (isSharedStateAlive()) {
            timerTable().retire(timerData);
        }
        delete timerData;
    }
    timerData = nullptr;
}

void GTimer::start() {
    LinkGuard hold;
    pp->startTimer(hold, *this);
}

void GTimer::stop() {
    LinkGuard hold;
    pp->stopTimer(hold, *this);
}

bool GTimer::operator==(GTimer t2) {
    return timerData == t2.timerData;
}

bool GTimer::operator!=(GTimer t2) {
    return timerData != t2.timerData;
}
