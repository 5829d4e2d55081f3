package tvk.commands;

import static tvk.protocol.Command.Reply.ANSWERS;
import static tvk.protocol.Command.Reply.NONE;

import java.io.File;
import java.util.List;
import javax.sound.sampled.AudioSystem;
import tvk.protocol.Args;
import tvk.protocol.Command;
import tvk.system.FileNames;
import tvk.system.Log;

/** Sounds: checked for a readable audio file when made, played through the machine's audio device. */
final class SoundCommands {
    private SoundCommands() {
    }

    static final List<Command<Context>> COMMANDS = List.of(
            new Command<Context>("Sound.create(", "id raw", ANSWERS) {
                @Override
                public void run(Context b, Args a) {
                    create(b, a);
                }
            },
            new Command<Context>("Sound.delete(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    b.model().deleteSound(a.id(0));
                }
            },
            new Command<Context>("Sound.play(", "id", NONE) {
                @Override
                public void run(Context b, Args a) {
                    String file = b.model().soundFile(a.id(0));
                    if (file == null) {
                        Log.write("no sound " + a.id(0));
                    } else {
                        SoundPlayer.play(file);
                    }
                }
            });

    /** The answer is a status: "ok", or what went wrong. */
    private static void create(Context b, Args a) {
        File file;
        try {
            file = FileNames.fileToRead(a.text(1));
        } catch (FileNames.Unusable e) {
            b.out().result("Cannot read the sound file " + a.text(1) + ": " + e.getMessage());
            return;
        }
        if (readableAudio(file)) {
            b.model().addSound(a.id(0), file.getPath());
            b.out().result("ok");
        } else {
            b.out().result("Cannot read the sound file " + a.text(1));
        }
    }

    private static boolean readableAudio(File file) {
        try {
            return file.isFile() && AudioSystem.getAudioFileFormat(file) != null;
        } catch (Exception e) {
            Log.write("cannot read sound " + file + ": " + e);
            return false;
        }
    }
}
