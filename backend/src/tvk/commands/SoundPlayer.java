package tvk.commands;

import java.io.File;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;
import javax.sound.sampled.LineEvent;
import javax.sound.sampled.LineListener;
import tvk.system.Log;

/**
 * Plays sound files through the JDK's sound system, each on a thread of its
 * own, so the program never waits for a sound. A machine without an audio
 * device plays nothing: the program goes on, and the log says why.
 */
final class SoundPlayer {
    private SoundPlayer() {
    }

    static void play(String fileName) {
        Thread t = new Thread("tvk-sound") {
            @Override
            public void run() {
                playNow(fileName);
            }
        };
        t.setDaemon(true);
        t.start();
    }

    private static void playNow(String fileName) {
        Clip clip;
        try {
            clip = AudioSystem.getClip();
        } catch (Exception e) {
            Log.write("sound not played, no audio device: " + fileName + " (" + e + ")");
            return;
        }
        try (AudioInputStream in = AudioSystem.getAudioInputStream(new File(fileName))) {
            clip.addLineListener(new LineListener() {
                @Override
                public void update(LineEvent event) {
                    if (event.getType() == LineEvent.Type.STOP) {
                        clip.close();
                    }
                }
            });
            clip.open(in);
            clip.start();
        } catch (Exception e) {
            clip.close();
            Log.write("sound not played: " + fileName + " (" + e + ")");
        }
    }
}
