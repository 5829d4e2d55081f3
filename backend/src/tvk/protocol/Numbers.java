package tvk.protocol;

import java.awt.geom.Rectangle2D;
import java.math.BigDecimal;
import java.math.RoundingMode;

/** Numbers on the wire: what the program's stream writes, and what the back end answers. */
public final class Numbers {
    private static final int DECIMALS = 9;

    private Numbers() {
    }

    /**
     * A number as the program writes it: decimal or exponent form, and the
     * words the C++ stream uses for the special values ("nan", "-nan", "inf", "-inf").
     */
    public static Double parse(String t) throws Args.Malformed {
        Double special = switch (t) {
            case "nan", "-nan", "+nan", "NaN", "-NaN" -> Double.NaN;
            case "inf", "+inf", "infinity", "Infinity" -> Double.POSITIVE_INFINITY;
            case "-inf", "-infinity", "-Infinity" -> Double.NEGATIVE_INFINITY;
            default -> null;
        };
        if (special != null) {
            return special;
        }
        Double whole = wholeNumber(t);
        if (whole != null) {
            return whole;
        }
        for (int i = 0; i < t.length(); i++) {
            char ch = t.charAt(i);
            if (!(ch >= '0' && ch <= '9') && ch != '.' && ch != '-' && ch != '+' && ch != 'e' && ch != 'E') {
                throw new Args.Malformed("not a number: " + t);
            }
        }
        try {
            return Double.valueOf(t);
        } catch (NumberFormatException e) {
            throw new Args.Malformed("not a number: " + t);
        }
    }

    /** Most coordinates are whole numbers: read them without the general conversion. Null for any other text. */
    private static Double wholeNumber(String t) {
        int i = t.startsWith("-") ? 1 : 0;
        if (i == t.length() || t.length() - i > 15) {
            return null;
        }
        long value = 0;
        for (; i < t.length(); i++) {
            char ch = t.charAt(i);
            if (ch < '0' || ch > '9') {
                return null;
            }
            value = value * 10 + (ch - '0');
        }
        // "-0" stays negative zero, as the general conversion gives it.
        return t.charAt(0) == '-' ? -(double) value : (double) value;
    }

    /**
     * A reply number in plain decimals, never an exponent, rounded to nine
     * decimal places (far below a pixel), so that a rotation by 90 degrees
     * answers 100 rather than 100.00000000000001.
     */
    public static String format(double v) {
        if (Double.isNaN(v)) {
            return "nan";
        }
        if (Double.isInfinite(v)) {
            return v > 0 ? "inf" : "-inf";
        }
        if (v == Math.rint(v) && Math.abs(v) < 1e15) {
            return Long.toString((long) v);
        }
        BigDecimal d = new BigDecimal(v).setScale(DECIMALS, RoundingMode.HALF_EVEN).stripTrailingZeros();
        return d.signum() == 0 ? "0" : d.toPlainString();
    }

    /** The reply that describes a rectangle. */
    public static String rectangle(Rectangle2D r) {
        return "GRectangle(" + format(r.getX()) + ", " + format(r.getY()) + ", " + format(r.getWidth()) + ", "
                + format(r.getHeight()) + ")";
    }

    /** The reply that describes a size. */
    public static String dimension(double width, double height) {
        return "GDimension(" + format(width) + ", " + format(height) + ")";
    }
}
