/*
 * backendlimits.h: the sizes the back end takes, stated once for the
 * library. The back end states the same numbers (backend/src/tvk/protocol/
 * Limits.java; a test holds the two together). The library refuses anything
 * larger with an ErrorException before it stores, allocates or sends it, so
 * a program never has a size its back end does not give it. Not for student
 * code.
 */
#ifndef _backendlimits_h
#define _backendlimits_h

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The most pixels a GBufferedImage may hold, whatever its shape: 4096 by
// 4096, 64 MiB of pixels in each copy and a reply of about 180 MB.
constexpr std::int64_t MAX_IMAGE_PIXELS = 16777216;

// The largest side of a window's canvas, in pixels.
constexpr int MAX_WINDOW_SIDE = 4096;

// The longest command line the back end takes, in bytes, its newline not
// counted (256 MiB); it drops a longer one, and a query would then wait for
// its reply for ever. Console text never comes near it: it goes in pieces.
constexpr std::size_t MAX_COMMAND_LINE_BYTES = 268435456;

// Whether both sides are numbers of pixels at all. NaN and the infinities
// pass every comparison with a limit the wrong way (NaN > 4096 is false),
// so a check of a side tests this first and refuses them in the words it
// uses for a size past the limit.
inline bool isFiniteSize(double width, double height) {
    return std::isfinite(width) && std::isfinite(height);
}

// A size asked for, as the refusals name it: "30000 by 300", "4096.5 by 1",
// whole numbers of up to ten digits in full, "nan by 300", "inf by -inf".
inline std::string sizeText(double width, double height) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g by %.10g", width, height);
    return text;
}

#endif // _backendlimits_h
