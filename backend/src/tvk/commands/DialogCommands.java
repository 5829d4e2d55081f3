package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Runs.WAITING;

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
            new DialogCommand("GOptionPane.showConfirmDialog(", "quoted quoted integer window", CLOSED) {
                @Override
                String show(Dialogs d, Args a) throws InterruptedException {
                    return d.confirm(a.text(0), a.text(1), a.integer(2), a.id(3));
                }
            },
            new DialogCommand("GOptionPane.showInputDialog(", "quoted quoted window", "") {
                @Override
                String show(Dialogs d, Args a) throws InterruptedException {
                    return d.input(a.text(0), a.text(1), a.id(2));
                }
            },
            new DialogCommand("GOptionPane.showMessageDialog(", "quoted quoted integer window", "ok") {
                @Override
                String show(Dialogs d, Args a) throws InterruptedException {
                    return d.message(a.text(0), a.text(1), a.integer(2), a.id(3));
                }
            },
            new DialogCommand("GOptionPane.showOptionDialog(", "quoted quoted options quoted window", CLOSED) {
                @Override
                String show(Dialogs d, Args a) throws InterruptedException {
                    return d.option(a.text(0), a.text(1), a.options(2), a.text(3), a.id(4));
                }
            },
            new DialogCommand("File.openFileDialog(", "quoted raw quoted raw", "") {
                @Override
                String show(Dialogs d, Args a) throws InterruptedException {
                    return d.file(a.text(0), a.text(1), a.text(2), a.text(3));
                }
            });

    /**
     * A dialog: the script's next answer; else the real dialog's on a desktop;
     * else the answer it gives when cancelled.
     */
    private abstract static class DialogCommand extends Command<Context> {
        private final String cancelled;

        DialogCommand(String text, String schema, String cancelled) {
            super(text, schema, ANSWERS, WAITING);
            this.cancelled = cancelled;
        }

        /** The real dialog, shown on a desktop: it answers with the text the program gets. */
        abstract String show(Dialogs dialogs, Args a) throws InterruptedException;

        @Override
        public final void run(Context b, Args a) throws InterruptedException {
            String answer = b.script().nextAnswer();
            if (answer == null && b.dialogs() != null) {
                answer = show(b.dialogs(), a);
                if (answer == null) {
                    // The program has gone while the dialog was open: nobody reads an answer.
                    return;
                }
            }
            b.out().result(answer != null ? answer : cancelled);
        }
    }
}
