package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;

import java.util.List;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.view.Dialogs;

/**
 * Dialogs. Each takes the next answer of the script when there is one; else,
 * on a desktop, it is a real modal dialog; else it answers as if the user
 * had cancelled it.
 */
final class DialogCommands {
    /** What a closed (cancelled) confirm or option dialog answers. */
    static final String CLOSED = "-1";

    private DialogCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            Command.waiting("GOptionPane.showConfirmDialog(", "quoted quoted integer window", ANSWERS,
                    dialog(CLOSED, (d, a) -> d.confirm(a.text(0), a.text(1), a.integer(2), a.id(3)))),
            Command.waiting("GOptionPane.showInputDialog(", "quoted quoted window", ANSWERS,
                    dialog("", (d, a) -> d.input(a.text(0), a.text(1), a.id(2)))),
            Command.waiting("GOptionPane.showMessageDialog(", "quoted quoted integer window", ANSWERS,
                    dialog("ok", (d, a) -> d.message(a.text(0), a.text(1), a.integer(2), a.id(3)))),
            Command.waiting("GOptionPane.showOptionDialog(", "quoted quoted options quoted window", ANSWERS,
                    dialog(CLOSED, (d, a) -> d.option(a.text(0), a.text(1), a.options(2), a.text(3), a.id(4)))),
            Command.waiting("File.openFileDialog(", "quoted raw quoted raw", ANSWERS,
                    dialog("", (d, a) -> d.file(a.text(0), a.text(1), a.text(2), a.text(3)))));

    /** One real dialog: shown on a desktop, it answers with the text the program gets. */
    private interface Shown {
        String show(Dialogs dialogs, Args a) throws InterruptedException;
    }

    /** The script's next answer; else the real dialog's on a desktop; else the one it gives when cancelled. */
    private static Command.Handler<Context> dialog(String cancelled, Shown shown) {
        return (b, a) -> {
            String answer = b.script().nextAnswer();
            if (answer == null && b.dialogs() != null) {
                answer = shown.show(b.dialogs(), a);
                if (answer == null) {
                    // The program has gone while the dialog was open: nobody reads an answer.
                    return;
                }
            }
            b.out().result(answer != null ? answer : cancelled);
        };
    }
}
