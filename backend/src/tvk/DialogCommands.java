package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;

/**
 * Dialogs without a display: each takes the next answer of the script when
 * there is one, and otherwise answers as if the user had cancelled it.
 */
final class DialogCommands extends Dispatcher.Family {
    /** What a closed (cancelled) confirm or option dialog answers. */
    static final String CLOSED = "-1";

    private static final int CONFIRM = 0;
    private static final int INPUT = 1;
    private static final int MESSAGE = 2;
    private static final int OPTION = 3;
    private static final int FILE = 4;

    DialogCommands(Backend b) {
        super(b);
        on("GOptionPane.showConfirmDialog(", "quoted quoted integer window", ANSWERS, CONFIRM);
        on("GOptionPane.showInputDialog(", "quoted quoted window", ANSWERS, INPUT);
        on("GOptionPane.showMessageDialog(", "quoted quoted integer window", ANSWERS, MESSAGE);
        on("GOptionPane.showOptionDialog(", "quoted quoted options quoted window", ANSWERS, OPTION);
        on("File.openFileDialog(", "quoted raw quoted raw", ANSWERS, FILE);
    }

    @Override
    void run(int command, Args a) {
        String scripted = b.script.nextAnswer();
        if (scripted != null) {
            b.out.result(scripted);
        } else if (command == CONFIRM || command == OPTION) {
            b.out.result(CLOSED);
        } else if (command == MESSAGE) {
            b.out.result("ok");
        } else {
            // A cancelled input or file dialog answers the empty text.
            b.out.result("");
        }
    }
}
