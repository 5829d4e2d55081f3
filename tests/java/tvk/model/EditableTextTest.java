package tvk.model;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.awt.event.KeyEvent;
import org.junit.jupiter.api.Test;
import tvk.protocol.WireBytes;

/**
 * A text field's or text area's text: shown as the program's bytes read as
 * UTF-8, and given back as those very bytes until the user changes it.
 */
class EditableTextTest {
    private final EditableText edit = new EditableText();

    @Test
    void textTheUserDidNotChangeGoesBackAsTheProgramsBytesEvenWhenTheyAreNoUtf8() {
        String notUtf8 = "a" + WireBytes.of(0xFF) + "b" + WireBytes.of(0xC3, 0xA9);
        edit.set(notUtf8);
        assertEquals("a\uFFFDbé", edit.shown());
        assertEquals(notUtf8, edit.wire());
        // Moving the caret changes nothing.
        edit.keyPressed(KeyEvent.VK_HOME, false);
        assertEquals(notUtf8, edit.wire());
    }

    @Test
    void editedTextGoesBackAsTheUtf8BytesOfWhatShows() {
        edit.set("Zo");
        edit.typed('ë');
        assertEquals("Zoë", edit.shown());
        assertEquals(WireBytes.of('Z', 'o', 0xC3, 0xAB), edit.wire());
        edit.set("a" + WireBytes.of(0xFF));
        edit.typed('日');
        assertEquals(WireBytes.of('a', 0xEF, 0xBF, 0xBD, 0xE6, 0x97, 0xA5), edit.wire(),
                "the broken byte is edited as shown");
        edit.typed('\b');
        assertEquals("a" + WireBytes.of(0xFF), edit.wire(), "back as it was set");
    }

    @Test
    void theCaretMovesByCharactersNotBytes() {
        edit.set(WireBytes.of(0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC));
        assertEquals(2, edit.caret());
        edit.typed('\b');
        assertEquals(WireBytes.of(0xE6, 0x97, 0xA5), edit.wire());
    }
}
