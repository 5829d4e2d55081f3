package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.io.File;
import java.util.HashSet;
import java.util.Set;
import javax.sound.sampled.AudioSystem;

/** Timers, pauses and sounds. Delays are milliseconds. Without a display, sounds are checked but not played. */
final class TimerCommands {
    private TimerCommands() {
    }

    static void register(Backend b) {
        Dispatcher d = b.dispatcher;
        Set<String> sounds = new HashSet<>();
        d.onBlocking("GTimer.pause(", "number", ANSWERS, a -> {
            pause(b, a.number(0));
            b.out.result("ok");
        });
        d.on("GTimer.create(", "id number", NONE, a -> b.timers.create(a.id(0), a.number(1)));
        d.on("GTimer.deleteTimer(", "id", NONE, a -> b.timers.delete(a.id(0)));
        d.on("GTimer.startTimer(", "id", NONE, a -> b.timers.start(a.id(0)));
        d.on("GTimer.stopTimer(", "id", NONE, a -> b.timers.stop(a.id(0)));
        d.on("Sound.create(", "id raw", ANSWERS, a -> {
            if (readableAudio(a.text(1))) {
                sounds.add(a.id(0));
                b.out.result("ok");
            } else {
                b.out.result("Cannot read the sound file " + a.text(1));
            }
        });
        d.on("Sound.delete(", "id", NONE, a -> sounds.remove(a.id(0)));
        d.on("Sound.play(", "id", NONE, a -> {
            if (!sounds.contains(a.id(0))) {
                Log.write("no sound " + a.id(0));
            }
        });
    }

    /** Sleeps for the delay, in short steps so that the end of the command pipe cuts it short. */
    private static void pause(Backend b, double delay) throws InterruptedException {
        if (!(delay > 0)) {
            return;
        }
        long end = System.nanoTime() + (long) Math.min(delay * 1e6, 1e18);
        long left;
        while ((left = end - System.nanoTime()) > 0 && !b.input.ended()) {
            Thread.sleep(Math.min(50, Math.max(1, left / 1_000_000)));
        }
    }

    static boolean readableAudio(String fileName) {
        try {
            File file = new File(fileName);
            return file.isFile() && AudioSystem.getAudioFileFormat(file) != null;
        } catch (Exception e) {
            Log.write("cannot read sound " + fileName + ": " + e);
            return false;
        }
    }
}
