package tvk.protocol;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import tvk.commands.CommandFamilies;
import tvk.commands.Context;

/**
 * The back end holds to the catalogue of wire commands, whose file the
 * property tvk.catalogue names: every command its families declare is in the
 * catalogue with the same argument forms and reply, every command of the
 * catalogue is declared, and every sample line reads by its command's
 * schema. (The library's unit test holds the library to the same file.)
 * Each test names every command that fails it.
 */
class CommandCatalogueTest {
    private static Map<String, CommandCatalogue.Entry> catalogue() throws IOException {
        String file = System.getProperty("tvk.catalogue");
        if (file == null) {
            throw new IllegalStateException("the property tvk.catalogue names no file");
        }
        Map<String, CommandCatalogue.Entry> byCommand = new LinkedHashMap<>();
        for (CommandCatalogue.Entry entry : CommandCatalogue.read(Path.of(file))) {
            byCommand.put(entry.command(), entry);
        }
        assertTrue(!byCommand.isEmpty(), "no command in " + file);
        return byCommand;
    }

    /** Every command of every family, by its text. */
    private static Map<String, Command<Context>> declared() {
        Map<String, Command<Context>> byText = new LinkedHashMap<>();
        for (int i = 0; CommandFamilies.IN_ORDER.family(i) != null; i++) {
            for (Command<Context> c : CommandFamilies.IN_ORDER.family(i)) {
                byText.put(c.text(), c);
            }
        }
        return byText;
    }

    /** The Reply a command declares when the program reads this reply kind after it. */
    private static Command.Reply replyOf(String kind) {
        return switch (kind) {
            case "none" -> Command.Reply.NONE;
            case "events" -> Command.Reply.EVENTS;
            default -> Command.Reply.ANSWERS;
        };
    }

    private static List<String> formsOf(Command<Context> c) {
        return Arrays.stream(c.schema()).map(kind -> kind.name().toLowerCase()).toList();
    }

    @Test
    void everyDeclaredCommandHasTheFormsAndReplyOfTheCatalogue() throws IOException {
        Map<String, CommandCatalogue.Entry> catalogue = catalogue();
        List<String> faults = new ArrayList<>();
        for (Command<Context> c : declared().values()) {
            CommandCatalogue.Entry entry = catalogue.get(c.text());
            if (entry == null) {
                faults.add(c.text() + " is declared but not in the catalogue");
                continue;
            }
            if (!formsOf(c).equals(entry.forms())) {
                faults.add(c.text() + " reads " + formsOf(c) + ", the catalogue says " + entry.forms());
            }
            if (c.reply() != replyOf(entry.reply())) {
                faults.add(c.text() + " is declared " + c.reply() + ", the catalogue's reply kind "
                        + entry.reply() + " needs " + replyOf(entry.reply()));
            }
        }
        assertEquals(List.of(), faults);
    }

    @Test
    void everyCommandOfTheCatalogueIsDeclared() throws IOException {
        Map<String, Command<Context>> declared = declared();
        List<String> missing = new ArrayList<>();
        for (String command : catalogue().keySet()) {
            if (!declared.containsKey(command)) {
                missing.add(command);
            }
        }
        assertEquals(List.of(), missing, "in the catalogue but declared by no family");
    }

    @Test
    void everySampleLineReadsByItsCommandsSchema() throws IOException {
        Map<String, Command<Context>> declared = declared();
        List<String> faults = new ArrayList<>();
        for (CommandCatalogue.Entry entry : catalogue().values()) {
            Command<Context> c = declared.get(entry.command());
            if (c == null) {
                continue;   // a fault of its own, above
            }
            try {
                Args.parse(entry.sample(), entry.command().length(), c.schema());
            } catch (Args.Malformed e) {
                faults.add(entry.sample() + ": " + e.getMessage());
            }
        }
        assertEquals(List.of(), faults);
    }
}
