package tvk.commands;

import java.util.List;
import tvk.protocol.Command;
import tvk.protocol.Dispatcher;

/** Every family of commands, for the dispatcher: a new family is one more case here. */
public final class CommandFamilies implements Dispatcher.Families<Context> {
    /** The families in the order the dispatcher looks in them, the most used first. */
    public static final CommandFamilies IN_ORDER = new CommandFamilies();

    private CommandFamilies() {
    }

    /** A family's table is made when its class is first reached here. */
    @Override
    public List<Command<Context>> family(int index) {
        switch (index) {
            case 0: return ConsoleCommands.COMMANDS;
            case 1: return WindowCommands.COMMANDS;
            case 2: return ObjectCommands.COMMANDS;
            case 3: return ShapeCommands.COMMANDS;
            case 4: return EventCommands.COMMANDS;
            case 5: return TimerCommands.COMMANDS;
            case 6: return InteractorCommands.COMMANDS;
            case 7: return BufferedImageCommands.COMMANDS;
            case 8: return SoundCommands.COMMANDS;
            case 9: return DialogCommands.COMMANDS;
            default: return null;
        }
    }
}
