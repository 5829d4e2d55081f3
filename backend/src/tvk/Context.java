package tvk;

/**
 * The back end as its commands reach it: the model, the screen and the
 * console the user sees, the event queue and its sources, and the pipes.
 */
interface Context {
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
