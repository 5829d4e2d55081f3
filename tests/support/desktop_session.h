/*
 * desktop_session.h: what the tests under a display share. They run whole
 * under tests/desktop/with-display.sh, which gives them a virtual X display
 * with the openbox window manager. Windows are found by title with xdotool,
 * which also sends real clicks and keys; the screen is read back with the
 * JDK's screen capture (desktop/ScreenCapture.java).
 */
#ifndef _desktop_session_h
#define _desktop_session_h

#include <string>

#include "support/backend_driver.h"
#include "support/running_program.h"

namespace desktop_session {

using namespace backend_driver;

// What a shell command writes on its standard output.
std::string shell(const std::string& command);

// The id of the visible window with exactly this title, once it shows within
// 30 seconds; "" when none does. (A search fails at once when a window goes
// while it looks, as those of the test before may: it looks again.)
std::string findWindow(const std::string& title);

// Where a window's content lies on the screen.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

Area areaOf(const std::string& window);

// The screen's pixels in the area, through the JDK's screen capture.
Picture capture(const Area& a, const std::string& file);

}  // namespace desktop_session

#endif
