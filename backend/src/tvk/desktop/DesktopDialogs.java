package tvk.desktop;

import java.awt.Component;
import java.io.File;
import java.nio.file.FileSystems;
import java.nio.file.PathMatcher;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.FutureTask;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.function.Function;
import javax.swing.JFileChooser;
import javax.swing.JOptionPane;
import javax.swing.filechooser.FileFilter;
import tvk.protocol.CommandInput;
import tvk.protocol.WireText;
import tvk.system.FileNames;
import tvk.system.Log;
import tvk.view.Dialogs;

/**
 * The dialogs as real modal dialogs over their parent window. Each answers
 * with the text the program gets, in the forms that the library reads: the
 * option pane's own numbers for confirm (0 yes or OK, 1 no, 2 cancel, -1
 * closed) and option dialogs (the option's index or -1), the typed text for
 * the input dialog ("" when cancelled), the chosen path for the file chooser
 * ("" when cancelled). Each gives null instead when the program has gone
 * while the dialog was open. The texts shown are the program's bytes read as
 * UTF-8, and typed text goes back as its UTF-8 bytes (WireText).
 */
public final class DesktopDialogs implements Dialogs {
    private final CommandInput commands;
    /** The window of a window id, or null for none (the dialog is then centred on the screen). */
    private final Function<String, Component> parents;

    public DesktopDialogs(CommandInput commands, Function<String, Component> parents) {
        this.commands = commands;
        this.parents = parents;
    }

    @Override
    public String confirm(String message, String title, int optionType, String parentId) throws InterruptedException {
        return modal(new Callable<String>() {
            @Override
            public String call() {
                return String.valueOf(JOptionPane.showConfirmDialog(parents.apply(parentId),
                        WireText.decode(message), WireText.decode(title), optionType));
            }
        });
    }

    @Override
    public String input(String message, String title, String parentId) throws InterruptedException {
        return modal(new Callable<String>() {
            @Override
            public String call() {
                String typed = JOptionPane.showInputDialog(parents.apply(parentId), WireText.decode(message),
                        WireText.decode(title), JOptionPane.QUESTION_MESSAGE);
                return typed == null ? "" : WireText.encode(typed);
            }
        });
    }

    @Override
    public String message(String message, String title, int messageType, String parentId) throws InterruptedException {
        return modal(new Callable<String>() {
            @Override
            public String call() {
                JOptionPane.showMessageDialog(parents.apply(parentId), WireText.decode(message),
                        WireText.decode(title), messageType);
                return "ok";
            }
        });
    }

    /** The initial selection is the option first selected (and chosen by ENTER) when it is one of them. */
    @Override
    public String option(String message, String title, List<String> options, String initial, String parentId)
            throws InterruptedException {
        Object[] choices = new Object[options.size()];
        for (int i = 0; i < choices.length; i++) {
            choices[i] = WireText.decode(options.get(i));
        }
        int initialAt = options.indexOf(initial);
        Object selected = initialAt >= 0 ? choices[initialAt] : null;
        return modal(new Callable<String>() {
            @Override
            public String call() {
                return String.valueOf(JOptionPane.showOptionDialog(parents.apply(parentId), WireText.decode(message),
                        WireText.decode(title), JOptionPane.DEFAULT_OPTION, JOptionPane.QUESTION_MESSAGE, null,
                        choices, selected));
            }
        });
    }

    /**
     * The file chooser, "save" mode or else open. It starts at the path (the
     * library ends it with one blank, which is not part of it): in the folder
     * it names, or with the file it names chosen. Both the path and the
     * answer are a file name's bytes (FileNames).
     */
    @Override
    public String file(String title, String mode, String path, String filter) throws InterruptedException {
        File start = startOf(path.endsWith(" ") ? path.substring(0, path.length() - 1) : path);
        return modal(new Callable<String>() {
            @Override
            public String call() {
                JFileChooser chooser = new JFileChooser();
                chooser.setDialogTitle(WireText.decode(title));
                if (start != null) {
                    if (start.isDirectory()) {
                        chooser.setCurrentDirectory(start);
                    } else {
                        chooser.setSelectedFile(start.getAbsoluteFile());
                    }
                }
                FileFilter patterns = patternFilter(WireText.decode(filter));
                if (patterns != null) {
                    chooser.setFileFilter(patterns);
                }
                int answer = mode.equals("save") ? chooser.showSaveDialog(null) : chooser.showOpenDialog(null);
                return answer == JFileChooser.APPROVE_OPTION
                        ? FileNames.reply(chooser.getSelectedFile().getAbsolutePath()) : "";
            }
        });
    }

    /** The file a chooser starts at, or null for none (no path, or one no Java string can name). */
    private static File startOf(String path) {
        if (path.isEmpty()) {
            return null;
        }
        try {
            return FileNames.file(path);
        } catch (FileNames.Unusable e) {
            Log.write("file chooser starts in its own folder: " + e.getMessage() + ": " + path);
            return null;
        }
    }

    /**
     * A filter of wildcard patterns ("*.txt", or several separated by ";" or
     * ","), which folders always pass; null for an empty filter or one that
     * is not a pattern (logged), so every file is shown.
     */
    static FileFilter patternFilter(String filter) {
        List<PathMatcher> matchers = new ArrayList<>();
        for (String pattern : filter.split("[;,]")) {
            String p = pattern.trim();
            if (p.isEmpty()) {
                continue;
            }
            try {
                matchers.add(FileSystems.getDefault().getPathMatcher("glob:" + p));
            } catch (RuntimeException e) {
                Log.write("file chooser filter ignored (" + e.getMessage() + "): " + filter);
                return null;
            }
        }
        if (matchers.isEmpty()) {
            return null;
        }
        return new FileFilter() {
            @Override
            public boolean accept(File f) {
                if (f.isDirectory()) {
                    return true;
                }
                for (PathMatcher m : matchers) {
                    if (m.matches(Paths.get(f.getName()))) {
                        return true;
                    }
                }
                return false;
            }

            @Override
            public String getDescription() {
                return filter;
            }
        };
    }

    /**
     * Runs a modal dialog on the event thread and waits for its answer, in
     * short steps: when the command pipe ends meanwhile it gives up (null),
     * and the back end then ends, taking the dialog with it.
     */
    private String modal(Callable<String> dialog) throws InterruptedException {
        FutureTask<String> task = new FutureTask<>(dialog);
        SwingStart.later(task);
        while (true) {
            try {
                return task.get(50, TimeUnit.MILLISECONDS);
            } catch (TimeoutException e) {
                if (commands.ended()) {
                    return null;
                }
            } catch (ExecutionException e) {
                Throwable cause = e.getCause();
                throw cause instanceof RuntimeException r ? r : new IllegalStateException(cause);
            }
        }
    }
}
