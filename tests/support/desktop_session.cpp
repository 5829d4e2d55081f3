/*
 * desktop_session.cpp: windows found, measured and captured on the test's display.
 */
#include "support/desktop_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#if !defined(TVK_SCREEN_CAPTURE) || !defined(TVK_JAVA)
#error "TVK_SCREEN_CAPTURE and TVK_JAVA are set where the test support library is built"
#endif

namespace desktop_session {

// What a shell command writes on its standard output.
std::string shell(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
        pclose(p);
    }
    return text;
}

// The id of the visible window with exactly this title, once it shows within
// 30 seconds; "" when none does. The program of the test before may have
// left a window of the same title on the display for a moment, while its
// back end ends after the program's status came: a window is taken only
// when two searches a little apart find the same windows. (A search fails
// at once when a window goes while it looks: it looks again.)
std::string findWindow(const std::string& title) {
    const std::string search = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null";
    std::vector<std::string> before;
    for (int attempt = 0; attempt < 300; ++attempt) {
        auto ids = splitLines(shell(search));
        if (!ids.empty() && ids == before) return ids[0];
        before = ids;
        usleep(ids.empty() ? 100000 : 300000);
    }
    return "";
}

Area areaOf(const std::string& window) {
    Area a;
    for (auto& line : splitLines(shell("xwininfo -id " + window))) {
        auto number = [&](const char* label, int& into) {
            auto at = line.find(label);
            if (at != std::string::npos) into = std::atoi(line.c_str() + at + std::string(label).size());
        };
        number("Absolute upper-left X:", a.x);
        number("Absolute upper-left Y:", a.y);
        number("Width:", a.width);
        number("Height:", a.height);
    }
    return a;
}

// The screen's pixels in the area, through the JDK's screen capture.
Picture capture(const Area& a, const std::string& file) {
    shell(std::string(TVK_JAVA) + " " + TVK_SCREEN_CAPTURE + " " + std::to_string(a.x) + " " + std::to_string(a.y) +
          " " + std::to_string(a.width) + " " + std::to_string(a.height) + " '" + file + "'");
    return readPicture(file);
}

}  // namespace desktop_session
