package tvk.commands;

import tvk.model.EventQueue;
import tvk.model.Model;
import tvk.model.Timers;
import tvk.protocol.CommandInput;
import tvk.protocol.ReplyOutput;
import tvk.script.ScriptedInput;
import tvk.script.UserScript;
import tvk.view.Console;
import tvk.view.Dialogs;
import tvk.view.Screen;

/**
 * The back end as its commands reach it: the model, the screen and the
 * console the user sees, the event queue and its sources, and the pipes.
 */
public interface Context {
    Model model();

    Screen screen();

    Console console();

    /** The real dialogs on a desktop; null without one. */
    Dialogs dialogs();

    EventQueue events();

    Timers timers();

    UserScript script();

    ScriptedInput scriptedInput();

    /** The reply pipe. */
    ReplyOutput out();

    /** The command pipe, which tells a waiting command when the program has gone. */
    CommandInput input();

    /** Keeps what the program made and ends the back end; never returns. */
    void end();
}
