/*
 * backend_driver.cpp: the back end run by the tests, and what they read
 * back from it.
 */
#include "support/backend_driver.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "base64.h"
#include "support/child_process.h"

#if !defined(TVK_JAR) || !defined(TVK_JAVA)
#error "TVK_JAR and TVK_JAVA (the back end and the java launcher) are set where the test support library is built"
#endif

namespace backend_driver {

// ---------------------------------------------------------------------------
// Running the back end

namespace {

// The child's descriptors: commands in, replies out, standard error shared
// with the program, and the program's console on 3 (its input) and 4 (its
// output). A console not asked for is closed, so that no end of the back
// end's own pipes can hold its input open.
const int COMMANDS = 0, REPLIES = 1, ERRORS = 2, CONSOLE_IN = 3, CONSOLE_OUT = 4;

ChildSetup backendSetup(const Launch& launch) {
    ChildSetup setup;
    setup.descriptors = {{COMMANDS, Descriptor::toChild()}, {REPLIES, Descriptor::fromChild()},
                         {ERRORS, Descriptor::fromChild()}};
    if (launch.consoleFds) {
        setup.descriptors[CONSOLE_IN] = Descriptor::toChild();
        setup.descriptors[CONSOLE_OUT] = Descriptor::fromChild();
    }
    setup.folder = launch.folder;
    setup.environment = {"-TVK_*"};
    setup.environment.insert(setup.environment.end(), launch.env.begin(), launch.env.end());
    if (launch.consoleFds) setup.environment.push_back("TVK_CONSOLE_FDS=3,4");
    return setup;
}

}  // namespace

BackendProcess::BackendProcess(const Launch& launch)
    : child(std::make_unique<ChildProcess>(backendSetup(launch),
                                           std::vector<std::string>{"java", "-jar", TVK_JAR, launch.programName},
                                           TVK_JAVA)),
      console(launch.consoleFds) {
    if (launch.consoleFds) {
        child->send(CONSOLE_IN, launch.consoleInput);
        child->closeWhenSent(CONSOLE_IN);
    }
}

BackendProcess::~BackendProcess() = default;

void BackendProcess::send(const std::string& text) {
    child->send(COMMANDS, text);
}

void BackendProcess::deliver(double seconds) {
    child->flush(COMMANDS, seconds);
}

void BackendProcess::closeInput() {
    child->closeWhenSent(COMMANDS);
}

std::string BackendProcess::readLine(double seconds) {
    const std::string& out = child->received(REPLIES);
    bool complete = child->drain(seconds, [&] { return out.find('\n', consumed) != std::string::npos; });
    if (!complete) return "<timeout>";
    auto newline = out.find('\n', consumed);
    std::string line = out.substr(consumed, newline - consumed);
    consumed = newline + 1;
    return line;
}

void BackendProcess::signal(int sig) {
    child->signal(sig);
}

int BackendProcess::processId() const {
    return child->id();
}

Result BackendProcess::finish(double seconds) {
    closeInput();
    Result result;
    if (!child->drain(seconds)) {
        result.timedOut = true;
        child->signal(SIGKILL);
    }
    result.status = child->waitOrKill(seconds);
    result.out = child->received(REPLIES);
    result.err = child->received(ERRORS);
    if (console) result.console = child->received(CONSOLE_OUT);
    return result;
}

Result runBackend(const Launch& launch) {
    BackendProcess backend(launch);
    backend.send(launch.commands);
    return backend.finish();
}

Result runCommands(const std::string& commands, std::vector<std::string> env) {
    Launch launch;
    launch.commands = commands;
    launch.env = std::move(env);
    return runBackend(launch);
}

// Width line, height line, then "#RRGGBB" per pixel, row by row.
Picture parsePayload(const std::string& base64) {
    Picture p;
    auto text = splitLines(Base64::decode(base64));
    if (text.size() < 2) return p;
    p.width = std::stoi(text[0]);
    p.height = std::stoi(text[1]);
    for (size_t i = 2; i < text.size(); ++i) {
        p.pixels.push_back(static_cast<uint32_t>(std::stoul(text[i].substr(1), nullptr, 16)));
    }
    return p;
}

// The pixels of picture files, as one back end loads them into buffered images.
std::vector<Picture> readPictures(const std::vector<std::string>& paths) {
    std::string commands;
    for (auto& path : paths) {
        commands += "GBufferedImage.create(\"0xa\", 0, 0, 1, 1, 0)\nGBufferedImage.load(\"0xa\", \"" + path + "\")\n";
    }
    auto replies = splitLines(runCommands(commands).out);
    std::vector<Picture> pictures;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i >= replies.size() || replies[i].rfind("result:", 0) != 0) {
            ADD_FAILURE() << "cannot read the picture " << paths[i] << ": "
                          << (i < replies.size() ? replies[i] : "no reply");
            pictures.emplace_back();
        } else {
            pictures.push_back(parsePayload(replies[i].substr(7)));
        }
    }
    return pictures;
}

Picture readPicture(const std::string& path) { return readPictures({path})[0]; }


// The commands that open window 0x1 of the size given, with top compound 0x2.
std::string openWindow(int width, int height) {
    return "GCompound.create(\"0x2\")\nGWindow.create(\"0x1\", " + std::to_string(width) + ", " +
           std::to_string(height) + ", \"0x2\")\nGWindow.setVisible(\"0x1\", true)\n";
}

// Replaces every whole quoted id "from" by "to".
std::string renameId(std::string text, const std::string& from, const std::string& to) {
    const std::string quotedFrom = "\"" + from + "\"", quotedTo = "\"" + to + "\"";
    for (auto p = text.find(quotedFrom); p != std::string::npos; p = text.find(quotedFrom, p + quotedTo.size())) {
        text.replace(p, quotedFrom.size(), quotedTo);
    }
    return text;
}

// Draws each set of commands in a window of its own (window "0x1" with top
// compound "0x2" as the commands name them), closing it after its commands, all
// in one back end; returns the windows' pictures in order.
std::vector<Picture> picturesOf(const std::vector<std::string>& commandSets, int width, int height) {
    TempFolder dir;
    std::string all;
    std::vector<std::string> files;
    for (size_t i = 0; i < commandSets.size(); ++i) {
        std::string window = "0xf" + std::to_string(i), top = "0xe" + std::to_string(i);
        all += renameId(renameId(openWindow(width, height) + commandSets[i], "0x1", window), "0x2", top);
        all += "GWindow.close(\"" + window + "\")\n";
        files.push_back(dir.file("backendtest-" + std::to_string(i + 1) + ".png"));
    }
    auto r = runCommands(all, {"TVK_PICTURE_DIR=" + dir.path});
    EXPECT_EQ(r.status, 0) << r.err;
    return readPictures(files);
}

Picture pictureOf(const std::string& commands, int width, int height) {
    return picturesOf({commands}, width, height)[0];
}

std::string hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
}

// The checkerboard's picture: 800 by 600, cells of 100 by 75, red in the top-left corner.
void expectCheckerboard(const Picture& p) {
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            uint32_t expected = ((x / 100) + (y / 75)) % 2 == 0 ? RED : BLACK;
            if (p.at(x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(p.at(x, y)) << ", not "
                              << hex(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(p.at(0, 0), RED);
}

// The exact lines that the library sends for one square of the checkerboard.
std::string fillRect(int x, int y, int w, int h, const std::string& colour, const std::string& id) {
    std::ostringstream s;
    s << "GRect.create(\"" << id << "\", " << w << ", " << h << ")\n"
      << "GObject.setLocation(\"" << id << "\", " << x << ", " << y << ")\n"
      << "GObject.setColor(\"" << id << "\", \"" << colour << "\")\n"
      << "GObject.setFilled(\"" << id << "\", true)\n"
      << "GWindow.draw(\"0x1\", \"" << id << "\")\n"
      << "GObject.delete(\"" << id << "\")\n";
    return s.str();
}

// An event line without its time argument (the second, or the last for an
// action event), which differs from run to run.
std::string withoutTime(const std::string& line) {
    auto open = line.find('(');
    if (line.rfind("event:", 0) != 0 || open == std::string::npos || line.back() != ')') return line;
    std::vector<std::string> args;
    std::string inner = line.substr(open + 1, line.size() - open - 2);
    for (std::string::size_type start = 0;;) {
        auto comma = inner.find(", ", start);
        args.push_back(inner.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    bool action = line.rfind("event:actionPerformed(", 0) == 0;
    if (args.size() >= 2) args.erase(action ? args.end() - 1 : args.begin() + 1);
    std::string out = line.substr(0, open + 1);
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

// ---------------------------------------------------------------------------
// Tables of cases


// Runs every case in one back end: each makes its objects afresh, and a create replaces an old id.
void expectReplies(const std::vector<QueryCase>& cases) {
    std::string commands;
    for (auto& c : cases) commands += c.commands + c.query + "\n";
    auto replies = splitLines(runCommands(commands).out);
    ASSERT_EQ(replies.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(replies[i], cases[i].expected) << cases[i].name;
    }
}


// Checks each probe of the picture; the failures name the case and the probe.
void expectPixels(const Picture& p, const std::vector<Probe>& probes, const std::string& name) {
    for (auto& probe : probes) {
        std::string where = name + (name.empty() ? "" : ": ") + probe.what + " (" + std::to_string(probe.x) + ", " +
                            std::to_string(probe.y) + ")";
        if (probe.x < 0 || probe.y < 0 || probe.x >= p.width || probe.y >= p.height) {
            ADD_FAILURE() << where << " lies outside the " << p.width << " by " << p.height << " picture";
        } else {
            EXPECT_EQ(hex(p.at(probe.x, probe.y)), hex(probe.rgb)) << where;
        }
    }
}


// Draws each case in a 200 by 100 window of its own and checks its probes; the
// pictures go to a caller that checks more (in ASSERT_NO_FATAL_FAILURE).
void expectProbes(const std::vector<PictureCase>& cases, std::vector<Picture>* pictures) {
    std::vector<std::string> commandSets;
    for (auto& c : cases) commandSets.push_back(c.commands);
    auto drawn = picturesOf(commandSets);
    if (pictures) *pictures = drawn;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Picture& p = drawn[i];
        ASSERT_EQ(p.pixels.size(), 200u * 100u) << cases[i].name;
        expectPixels(p, cases[i].probes, cases[i].name);
    }
}

}  // namespace backend_driver
