import java.awt.Rectangle;
import java.awt.Robot;
import java.io.File;
import javax.imageio.ImageIO;

/**
 * Saves a part of the screen as a PNG picture, through the JDK's own screen
 * capture: java ScreenCapture.java X Y WIDTH HEIGHT FILE.
 */
public final class ScreenCapture {
    public static void main(String[] args) throws Exception {
        Rectangle area = new Rectangle(Integer.parseInt(args[0]), Integer.parseInt(args[1]),
                Integer.parseInt(args[2]), Integer.parseInt(args[3]));
        ImageIO.write(new Robot().createScreenCapture(area), "png", new File(args[4]));
    }
}
