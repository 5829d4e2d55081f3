package tvk;

import static tvk.Command.Reply.ANSWERS;

import java.util.List;

/**
 * Dialogs without a display: each takes the next answer of the script when
 * there is one, and otherwise answers as if the user had cancelled it.
 */
final class DialogCommands {
    /** What a closed (cancelled) confirm or option dialog answers. */
    static final String CLOSED = "-1";

    private DialogCommands() {
    }

    static final List<Command> COMMANDS = List.of(
            new Command("GOptionPane.showConfirmDialog(", "quoted quoted integer window", ANSWERS, answer(CLOSED)),
            new Command("GOptionPane.showInputDialog(", "quoted quoted window", ANSWERS, answer("")),
            new Command("GOptionPane.showMessageDialog(", "quoted quoted integer window", ANSWERS, answer("ok")),
            new Command("GOptionPane.showOptionDialog(", "quoted quoted options quoted window", ANSWERS, answer(CLOSED)),
            new Command("File.openFileDialog(", "quoted raw quoted raw", ANSWERS, answer("")));

    /** The script's next answer, else the one the dialog gives when the user cancels it. */
    private static Command.Handler answer(String cancelled) {
        return (b, a) -> {
            String scripted = b.script.nextAnswer();
            b.out.result(scripted != null ? scripted : cancelled);
        };
    }
}
