/*
 * displaycheck.h: whether the X display named by DISPLAY takes the back
 * end's windows. Not for student code.
 *
 * The launcher asks before the back end starts, and tells it when windows
 * cannot open there (private/link/backendlaunch.h): Java's own window code
 * cannot be asked instead, since once it has failed to reach a display it
 * cannot draw off screen either, and it may wait long on a display that does
 * not answer. The question is the X connection's own handshake, made with the
 * cookie of the user's authority file, as Xlib would make it.
 */
#ifndef _displaycheck_h
#define _displaycheck_h

#include <string>

// Where a DISPLAY value points: a local socket, or a host and TCP port.
struct DisplayAddress {
    std::string socketPath;     // "" for a display reached over TCP
    std::string host;
    int port = 0;
    std::string number;         // the display's number, as the authority file names it
};

// "[host]:number[.screen]": an empty host or "unix" is the local socket
// /tmp/.X11-unix/X<number>, a host that starts with "/" a socket path of
// its own (the whole value), any other host TCP port 6000 + number (an
// IPv6 address may stand in brackets). False when the value is not a
// display name.
bool parseDisplay(const std::string& display, DisplayAddress& address);

// The MIT-MAGIC-COOKIE-1 in an authority file's bytes for the display's
// number and host, much as Xlib chooses it: the first entry for that number
// (or any) that is for any host, for a network address, or for the host by
// name (any local entry when host is ""); "" when there is none, and the
// server may then still take the connection without one.
std::string authorityCookie(const std::string& file, const std::string& number, const std::string& host);

// The connection set-up request in little-endian byte order, carrying the
// cookie when there is one.
std::string setupRequest(const std::string& cookie);

// "" when the display takes windows; otherwise why not, as a few words for
// one line on standard error. The cookie comes from the bytes of the
// user's authority file ("" for none); a display that has not taken the
// connection and answered within limitMillis is not used. A TCP
// display's host name is looked up first, in the time the system's
// resolver takes.
std::string whyDisplayTakesNoWindows(const std::string& display, const std::string& authority,
                                     int limitMillis);

#endif // _displaycheck_h
