/*
 * goptionpane.h: the four dialogs the back end shows on the program's
 * behalf: confirm, input, message and option. Each call waits until the
 * user has answered.
 *
 *     Vector<std::string> sizes;
 *     sizes.add("small");
 *     sizes.add("large");
 *     std::string size = GOptionPane::showOptionDialog(nullptr, "Board size?", sizes, "", "");
 *     int again = GOptionPane::showConfirmDialog(nullptr, "Again?", "", GOptionPane::ConfirmType(0));
 *
 * The parent window may be null: the dialog is then centred on the screen.
 * On a desktop each dialog is a real modal dialog with a question icon
 * (message dialogs show the icon of their kind); Escape or the window's
 * close button closes it. The "answer" lines of a TVK_SCRIPT answer dialogs
 * first (README, Settings); off screen a dialog with no answer left answers
 * at once as if closed.
 *
 * The kinds are numbers; any other is refused before anything is sent.
 *   Confirm dialogs, with what showConfirmDialog returns for each button:
 *     0  yes/no             "Yes" 1, "No" 0, closed -1
 *     1  yes/no/cancel      "Yes" 1, "No" 0, "Cancel" or closed -1
 *     2  ok/cancel          "OK" 2, "Cancel" or closed -1
 *   Message dialogs, each with one "OK" button and the icon of its kind:
 *    -1  plain (no icon)    0  error    1  information    2  warning
 *     3  question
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

    // The kind's buttons and what each returns are listed above: the back
    // end answers 0 for "Yes" or "OK", 1 for "No", 2 for "Cancel" and -1
    // when closed, and its 0 gives 1 (2 for kind 2), its 1 gives 0 and any
    // other answer -1. An empty title becomes "Select an option".
    static int showConfirmDialog(GWindow* parent, std::string message, std::string title,
                                 ConfirmType type);

    // A text field with "OK" and "Cancel" (ENTER is "OK"): the text typed,
    // or "" for "Cancel" or a closed dialog, as for an empty answer. The
    // title is sent as given, even when empty.
    static std::string showInputDialog(GWindow* parent, std::string message, std::string title);

    // Returns once the user has pressed "OK" or closed the dialog. An empty
    // title becomes "Message".
    static void showMessageDialog(GWindow* parent, std::string message, std::string title,
                                  MessageType type);

    // One button per option, in order: the text of the one pressed, or ""
    // when the dialog was closed. The option equal to initial, if any, is
    // selected at first, so that ENTER chooses it. An empty title becomes
    // "Select an option".
    static std::string showOptionDialog(GWindow* parent, std::string message,
                                        const Vector<std::string>& options,
                                        std::string title, std::string initial);
};

#endif // _goptionpane_h
