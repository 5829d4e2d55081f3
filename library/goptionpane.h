/*
 * goptionpane.h: the four dialogs the back end shows on the program's
 * behalf: confirm, input, message and option. Each call waits until the
 * user has answered.
 *
 *     Vector<std::string> sizes;
 *     sizes.add("small");
 *     sizes.add("large");
 *     std::string size = GOptionPane::showOptionDialog(nullptr, "Board size?", sizes, "", "");
 *
 * The parent window may be null. The kinds of confirm and message dialogs
 * are numbers that the back end interprets: 0, 1 or 2 for a confirmation,
 * -1 to 3 for a message; any other kind is refused before anything is sent.
 */
#ifndef _goptionpane_h
#define _goptionpane_h

#include <string>

#include "vector.h"

class GWindow;

class GOptionPane {
public:
    // Every int is a valid value of these types; the dialogs check the range.
    enum ConfirmType : int {};
    enum MessageType : int {};

    GOptionPane();

    // The back end's answer 0 gives 1 (2 for a dialog of kind 2), its
    // answer 1 gives 0, and every other answer -1. An empty title becomes
    // "Select an option".
    static int showConfirmDialog(GWindow* parent, std::string message, std::string title,
                                 ConfirmType type);

    // The text the user typed, as the back end returns it. The title is
    // sent as given, even when empty.
    static std::string showInputDialog(GWindow* parent, std::string message, std::string title);

    // Returns once the user has closed the dialog. An empty title becomes
    // "Message".
    static void showMessageDialog(GWindow* parent, std::string message, std::string title,
                                  MessageType type);

    // The chosen option's text, or "" when none was chosen. initial goes to
    // the back end after the options. An empty title becomes "Select an
    // option".
    static std::string showOptionDialog(GWindow* parent, std::string message,
                                        const Vector<std::string>& options,
                                        std::string title, std::string initial);
};

#endif // _goptionpane_h
