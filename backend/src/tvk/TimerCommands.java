package tvk;

import static tvk.Dispatcher.Reply.ANSWERS;
import static tvk.Dispatcher.Reply.NONE;

import java.io.File;
import java.util.HashSet;
import java.util.Set;
import javax.sound.sampled.AudioSystem;

/** Timers, pauses and sounds. Delays are milliseconds. Without a display, sounds are checked but not played. */
final class TimerCommands extends Dispatcher.Family {
    private static final int PAUSE = 0;
    private static final int CREATE = 1;
    private static final int DELETE = 2;
    private static final int START = 3;
    private static final int STOP = 4;
    private static final int SOUND = 5;
    private static final int SOUND_DELETE = 6;
    private static final int PLAY = 7;

    private final Set<String> sounds = new HashSet<>();

    TimerCommands(Backend b) {
        super(b);
        onBlocking("GTimer.pause(", "number", ANSWERS, PAUSE);
        on("GTimer.create(", "id number", NONE, CREATE);
        on("GTimer.deleteTimer(", "id", NONE, DELETE);
        on("GTimer.startTimer(", "id", NONE, START);
        on("GTimer.stopTimer(", "id", NONE, STOP);
        on("Sound.create(", "id raw", ANSWERS, SOUND);
        on("Sound.delete(", "id", NONE, SOUND_DELETE);
        on("Sound.play(", "id", NONE, PLAY);
    }

    @Override
    void run(int command, Args a) throws InterruptedException {
        switch (command) {
            case PAUSE:
                pause(a.number(0));
                b.out.result("ok");
                break;
            case CREATE:
                b.timers.create(a.id(0), a.number(1));
                break;
            case DELETE:
                b.timers.delete(a.id(0));
                break;
            case START:
                b.timers.start(a.id(0));
                break;
            case STOP:
                b.timers.stop(a.id(0));
                break;
            case SOUND:
                if (readableAudio(a.text(1))) {
                    sounds.add(a.id(0));
                    b.out.result("ok");
                } else {
                    b.out.result("Cannot read the sound file " + a.text(1));
                }
                break;
            case SOUND_DELETE:
                sounds.remove(a.id(0));
                break;
            default:
                if (!sounds.contains(a.id(0))) {
                    Log.write("no sound " + a.id(0));
                }
                break;
        }
    }

    /** Sleeps for the delay, in short steps so that the end of the command pipe cuts it short. */
    private void pause(double delay) throws InterruptedException {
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
