package tvk.commands;

import java.util.List;
import java.util.function.Supplier;
import tvk.protocol.Command;

/** Every family of commands, for the dispatcher: a new family is one more line here. */
public final class CommandFamilies {
    /** The families nearly every program uses (its console, a window, its shapes): the first ones in order. */
    private static final int MOST_USED = 4;

    private CommandFamilies() {
    }

    /**
     * Makes the tables of the most used families now, for a back end that would
     * otherwise only wait at its start: making one (its handlers' classes loaded
     * and linked) takes long next to running a command.
     */
    public static void makeMostUsed() {
        for (Supplier<List<Command<Context>>> family : inOrder().subList(0, MOST_USED)) {
            family.get();
        }
    }

    /** In the order the dispatcher looks in them, the most used first; each table is made when first asked for. */
    public static List<Supplier<List<Command<Context>>>> inOrder() {
        return List.of(
                () -> ConsoleCommands.COMMANDS,
                () -> WindowCommands.COMMANDS,
                () -> ObjectCommands.COMMANDS,
                () -> ShapeCommands.COMMANDS,
                () -> EventCommands.COMMANDS,
                () -> TimerCommands.COMMANDS,
                () -> InteractorCommands.COMMANDS,
                () -> BufferedImageCommands.COMMANDS,
                () -> SoundCommands.COMMANDS,
                () -> DialogCommands.COMMANDS);
    }
}
