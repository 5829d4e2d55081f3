/*
 * displaycheck.cpp: the X connection handshake with a display, over a local
 * socket or TCP, its connection and answer within a time limit; and the
 * cookie from the user's authority file that the handshake carries.
 */
#include "private/link/displaycheck.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* const COOKIE_NAME = "MIT-MAGIC-COOKIE-1";
const int FAMILY_LOCAL = 256;
const int FAMILY_WILD = 65535;
const int FIRST_TCP_PORT = 6000;
// The longest part of a refusal's reason that the one line on standard error shows.
const size_t REASON_LIMIT = 200;

bool allDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Reads the authority file's entries: each field is a big-endian 16-bit
// length and that many bytes; the family is a bare 16-bit number.
class AuthorityReader {
public:
    explicit AuthorityReader(const std::string& bytes) : bytes(bytes) {}

    bool number(int& value) {
        if (bytes.size() - at < 2) return false;
        value = (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        return true;
    }

    bool field(std::string& value) {
        int length;
        if (!number(length) || bytes.size() - at < static_cast<size_t>(length)) return false;
        value = bytes.substr(at, length);
        at += length;
        return true;
    }

private:
    const std::string& bytes;
    size_t at = 0;
};

void appendLittleEndian16(std::string& bytes, size_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void appendPadded(std::string& bytes, const std::string& part) {
    bytes += part;
    bytes.append((4 - part.size() % 4) % 4, '\0');
}

// This machine's name, which local entries of the authority file carry as
// their address; "" when the system cannot say.
std::string localHostName() {
    char name[256] = "";
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

// The server's reason for a refusal, for one line: blanks and control
// characters trimmed from its ends, and any byte that is not printable
// ASCII inside it shown as "?".
std::string printableReason(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    std::string shown = text.substr(begin, end - begin);
    for (char& c : shown) {
        if (c < ' ' || c > '~') c = '?';
    }
    return shown;
}

// One connection to the display, each of its steps bounded by the same deadline.
// A step that fails keeps why, in the words of the line on standard error.
class DisplayConnection {
public:
    DisplayConnection(const std::string& display, Clock::time_point deadline)
        : display(display), deadline(deadline) {}
    ~DisplayConnection() { closeSocket(); }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    bool open(const DisplayAddress& address) {
        return address.socketPath.empty() ? openTcp(address) : openLocal(address.socketPath);
    }

    bool send(const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
            } else if (errno == EAGAIN || errno == EINTR) {
                if (!waitFor(POLLOUT)) return false;
            } else {
                return failed(errno);
            }
        }
        return true;
    }

    // Exactly count bytes, or false; with upToEnd, the end of the stream
    // may come first and what came is kept.
    bool receive(size_t count, std::string& bytes, bool upToEnd = false) {
        bytes.clear();
        char buffer[256];
        while (bytes.size() < count) {
            ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (n > 0) {
                bytes.append(buffer, n);
            } else if (n == 0) {
                if (upToEnd) return true;
                why = "cannot reach the display " + display;
                return false;
            } else if (errno == EAGAIN || errno == EINTR) {
                if (!waitFor(POLLIN)) return false;
            } else {
                return failed(errno);
            }
        }
        return true;
    }

    const std::string& whyNot() const { return why; }

private:
    bool openLocal(const std::string& path) {
        sockaddr_un place{};
        place.sun_family = AF_UNIX;
        if (path.size() >= sizeof place.sun_path) return failed(ENAMETOOLONG);
        std::memcpy(place.sun_path, path.c_str(), path.size() + 1);
        return connectTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&place), sizeof place);
    }

    bool openTcp(const DisplayAddress& address) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int status = ::getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
        if (status != 0) {
            why = "cannot reach the display " + display + " (" + ::gai_strerror(status) + ")";
            return false;
        }
        // Each address the name has, in the resolver's order, until one takes the connection.
        bool connected = false;
        for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
            if (Clock::now() >= deadline) {
                timedOut();
                break;
            }
            connected = connectTo(a->ai_family, a->ai_addr, a->ai_addrlen);
        }
        ::freeaddrinfo(found);
        return connected;
    }

    bool connectTo(int family, const sockaddr* place, socklen_t size) {
        closeSocket();
        fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return failed(errno);
        if (::connect(fd, place, size) == 0) return true;
        if (errno != EINPROGRESS) return failed(errno);
        if (!waitFor(POLLOUT)) return false;
        int err = 0;
        socklen_t length = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0) err = errno;
        return err == 0 || failed(err);
    }

    // Until the socket is ready, or false with why set when the deadline
    // passes or polling fails.
    bool waitFor(short events) {
        while (true) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return timedOut();
            pollfd watched{fd, events, 0};
            int n = ::poll(&watched, 1, static_cast<int>(left));
            if (n > 0) return true;
            if (n < 0 && errno != EINTR) return failed(errno);
        }
    }

    bool failed(int err) {
        why = "cannot reach the display " + display + " (" + std::strerror(err) + ")";
        return false;
    }

    bool timedOut() {
        why = "the display " + display + " does not answer";
        return false;
    }

    void closeSocket() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    std::string display;
    Clock::time_point deadline;
    int fd = -1;
    std::string why;
};

} // namespace

bool parseDisplay(const std::string& display, DisplayAddress& address) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = display.substr(0, colon);
    std::string rest = display.substr(colon + 1);
    std::string number = rest.substr(0, rest.find('.'));
    if (number.empty() || number.size() > 5 || !allDigits(number)) return false;
    int n = std::stoi(number);
    address = DisplayAddress();
    address.number = number;
    if (host.empty() || host == "unix") {
        address.socketPath = "/tmp/.X11-unix/X" + std::to_string(n);
    } else if (host[0] == '/') {
        address.socketPath = display;
    } else if (FIRST_TCP_PORT + n <= 65535) {
        bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
        address.host = bracketed ? host.substr(1, host.size() - 2) : host;
        address.port = FIRST_TCP_PORT + n;
    } else {
        return false;
    }
    return true;
}

std::string authorityCookie(const std::string& file, const std::string& number, const std::string& host) {
    AuthorityReader entries(file);
    int family;
    std::string address, entryNumber, name, data;
    while (entries.number(family) && entries.field(address) && entries.field(entryNumber)
           && entries.field(name) && entries.field(data)) {
        bool hostMatches = family == FAMILY_WILD || host.empty() || address == host || family != FAMILY_LOCAL;
        if (name == COOKIE_NAME && (entryNumber.empty() || entryNumber == number) && hostMatches) return data;
    }
    return "";
}

std::string setupRequest(const std::string& cookie) {
    const std::string name = cookie.empty() ? "" : COOKIE_NAME;
    std::string request = "l";
    request += '\0';
    appendLittleEndian16(request, 11);      // protocol version 11.0
    appendLittleEndian16(request, 0);
    appendLittleEndian16(request, name.size());
    appendLittleEndian16(request, cookie.size());
    appendLittleEndian16(request, 0);
    appendPadded(request, name);
    appendPadded(request, cookie);
    return request;
}

std::string whyDisplayTakesNoWindows(const std::string& display, const std::string& authority,
                                     int limitMillis) {
    DisplayAddress address;
    if (!parseDisplay(display, address)) return "DISPLAY=" + display + " is not a display name";
    bool local = !address.socketPath.empty() || address.host == "localhost" || address.host == "127.0.0.1";
    std::string cookie = authorityCookie(authority, address.number,
                                         local ? localHostName() : address.host);

    DisplayConnection connection(display, Clock::now() + std::chrono::milliseconds(limitMillis));
    std::string head;
    if (!connection.open(address) || !connection.send(setupRequest(cookie)) || !connection.receive(8, head)) {
        return connection.whyNot();
    }
    switch (head[0]) {
    case 1:
        return "";
    case 0: {
        std::string reason;
        connection.receive(std::min(static_cast<size_t>(static_cast<unsigned char>(head[1])), REASON_LIMIT),
                           reason, true);
        return "the display refused the connection: " + printableReason(reason);
    }
    default:
        return "the display asks for an authorization this process does not have";
    }
}
