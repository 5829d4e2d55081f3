package tvk.commands;

import java.util.List;
import java.util.function.Supplier;
import tvk.protocol.Command;

/** Every family of commands, for the dispatcher: a new family is one more line here. */
public final class CommandFamilies {
    private CommandFamilies() {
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
