package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;

/**
 * Dialogs without a display: each takes the next answer of the script when
 * there is one, and otherwise answers as if the user had cancelled it.
 */
final class DialogCommands {
    /** What a closed (cancelled) confirm or option dialog answers. */
    static final String CLOSED = "-1";

    private DialogCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        d.on("GOptionPane.showConfirmDialog(", "quoted quoted integer window", ANSWERS,
                a -> answer(b, CLOSED));
        d.on("GOptionPane.showInputDialog(", "quoted quoted window", ANSWERS, a -> answer(b, ""));
        d.on("GOptionPane.showMessageDialog(", "quoted quoted integer window", ANSWERS, a -> answer(b, "ok"));
        d.on("GOptionPane.showOptionDialog(", "quoted quoted options quoted window", ANSWERS,
                a -> answer(b, CLOSED));
        d.on("File.openFileDialog(", "quoted raw quoted raw", ANSWERS, a -> answer(b, ""));
    }

    private static void answer(Backend b, String cancelled) {
        String scripted = b.script.nextAnswer();
        b.out.result(scripted != null ? scripted : cancelled);
    }
}
