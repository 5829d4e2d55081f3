package tvk.desktop;

import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.util.ArrayList;
import java.util.List;
import javax.swing.JTextArea;
import javax.swing.plaf.basic.BasicTextAreaUI;
import javax.swing.text.BadLocationException;
import javax.swing.text.Document;
import javax.swing.text.Element;
import javax.swing.text.Segment;
import javax.swing.text.Utilities;
import javax.swing.text.View;
import javax.swing.text.WrappedPlainView;
import tvk.system.Log;

/**
 * The console window's text: the program's text, its error text in red and
 * the lines the user typed in dark blue, wrapped at word boundaries and
 * kept to a most recent part of a given size.
 *
 * A plain text area with the colours kept beside its text, rather than a
 * styled text pane: the pane lays out every line of its text anew (a burst
 * of 20,000 lines kept the window blank for a second), while the plain
 * area's lines cost little each.
 *
 * Used on the Swing thread only.
 */
final class Transcript extends JTextArea {
    private static final long serialVersionUID = 1L;

    /** What a piece of text is, which sets its colour; null for the area's own text colour. */
    enum Kind {
        PROGRAM(null), ERROR(Color.RED), TYPED(new Color(0, 0, 160));

        private final Color colour;

        Kind(Color colour) {
            this.colour = colour;
        }
    }

    /** Where each run of one kind of text begins, counted from the first character ever appended. */
    private final List<Long> runStarts = new ArrayList<>();
    private final List<Kind> runKinds = new ArrayList<>();
    /** The characters taken from the front to keep the text within its size. */
    private long dropped;
    private final int maxCharacters;

    Transcript(int maxCharacters) {
        this.maxCharacters = maxCharacters;
        setEditable(false);
        setLineWrap(true);
        setWrapStyleWord(true);
    }

    @Override
    public void updateUI() {
        setUI(new KindsUI());
    }

    /** Adds the text at the end, dropping the oldest beyond the size, and shows the end. */
    void append(String text, Kind kind) {
        if (text.isEmpty()) {
            return;
        }
        Document doc = getDocument();
        int end = doc.getLength();
        if (runKinds.isEmpty() || runKinds.get(runKinds.size() - 1) != kind) {
            runStarts.add(dropped + end);
            runKinds.add(kind);
        }
        try {
            doc.insertString(end, text, null);
            int excess = doc.getLength() - maxCharacters;
            if (excess > 0) {
                doc.remove(0, excess);
                dropFront(excess);
            }
        } catch (BadLocationException e) {
            Log.write("console text lost: " + e.getMessage());
        }
        setCaretPosition(doc.getLength());
    }

    void clear() {
        setText("");
        runStarts.clear();
        runKinds.clear();
        dropped = 0;
    }

    /** Forgets the runs that now lie wholly before the text's start. */
    private void dropFront(int count) {
        dropped += count;
        int gone = 0;
        while (gone + 1 < runStarts.size() && runStarts.get(gone + 1) <= dropped) {
            gone++;
        }
        runStarts.subList(0, gone).clear();
        runKinds.subList(0, gone).clear();
    }

    /** The run that holds the character at the offset of the text. */
    private int runAt(int offset) {
        long at = dropped + offset;
        int low = 0;
        int high = runStarts.size() - 1;
        while (low < high) {
            int middle = (low + high + 1) >>> 1;
            if (runStarts.get(middle) <= at) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return low;
    }

    /** The kind of the character at the offset of the text; PROGRAM in an empty text. */
    Kind kindAt(int offset) {
        return runKinds.isEmpty() ? Kind.PROGRAM : runKinds.get(runAt(offset));
    }

    /** Where the run of one kind that holds the offset ends: where the next begins, or past the text's end. */
    int kindEnd(int offset) {
        int run = runKinds.isEmpty() ? 0 : runAt(offset);
        return run + 1 < runStarts.size() ? (int) (runStarts.get(run + 1) - dropped) : Integer.MAX_VALUE;
    }

    /**
     * Lines wrapped as the plain area wraps them, each run of text drawn in
     * its kind's colour. Every line is measured for its breaks whenever the
     * width changes; a line too short to reach the edge whatever its
     * characters (no tab, each at most the font's widest) is taken whole
     * without measuring, which spares most of that work.
     */
    private static final class KindsView extends WrappedPlainView {
        private final Transcript transcript;
        private final Segment line = new Segment();
        private Font measuredFont;
        private int widestCharacter;

        KindsView(Element element, Transcript transcript) {
            super(element, true);
            this.transcript = transcript;
        }

        @Override
        protected int calculateBreakPosition(int p0, int p1) {
            if (fitsWhole(p0, p1)) {
                return p1;
            }
            return super.calculateBreakPosition(p0, p1);
        }

        private boolean fitsWhole(int p0, int p1) {
            Font font = transcript.getFont();
            if (font != measuredFont) {
                measuredFont = font;
                widestCharacter = transcript.getFontMetrics(font).getMaxAdvance();
            }
            if (widestCharacter <= 0 || (long) (p1 - p0) * widestCharacter > getWidth()) {
                return false;
            }
            try {
                getDocument().getText(p0, p1 - p0, line);
            } catch (BadLocationException e) {
                return false;
            }
            for (int i = 0; i < line.count; i++) {
                if (line.array[line.offset + i] == '\t') {
                    return false;
                }
            }
            return true;
        }

        @Override
        protected float drawUnselectedText(Graphics2D g, float x, float y, int p0, int p1)
                throws BadLocationException {
            int start = p0;
            while (start < p1) {
                int end = Math.min(p1, transcript.kindEnd(start));
                Color colour = transcript.kindAt(start).colour;
                x = colour == null ? super.drawUnselectedText(g, x, y, start, end) : drawIn(colour, g, x, y, start, end);
                start = end;
            }
            return x;
        }

        private float drawIn(Color colour, Graphics2D g, float x, float y, int p0, int p1)
                throws BadLocationException {
            Segment text = new Segment();
            getDocument().getText(p0, p1 - p0, text);
            g.setColor(colour);
            return Utilities.drawTabbedText(text, x, y, g, this, p0);
        }
    }

    /** The plain area's look, with its text drawn by kind. */
    private static final class KindsUI extends BasicTextAreaUI {
        @Override
        public View create(Element element) {
            return new KindsView(element, (Transcript) getComponent());
        }
    }
}
