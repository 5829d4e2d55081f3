package tvk.view;

import java.util.List;

/**
 * The dialogs as real modal dialogs, over the window the parent id names
 * (centred on the screen for an empty or unknown id). Each answers with the
 * text the program gets, in the forms the library reads, or null when the
 * program has gone while the dialog was open.
 */
public interface Dialogs {
    /** The option pane's own numbers: 0 yes or OK, 1 no, 2 cancel, -1 closed. */
    String confirm(String message, String title, int optionType, String parentId) throws InterruptedException;

    /** The typed text; "" when cancelled. */
    String input(String message, String title, String parentId) throws InterruptedException;

    /** "ok" once the user has seen it. */
    String message(String message, String title, int messageType, String parentId) throws InterruptedException;

    /** The chosen option's index, or -1. */
    String option(String message, String title, List<String> options, String initial, String parentId)
            throws InterruptedException;

    /** The chosen file's path ("" when cancelled); the mode is "save", or else open. */
    String file(String title, String mode, String path, String filter) throws InterruptedException;
}
