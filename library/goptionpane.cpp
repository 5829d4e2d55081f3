/*
 * goptionpane.cpp: the option dialogs. Kinds are checked and default titles
 * chosen here, before the one command of each dialog goes out.
 */
#include "goptionpane.h"

#include "error.h"
#include "private/link/linklock.h" // a dialog holds the others back until it is answered
#include "private/platformpointer.h"

namespace {

PlatformPointer pp = {getPlatform()};

} // namespace

static const std::string DEFAULT_SELECT_TITLE = "Select an option";
static const std::string DEFAULT_MESSAGE_TITLE = "Message";

// The confirmation kind whose first answer reads 2 rather than 1.
static const int CONFIRM_KIND_WITH_ANSWER_TWO = 2;

// Only a title of length zero is replaced; a title of blanks is kept as given.
static std::string orDefault(const std::string& title, const std::string& fallback) {
    return title.empty() ? fallback : title;
}

GOptionPane::GOptionPane() {
}

int GOptionPane::showConfirmDialog(GWindow* parent, std::string message, std::string title,
                                   ConfirmType type) {
    // ConfirmType can hold any int, so the range is tested by hand. The test comes before the
    // guard, so a refused kind never takes a turn on the link.
    if (type < 0 || type > 2) {
        error("GOptionPane::showConfirmDialog: Illegal dialog type");
    }
    LinkGuard hold;
    int answer = pp->goptionpane_showConfirmDialog(hold, message,
                                                   orDefault(title, DEFAULT_SELECT_TITLE), type, parent);
    // The back end counts buttons from 0, so its answer cannot be returned unchanged: "Yes"
    // arrives as 0 and must leave as 1, while "No" arrives as 1 and must leave as 0.
    if (answer == 0) return type == CONFIRM_KIND_WITH_ANSWER_TWO ? 2 : 1;
    if (answer == 1) return 0;
    return -1;
}

std::string GOptionPane::showInputDialog(GWindow* parent, std::string message,
                                         std::string title) {
    LinkGuard hold;
    return pp->goptionpane_showInputDialog(hold, message, title, parent);
}

void GOptionPane::showMessageDialog(GWindow* parent, std::string message, std::string title,
                                    MessageType type) {
    // The lower bound differs from the confirm dialog's: -1 is a valid message kind here but is
    // refused there.
    if (type < -1 || type > 3) {
        error("GOptionPane::showMessageDialog: Illegal dialog type");
    }
    LinkGuard hold;
    pp->goptionpane_showMessageDialog(hold, message, orDefault(title, DEFAULT_MESSAGE_TITLE), type,
                                      parent);
}

std::string GOptionPane::showOptionDialog(GWindow* parent, std::string message,
                                          const Vector<std::string>& options, std::string title,
                                          std::string initial) {
    LinkGuard hold;
    int answer = pp->goptionpane_showOptionDialog(hold, message,
                                                  orDefault(title, DEFAULT_SELECT_TITLE), options,
                                                  initial, parent);
    // The answer is an index into options, and both bounds matter. With "small" and "large", 1
    // gives "large", while -1 or 2 falls through to "". An empty list lets no answer through.
    if (answer >= 0 && answer < options.size()) {
        return options.get(answer);
    }
    return "";
}
