/*
 * displaycheck_test.cpp: how the launcher asks an X display whether it takes
 * windows: the DISPLAY names it reads, the cookie it takes from an
 * authority file, and the handshake against a stand-in X server on a local
 * socket that answers as a test tells it to.
 */
#include "private/link/displaycheck.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(DisplayCheck, DisplayNamesAreReadAsXlibReadsThem) {
    struct Case {
        const char* display;
        const char* socketPath;
        const char* host;
        int port;
        const char* number;
    };
    const Case cases[] = {
        {":0", "/tmp/.X11-unix/X0", "", 0, "0"},
        {":12.1", "/tmp/.X11-unix/X12", "", 0, "12"},
        {"unix:3", "/tmp/.X11-unix/X3", "", 0, "3"},
        {"/private/tmp/launchd-1/org.xquartz:0", "/private/tmp/launchd-1/org.xquartz:0", "", 0, "0"},
        {"localhost:10.0", "", "localhost", 6010, "10"},
        {"[::1]:2", "", "::1", 6002, "2"},
        {"::1:3", "", "::1", 6003, "3"},
    };
    for (const Case& c : cases) {
        DisplayAddress address;
        ASSERT_TRUE(parseDisplay(c.display, address)) << c.display;
        EXPECT_EQ(address.socketPath, c.socketPath) << c.display;
        EXPECT_EQ(address.host, c.host) << c.display;
        EXPECT_EQ(address.port, c.port) << c.display;
        EXPECT_EQ(address.number, c.number) << c.display;
    }
    for (const char* unreadable : {"", "nonsense", ":", ":x", ":1x", ":123456", "host:59536"}) {
        DisplayAddress address;
        EXPECT_FALSE(parseDisplay(unreadable, address)) << unreadable;
    }
}

// One entry of an authority file: big-endian lengths before each field.
std::string authorityEntry(int family, const std::string& address, const std::string& number,
                           const std::string& name, const std::string& data) {
    std::string entry = {static_cast<char>(family >> 8), static_cast<char>(family & 0xFF)};
    for (const std::string& field : {address, number, name, data}) {
        entry += static_cast<char>(field.size() >> 8);
        entry += static_cast<char>(field.size() & 0xFF);
        entry += field;
    }
    return entry;
}

const int LOCAL = 256, WILD = 65535, INTERNET = 0;
const std::string COOKIE = "MIT-MAGIC-COOKIE-1";

TEST(DisplayCheck, TheCookieIsTheFirstEntryForTheDisplaysNumberAndHost) {
    struct Case {
        const char* what;
        std::string file;
        const char* expected;
    };
    const Case cases[] = {
        {"this host's entry", authorityEntry(LOCAL, "box", "0", COOKIE, "mine"), "mine"},
        {"another host's local entry", authorityEntry(LOCAL, "other", "0", COOKIE, "theirs"), ""},
        {"an entry for any host", authorityEntry(WILD, "", "0", COOKIE, "any"), "any"},
        {"a network address", authorityEntry(INTERNET, "\x7f\0\0\x01", "0", COOKIE, "net"), "net"},
        {"another display", authorityEntry(LOCAL, "box", "1", COOKIE, "one"), ""},
        {"an entry for every display", authorityEntry(LOCAL, "box", "", COOKIE, "every"), "every"},
        {"another protocol", authorityEntry(LOCAL, "box", "0", "XDM-AUTHORIZATION-1", "xdm"), ""},
        {"the first that matches",
         authorityEntry(LOCAL, "other", "0", COOKIE, "theirs") + authorityEntry(LOCAL, "box", "0", COOKIE, "mine")
             + authorityEntry(WILD, "", "0", COOKIE, "any"),
         "mine"},
        {"a file cut short", authorityEntry(LOCAL, "box", "0", COOKIE, "mine").substr(0, 20), ""},
        {"an empty file", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(authorityCookie(c.file, "0", "box"), c.expected) << c.what;
    }
}

TEST(DisplayCheck, TheSetUpRequestCarriesTheCookiePadded) {
    const std::string bare = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(setupRequest(""), bare);
    std::string withCookie = setupRequest("abcde");
    std::string head = {'l', 0, 11, 0, 0, 0, 18, 0, 5, 0, 0, 0};
    EXPECT_EQ(withCookie, head + COOKIE + std::string(2, '\0') + "abcde" + std::string(3, '\0'));
}

// A stand-in X server on a local socket: it takes one connection, reads the
// set-up request and answers with the given bytes, then hangs up or waits
// until the client does. Answering nothing leaves the client waiting.
class StandInServer {
public:
    // At a local socket's path.
    StandInServer(const std::string& path, std::string answer, bool hangUp = false)
        : answer(std::move(answer)), hangUp(hangUp) {
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un place{};
        place.sun_family = AF_UNIX;
        path.copy(place.sun_path, sizeof place.sun_path - 1);
        listenAt(reinterpret_cast<sockaddr*>(&place), sizeof place);
    }

    // On a TCP port of 127.0.0.1 that the system picks: display() names it.
    explicit StandInServer(std::string answer) : answer(std::move(answer)), hangUp(false) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in place{};
        place.sin_family = AF_INET;
        place.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listenAt(reinterpret_cast<sockaddr*>(&place), sizeof place);
        socklen_t size = sizeof place;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&place), &size);
        port = ntohs(place.sin_port);
    }

    // The DISPLAY that names the TCP port (display number n is port 6000 + n);
    // "" when the port is below those of displays.
    std::string display() const { return port > 6000 ? "127.0.0.1:" + std::to_string(port - 6000) : ""; }

    ~StandInServer() {
        ::shutdown(listener, SHUT_RDWR);
        if (serving.joinable()) serving.join();
        ::close(listener);
    }

    // What the client sent before it hung up; read once the check is over.
    std::string received() {
        if (serving.joinable()) serving.join();
        return request;
    }

private:
    void listenAt(const sockaddr* place, socklen_t size) {
        if (::bind(listener, place, size) != 0 || ::listen(listener, 1) != 0) {
            ADD_FAILURE() << "the stand-in server cannot listen: " << std::strerror(errno);
        }
        serving = std::thread([this] { serve(); });
    }

    void serve() {
        int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) return;
        char buffer[256];
        ssize_t n;
        bool answered = false;
        while ((n = ::read(client, buffer, sizeof buffer)) > 0) {
            request.append(buffer, n);
            if (!answered && !answer.empty()) {
                // A client that gave up has hung up: no SIGPIPE for this process.
                ssize_t written = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
                answered = written >= 0;
                if (hangUp) break;
            }
        }
        ::close(client);
    }

    std::string answer;
    bool hangUp;
    int listener = -1;
    int port = 0;
    std::string request;
    std::thread serving;
};

// The eight bytes that open a server's answer: success, refusal (with the
// length of its reason) or a further authentication asked for.
std::string answerHead(int status, int reasonLength = 0) {
    return {static_cast<char>(status), static_cast<char>(reasonLength), 11, 0, 0, 0, 0, 0};
}

TEST(DisplayCheck, TheServersAnswerToTheHandshakeDecides) {
    struct Case {
        const char* what;
        std::string answer;
        bool hangUp;
        int limitMillis;            // short only where the check is to give up
        std::string expected;       // "" for windows taken; <display> stands for the display's name
    };
    const Case cases[] = {
        {"taken", answerHead(1) + std::string(32, '\0'), false, 5000, ""},
        {"refused with a reason", answerHead(0, 24) + std::string("No protocol specified\n\0\0", 24), false, 5000,
         "the display refused the connection: No protocol specified"},
        {"refused, hung up halfway through the reason", answerHead(0, 40) + "Maximum\tnumber", true, 5000,
         "the display refused the connection: Maximum?number"},
        {"refused, the rest of the reason never sent", answerHead(0, 40) + "Too many", false, 300,
         "the display refused the connection: Too many"},
        {"authentication asked for", answerHead(2), false, 5000,
         "the display asks for an authorization this process does not have"},
        {"hung up halfway through its answer", std::string("\x01\x00", 2), true, 5000,
         "cannot reach the display <display>"},
        {"no answer", "", false, 300, "the display <display> does not answer"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::string display = dir.file("X:0");
        std::string expected = c.expected;
        size_t name = expected.find("<display>");
        if (name != std::string::npos) expected.replace(name, 9, display);
        StandInServer server(display, c.answer, c.hangUp);
        EXPECT_EQ(whyDisplayTakesNoWindows(display, "", c.limitMillis), expected) << c.what;
    }
}

TEST(DisplayCheck, ADisplayOverTcpIsAskedTheSameWay) {
    StandInServer server(answerHead(0, 4) + "busy");
    ASSERT_NE(server.display(), "");
    EXPECT_EQ(whyDisplayTakesNoWindows(server.display(), "", 5000), "the display refused the connection: busy");
}

TEST(DisplayCheck, TheCookieOfTheAuthorityFileIsSent) {
    TempFolder dir;
    std::string display = dir.file("X:7");
    StandInServer server(display, answerHead(1));
    EXPECT_EQ(whyDisplayTakesNoWindows(display, authorityEntry(WILD, "", "7", COOKIE, "0123456789abcdef"), 5000),
              "");
    EXPECT_EQ(server.received(), setupRequest("0123456789abcdef"));
}

TEST(DisplayCheck, ADisplayThatIsNotThereOrNotADisplayNameIsSaidSo) {
    TempFolder dir;
    std::string absent = dir.file("none:0");
    EXPECT_EQ(whyDisplayTakesNoWindows(absent, "", 5000),
              "cannot reach the display " + absent + " (No such file or directory)");
    EXPECT_EQ(whyDisplayTakesNoWindows("nonsense", "", 5000), "DISPLAY=nonsense is not a display name");
    std::string tooLong = "/" + std::string(200, 'x') + ":0";
    EXPECT_EQ(whyDisplayTakesNoWindows(tooLong, "", 5000),
              "cannot reach the display " + tooLong + " (File name too long)");
}

}  // namespace
